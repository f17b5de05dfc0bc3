#pragma once
// The editors of durations: the time-interval editor edits the format (tried
// on 12345 seconds first) and the strings for zero and no value; the hours
// editor, whose format is fixed, only the two strings. Each shows 5025
// seconds with a formatter of its own.
#include "QVTextFieldMatrix.h"

#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"

#include "appkit/TextField.h"
#include "foundation/values/Formatter.h"

class QVTimeIntervalHoursFormatterEditor : public QVFormatterEditor {
    NS_OBJECT(QVTimeIntervalHoursFormatterEditor, QVFormatterEditor)
    static void describeClass(ns::ClassBuilder<QVTimeIntervalHoursFormatterEditor>& b);

    void awakeFromNib() override;
    void revert() override;
    void setStringForZero(ns::Object* sender);
    void setStringForNil(ns::Object* sender);

    // Holds the editor's text fields (the format's too, where there is one); the editor is its delegate.
    QVTextFieldMatrix* textFieldMatrix() const { return textFieldMatrix_.get(); }
    void setTextFieldMatrix(QVTextFieldMatrix* matrix) { textFieldMatrix_ = ns::Ref<QVTextFieldMatrix>(matrix); }
    ns::TextField* stringForZeroTextField() const { return stringForZeroTextField_.get(); }
    void setStringForZeroTextField(ns::TextField* field) { stringForZeroTextField_ = ns::Ref<ns::TextField>(field); }
    ns::TextField* stringForNilTextField() const { return stringForNilTextField_.get(); }
    void setStringForNilTextField(ns::TextField* field) { stringForNilTextField_ = ns::Ref<ns::TextField>(field); }
    ns::TextField* sampleTextField() const { return sampleTextField_.get(); }
    void setSampleTextField(ns::TextField* field) { sampleTextField_ = ns::Ref<ns::TextField>(field); }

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

    ns::TextField* formatTextField() const { return formatTextField_.get(); }
    void setFormatTextField(ns::TextField* field) { formatTextField_ = ns::Ref<ns::TextField>(field); }

protected:
    QVTimeIntervalFormatterEditor();
    ns::Class* sampleFormatterClass() const override;

private:
    ns::Ref<ns::TextField> formatTextField_;
};
