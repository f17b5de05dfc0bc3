#pragma once
// The editor of a roman-numeral formatter: upper or lower case, and a sample
// of today's day of the month.
#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"

#include "appkit/Matrix.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/values/Formatter.h"

class QVRomanNumeralFormatterEditor : public QVFormatterEditor {
    NS_OBJECT(QVRomanNumeralFormatterEditor, QVFormatterEditor)
    static void describeClass(ns::ClassBuilder<QVRomanNumeralFormatterEditor>& b);

    void awakeFromNib() override;
    void revert() override;
    // A new formatter: upper case for tag 1, lower case for tag 0.
    void selectCaseType(ns::Object* sender);

    NS_OUTLET(ns::Matrix, caseRadio, setCaseRadio)
    NS_OUTLET(ns::TextField, sampleTextField, setSampleTextField)

protected:
    QVRomanNumeralFormatterEditor();

private:
    ns::Ref<ns::Matrix> caseRadio_;
    ns::Ref<ns::TextField> sampleTextField_;
    ns::Ref<ns::Formatter> sampleFormatter_;
};
