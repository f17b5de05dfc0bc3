#pragma once
// The editor of a letter-case formatter: one radio cell per case type.
#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"

#include "appkit/Matrix.h"

class QVStringCaseFormatterEditor : public QVFormatterEditor {
    NS_OBJECT(QVStringCaseFormatterEditor, QVFormatterEditor)
    static void describeClass(ns::ClassBuilder<QVStringCaseFormatterEditor>& b);

    void awakeFromNib() override;
    void revert() override;
    // A new formatter of the selected cell's case type.
    void selectCaseType(ns::Object* sender);

    ns::Matrix* radioMatrix() const { return radioMatrix_.get(); }
    void setRadioMatrix(ns::Matrix* matrix) { radioMatrix_ = ns::Ref<ns::Matrix>(matrix); }

protected:
    QVStringCaseFormatterEditor();

private:
    ns::Ref<ns::Matrix> radioMatrix_;
};
