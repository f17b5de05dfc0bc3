#pragma once
// The pane shown for a style that stands for several: a line of text, the
// delegate's or "Multiple Styles".
#include "QuiveraUI/styles/style-editor/QVStyleEditorPane.h"

#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"

class NS_EXPORT QVStyleEditorMultipleStylePane : public QVStyleEditorPane {
    NS_OBJECT(QVStyleEditorMultipleStylePane, QVStyleEditorPane)
    static void describeClass(ns::ClassBuilder<QVStyleEditorMultipleStylePane>& b);

    bool isMultipleStylePane() const override { return true; }
    void revertStyle(ZNRGraphicStyle* style) override;

    NS_OUTLET(ns::TextField, multipleStylesText, setMultipleStylesText)

protected:
    QVStyleEditorMultipleStylePane() = default;

private:
    ns::Ref<ns::TextField> multipleStylesText_;
};
