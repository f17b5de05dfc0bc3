#pragma once
// The editor of a letter-case formatter: one radio cell per case type.
#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"

#include "appkit/Matrix.h"
#include "foundation/runtime/Outlet.h"

class QVStringCaseFormatterEditor : public QVFormatterEditor {
    NS_OBJECT(QVStringCaseFormatterEditor, QVFormatterEditor)
    static void describeClass(ns::ClassBuilder<QVStringCaseFormatterEditor>& b);

    void awakeFromNib() override;
    void revert() override;
    // A new formatter of the selected cell's case type.
    void selectCaseType(ns::Object* sender);

    NS_OUTLET(ns::Matrix, radioMatrix, setRadioMatrix)

protected:
    QVStringCaseFormatterEditor();

private:
    ns::Ref<ns::Matrix> radioMatrix_;
};
