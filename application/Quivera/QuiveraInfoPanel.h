#pragma once
// The information panel: the version, and during launch (as the splash
// panel) a title asking the user to wait and the current start-up message.
#include "appkit/Panel.h"

namespace ns {
class TextField;
}

class NS_EXPORT QuiveraInfoPanel : public ns::Panel {
    NS_OBJECT(QuiveraInfoPanel, ns::Panel)
    static void describeClass(ns::ClassBuilder<QuiveraInfoPanel>& b);

    static QuiveraInfoPanel* sharedInfoPanel();

    ns::TextField* messageField() const { return messageField_.get(); }
    ns::TextField* versionField() const { return versionField_.get(); }
    // Shows the message and draws it at once.
    void setInfoMessage(const std::string& message);
    std::string infoMessage() const;
    bool isSplashPanel() const { return splash_; }
    // Leaving splash mode hides the panel.
    void setIsSplashPanel(bool flag);

protected:
    QuiveraInfoPanel();

private:
    ns::Ref<ns::TextField> messageField_;
    ns::Ref<ns::TextField> versionField_;
    bool splash_ = false;
};
