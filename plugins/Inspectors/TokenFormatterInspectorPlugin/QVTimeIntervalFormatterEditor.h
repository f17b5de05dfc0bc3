#pragma once
// The editors of durations: the time-interval editor edits the format (tried
// on 12345 seconds first) and the strings for zero and no value; the hours
// editor, whose format is fixed, only the two strings. Each shows 5025
// seconds with a formatter of its own.
#include "QVTextFieldMatrix.h"

#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"

#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/values/Formatter.h"

class QVTimeIntervalHoursFormatterEditor : public QVFormatterEditor {
    NS_OBJECT(QVTimeIntervalHoursFormatterEditor, QVFormatterEditor)
    static void describeClass(ns::ClassBuilder<QVTimeIntervalHoursFormatterEditor>& b);

    void awakeFromNib() override;
    void revert() override;
    void setStringForZero(ns::Object* sender);
    void setStringForNil(ns::Object* sender);

    // Holds the editor's text fields (the format's too, where there is one); the editor is its delegate.
    NS_OUTLET(QVTextFieldMatrix, textFieldMatrix, setTextFieldMatrix)
    NS_OUTLET(ns::TextField, stringForZeroTextField, setStringForZeroTextField)
    NS_OUTLET(ns::TextField, stringForNilTextField, setStringForNilTextField)
    NS_OUTLET(ns::TextField, sampleTextField, setSampleTextField)

protected:
    QVTimeIntervalHoursFormatterEditor();
    // The formatter class whose own formatter shows the sample.
    virtual ns::Class* sampleFormatterClass() const;

private:
    ns::Ref<QVTextFieldMatrix> textFieldMatrix_;
    ns::Ref<ns::TextField> stringForZeroTextField_, stringForNilTextField_, sampleTextField_;
    ns::Ref<ns::Formatter> sampleFormatter_;
};

class QVTimeIntervalFormatterEditor : public QVTimeIntervalHoursFormatterEditor {
    NS_OBJECT(QVTimeIntervalFormatterEditor, QVTimeIntervalHoursFormatterEditor)
    static void describeClass(ns::ClassBuilder<QVTimeIntervalFormatterEditor>& b);

    void awakeFromNib() override;
    void revert() override;
    // Applied only when formatting 12345 seconds with it raises nothing; a
    // format refused so is not applied, without a beep.
    void setFormat(ns::Object* sender);

    NS_OUTLET(ns::TextField, formatTextField, setFormatTextField)

protected:
    QVTimeIntervalFormatterEditor();
    ns::Class* sampleFormatterClass() const override;

private:
    ns::Ref<ns::TextField> formatTextField_;
};
