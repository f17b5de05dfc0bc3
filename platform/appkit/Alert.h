#pragma once
// Alerts: a message, informative text, a style and buttons, shown as a real
// panel of controls (a text field per text, one button per title) that runs
// application-modal or as a sheet. The first button answers to Return, a
// button titled "Cancel" (the first one too) to Escape, as does the only
// button of an alert that has one, so a user (or a test's scripted user)
// presses them as on any panel. An alert may show a help button (which asks
// the delegate's `alertShowHelp:`, else sends `showHelp:` along the responder
// chain, and leaves the alert up) and a suppression check box ("Do not show
// this message again") whose state the caller reads afterwards.
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/runtime/Weak.h"

#include <string>
#include <vector>

namespace ns {

template <class T>
class ClassBuilder;
class Button;
class Image;
class Panel;
class Window;

enum class AlertStyle { Warning = 0, Informational = 1, Critical = 2 };

// Return codes of the buttons, in the order they were added.
inline constexpr int AlertFirstButtonReturn = 1000;
inline constexpr int AlertSecondButtonReturn = 1001;
inline constexpr int AlertThirdButtonReturn = 1002;

class NS_EXPORT Alert : public Object {
    NS_OBJECT(Alert, Object)
    static void describeClass(ClassBuilder<Alert>& b);

    ~Alert() override;

    std::string messageText() const { return messageText_; }
    void setMessageText(const std::string& text) { messageText_ = text; }
    std::string informativeText() const { return informativeText_; }
    void setInformativeText(const std::string& text) { informativeText_ = text; }
    AlertStyle alertStyle() const { return style_; }
    void setAlertStyle(AlertStyle style) { style_ = style; }
    // Nil: the application's icon, as the platform shows it.
    NS_OUTLET(Image, icon, setIcon)

    // The next button, answering AlertFirstButtonReturn + its position.
    Button* addButtonWithTitle(const std::string& title);
    const std::vector<Ref<Button>>& buttons() const { return buttons_; }

    Object* delegate() const { return alertDelegate_.get(); }
    void setDelegate(Object* delegate) { alertDelegate_ = Weak<Object>(delegate); }
    bool showsHelp() const { return showsHelp_; }
    void setShowsHelp(bool flag) { showsHelp_ = flag; }
    std::string helpAnchor() const { return helpAnchor_; }
    void setHelpAnchor(const std::string& anchor) { helpAnchor_ = anchor; }
    bool showsSuppressionButton() const { return showsSuppressionButton_; }
    void setShowsSuppressionButton(bool flag) { showsSuppressionButton_ = flag; }
    // The check box, made on first need; its state survives the alert's end.
    Button* suppressionButton();
    // The help button's action.
    void helpPressed(Object* sender);

    // The panel, laid out afresh each time the alert is shown.
    Panel* window();

    // Application-modal; answers the pressed button's code. An alert
    // without buttons gets an "OK" button first.
    int runModal();
    // Ends through the delegate's `didEndSelector` (alert, return code, context info).
    void beginSheetModalForWindow(Window* window, Object* delegate, SEL didEndSelector, Object* contextInfo);

    // The buttons' action: ends the modal session or sheet with the sender's code.
    void buttonPressed(Object* sender);

protected:
    Alert() = default;

private:
    void layout();
    void sheetDidEnd(Window* sheet, int code, Object* contextInfo);

    std::string messageText_;
    std::string informativeText_;
    AlertStyle style_ = AlertStyle::Warning;
    Ref<Image> icon_;
    std::vector<Ref<Button>> buttons_;
    Ref<Button> suppressionButton_;
    Weak<Object> alertDelegate_;
    std::string helpAnchor_;
    bool showsHelp_ = false;
    bool showsSuppressionButton_ = false;
    Ref<Panel> panel_;
    bool modal_ = false;
    bool sheet_ = false;
    // Kept alive while the sheet runs, since the caller may let go of it.
    Ref<Alert> self_;
    Weak<Object> delegate_;
    SEL didEnd_;
    Ref<Object> contextInfo_;
};

} // namespace ns
