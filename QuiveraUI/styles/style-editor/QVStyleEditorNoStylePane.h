#pragma once
// The pane shown when there is no style: a line of text, the delegate's or
// "No Style Selected".
#include "QuiveraUI/styles/style-editor/QVStyleEditorPane.h"

#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"

class NS_EXPORT QVStyleEditorNoStylePane : public QVStyleEditorPane {
    NS_OBJECT(QVStyleEditorNoStylePane, QVStyleEditorPane)
    static void describeClass(ns::ClassBuilder<QVStyleEditorNoStylePane>& b);

    bool isPaneForStyle(ZNRGraphicStyle* style) const override { return style == nullptr; }
    void revertStyle(ZNRGraphicStyle* style) override;

    NS_OUTLET(ns::TextField, noStyleText, setNoStyleText)

protected:
    QVStyleEditorNoStylePane() = default;

private:
    ns::Ref<ns::TextField> noStyleText_;
};
