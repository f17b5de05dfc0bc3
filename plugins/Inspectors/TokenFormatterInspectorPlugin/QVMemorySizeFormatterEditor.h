#pragma once
// The editor of a memory-size formatter: nothing to edit, only a sample of
// this computer's physical memory.
#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"

#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/values/Formatter.h"

class QVMemorySizeFormatterEditor : public QVFormatterEditor {
    NS_OBJECT(QVMemorySizeFormatterEditor, QVFormatterEditor)
    static void describeClass(ns::ClassBuilder<QVMemorySizeFormatterEditor>& b);

    void awakeFromNib() override;

    NS_OUTLET(ns::TextField, sampleTextField, setSampleTextField)

protected:
    QVMemorySizeFormatterEditor();

private:
    ns::Ref<ns::TextField> sampleTextField_;
    ns::Ref<ns::Formatter> sampleFormatter_;
};
