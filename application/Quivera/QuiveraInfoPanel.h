#pragma once
// The information panel: the version, and during launch (as the splash
// panel) a title asking the user to wait and the current start-up message.
#include "appkit/Panel.h"

#include <string>
#include <vector>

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

    // ---- Mail and web page ----------------------------------------------
    // Nothing is sent: each request opens the user's mail program or browser
    // with the prepared text, through the workspace.
    void makeContactViaManager(const std::string& url, const std::string& title);
    // Leaves the address as it is and percent-encodes the subject and body of a mail.
    static std::string urlCleaned(const std::string& text);
    // Kind "Email" or "www"; any other kind raises.
    void makeContactWith(const std::string& address, const std::string& kind, const std::string& title);
    void QuiveraWebPage(ns::Object* sender);
    void emailQuivera(ns::Object* sender);
    void emailQuiveraFeedback(ns::Object* sender);
    void emailQuiveraBugReport(ns::Object* sender);
    std::string systemVersionDescription() const;
    std::vector<std::string> recentConsoleMessages() const;
    void appendRecentConsoleMessagesToString(std::string& text) const;
    void appendVersionInfoToString(std::string& text) const;
    std::string mutableEmailURLString(const std::string& addressee, const std::string& domain,
                                      const std::string& subject) const;
    std::string mutableEmailURLStringWithSubject(const std::string& subject) const;
    // The problem report as it is handed to the mail program, kept within
    // what mail programs accept.
    std::string bugReportURLString() const;

protected:
    QuiveraInfoPanel();

private:
    ns::Ref<ns::TextField> messageField_;
    ns::Ref<ns::TextField> versionField_;
    bool splash_ = false;
};
