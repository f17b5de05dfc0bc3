#pragma once
// The information panel: the application's image and splash image, its
// version and copyright. During launch it is the splash panel, with a title
// asking the user to wait and the current start-up message. When the user
// closes it, the image lifts off in a borderless window of its own and
// fades away. It also makes the mail and web-page requests.
#include "QVKApplication/windows/KLTNibPanel.h"
#include "appkit/ImageView.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"

#include <string>
#include <vector>

namespace ns {
class AttributedString;
} // namespace ns

class NS_EXPORT QuiveraInfoPanel : public KLTNibPanel {
    NS_OBJECT(QuiveraInfoPanel, KLTNibPanel)
    static void describeClass(ns::ClassBuilder<QuiveraInfoPanel>& b);

    // The single panel, with its nib loaded.
    static QuiveraInfoPanel* infoPanel();
    static QuiveraInfoPanel* sharedInfoPanel() { return infoPanel(); }

    void awakeFromNib();

    NS_OUTLET(ns::ImageView, imageView, setImageView)
    NS_OUTLET(ns::ImageView, imageView2, setImageView2)
    NS_OUTLET(ns::TextField, messageField, setMessageField)
    NS_OUTLET(ns::TextField, versionField, setVersionField)
    NS_OUTLET(ns::TextField, copyrightField, setCopyrightField)

    void setVersionFieldValue(const std::string& version);
    // The message is drawn at once: the launch shows it while it works.
    void setMessageString(const std::string& message);
    void setAttributedMessageString(ns::AttributedString* message);
    void setInfoMessage(const std::string& message) { setMessageString(message); }
    std::string infoMessage() const;
    bool isSplashPanel() const { return splash_; }
    // Leaving splash mode hides the panel.
    void setIsSplashPanel(bool flag);

    // Closing lets the image fly off first, except at the last second of a minute.
    void close() override;

    // The fade-out: one flying window at a time, lowered by 0.02 every 0.02 s
    // after a second, ordered out when transparent.
    void prime();
    void explosion(ns::Object* argument);
    void explosionStep(ns::Object* argument);
    static std::vector<ns::Window*> flyingWindows();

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
    QuiveraInfoPanel() = default;

private:
    ns::Ref<ns::ImageView> imageView_;
    ns::Ref<ns::ImageView> imageView2_;
    ns::Ref<ns::TextField> messageField_;
    ns::Ref<ns::TextField> versionField_;
    ns::Ref<ns::TextField> copyrightField_;
    bool splash_ = false;
};
