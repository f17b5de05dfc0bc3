/*
 * Offers alerts as plain functions that take up to three button titles and answer with a fixed
 * value for each role. makeAlert() builds an Alert and records, button by button, which role each
 * one has. The modal functions block and translate the pressed button's code on return. The sheet
 * functions return at once and leave a relay behind, which does the same translation when the
 * sheet ends and then messages the caller's delegate.
 */
#include "appkit/AlertPanels.h"

#include "appkit/Alert.h"
#include "appkit/Button.h"
#include "appkit/Panel.h"
#include "appkit/SelectorCall.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Number.h"

#include <vector>

namespace ns {

namespace {

// The alert for the functions, with each button's answer in button order.
struct TitledAlert {
    Ref<Alert> alert;
    // Holds one entry per button, in the order they were added to the alert.
    std::vector<int> answers;

    int answerFor(int code) const {
        // Codes count buttons, not roles. With a default and an "other" button but no alternate,
        // answers holds two entries, and code 1001 gives index 1, AlertOtherReturn. A code that
        // belongs to no button, such as 999 with index -1, gives AlertErrorReturn.
        int index = code - AlertFirstButtonReturn;
        return index >= 0 && index < static_cast<int>(answers.size()) ? answers[static_cast<std::size_t>(index)]
                                                                       : AlertErrorReturn;
    }
};

TitledAlert makeAlert(AlertStyle style, const std::string& title, const std::string& message,
                      const std::string& defaultButton, const std::string& alternateButton,
                      const std::string& otherButton) {
    TitledAlert made{make<Alert>(), {}};
    made.alert->setAlertStyle(style);
    made.alert->setMessageText(title);
    made.alert->setInformativeText(message);
    // This creates the panel early; layout() later reuses it and replaces its size and content, so
    // the title stays.
    made.alert->window()->setTitle(title);
    // There is a default button in every case, titled "OK" if the caller gave no title. An empty
    // alternate or other title means no such button.
    made.alert->addButtonWithTitle(defaultButton.empty() ? "OK" : defaultButton);
    made.answers.push_back(AlertDefaultReturn);
    if (!alternateButton.empty()) {
        // Each added button needs its push_back in the same order, or answerFor() would report the
        // wrong role for it and those after it.
        made.alert->addButtonWithTitle(alternateButton);
        made.answers.push_back(AlertAlternateReturn);
    }
    if (!otherButton.empty()) {
        made.alert->addButtonWithTitle(otherButton);
        made.answers.push_back(AlertOtherReturn);
    }
    return made;
}

int runAlert(AlertStyle style, const std::string& title, const std::string& message, const std::string& defaultButton,
             const std::string& alternateButton, const std::string& otherButton) {
    TitledAlert made = makeAlert(style, title, message, defaultButton, alternateButton, otherButton);
    // The local holds the alert and its answers until the code has been translated.
    return made.answerFor(made.alert->runModal());
}

} // namespace

// Turns the alert's button codes into the functions' answers for the
// caller's delegate, and orders the sheet out between its two messages.
class AlertSheetRelay : public Object {
    NS_OBJECT(AlertSheetRelay, Object)
    static void describeClass(ClassBuilder<AlertSheetRelay>& b) {
        // beginSheet() names this selector as the alert's didEndSelector; the two strings must
        // match for the message to arrive.
        b.method("alertDidEnd:returnCode:contextInfo:", &AlertSheetRelay::alertDidEnd);
    }

    std::vector<int> answers;
    // Weak, so a delegate that goes away while the sheet is up is simply not messaged. The context
    // is held strongly, since the delegate may be handed it twice.
    Weak<Object> delegate;
    SEL didEnd;
    SEL didDismiss;
    Ref<Object> contextInfo;

private:
    void alertDidEnd(Alert* alert, int code, Object*) {
        // Built just to reuse answerFor(). The third argument is the relay itself, passed as the
        // alert's context, so it is ignored in favour of the caller's contextInfo.
        TitledAlert made{Ref<Alert>(alert), answers};
        auto answer = toObject(made.answerFor(code));
        // The delegate gets the panel as first argument, not the alert.
        Panel* sheet = alert->window();
        if (Object* target = delegate.get(); target && !didEnd.isNull())
            sendWithArguments(target, didEnd, {sheet, answer.get(), contextInfo.get()});
        // didEnd runs with the sheet still up and didDismiss after it is gone, so a delegate that
        // wants to show something in its place can wait for the second message.
        sheet->orderOut(nullptr);
        // The weak link is read again because the first message may have led to the delegate's
        // release.
        if (Object* target = delegate.get(); target && !didDismiss.isNull())
            sendWithArguments(target, didDismiss, {sheet, answer.get(), contextInfo.get()});
    }
};

NS_DEFINE_CLASS_NAMED(AlertSheetRelay, "QVAlertSheetRelay")

namespace {

void beginSheet(AlertStyle style, const std::string& title, const std::string& defaultButton,
                const std::string& alternateButton, const std::string& otherButton, Window* window, Object* delegate,
                SEL didEndSelector, SEL didDismissSelector, Object* contextInfo, const std::string& message) {
    TitledAlert made = makeAlert(style, title, message, defaultButton, alternateButton, otherButton);
    // Each sheet has a relay of its own, so several sheets can be open with different delegates
    // and answers.
    auto relay = make<AlertSheetRelay>();
    relay->answers = made.answers;
    relay->delegate = Weak<Object>(delegate);
    relay->didEnd = didEndSelector;
    relay->didDismiss = didDismissSelector;
    relay->contextInfo = Ref<Object>(contextInfo);
    // The relay travels as the alert's context, which keeps it alive until the end.
    made.alert->beginSheetModalForWindow(window, relay.get(), SEL("alertDidEnd:returnCode:contextInfo:"),
                                         relay.get());
}

} // namespace

// Blocks until the panel is closed, then answers AlertDefaultReturn, AlertAlternateReturn or
// AlertOtherReturn for the button pressed, or AlertErrorReturn for an unknown code. The two
// variants below differ in the style alone.
int RunAlertPanel(const std::string& title, const std::string& message, const std::string& defaultButton,
                  const std::string& alternateButton, const std::string& otherButton) {
    return runAlert(AlertStyle::Warning, title, message, defaultButton, alternateButton, otherButton);
}

int RunInformationalAlertPanel(const std::string& title, const std::string& message, const std::string& defaultButton,
                               const std::string& alternateButton, const std::string& otherButton) {
    return runAlert(AlertStyle::Informational, title, message, defaultButton, alternateButton, otherButton);
}

int RunCriticalAlertPanel(const std::string& title, const std::string& message, const std::string& defaultButton,
                          const std::string& alternateButton, const std::string& otherButton) {
    return runAlert(AlertStyle::Critical, title, message, defaultButton, alternateButton, otherButton);
}

// Returns while the sheet is still up; the answer reaches the delegate through the two selectors,
// either of which may be null to skip its message. The message text comes last here, whereas the
// modal functions take it second. A null window raises NSInvalidArgumentException from the alert.
void BeginAlertSheet(const std::string& title, const std::string& defaultButton, const std::string& alternateButton,
                     const std::string& otherButton, Window* window, Object* delegate, SEL didEndSelector,
                     SEL didDismissSelector, Object* contextInfo, const std::string& message) {
    beginSheet(AlertStyle::Warning, title, defaultButton, alternateButton, otherButton, window, delegate,
               didEndSelector, didDismissSelector, contextInfo, message);
}

void BeginCriticalAlertSheet(const std::string& title, const std::string& defaultButton,
                             const std::string& alternateButton, const std::string& otherButton, Window* window,
                             Object* delegate, SEL didEndSelector, SEL didDismissSelector, Object* contextInfo,
                             const std::string& message) {
    beginSheet(AlertStyle::Critical, title, defaultButton, alternateButton, otherButton, window, delegate,
               didEndSelector, didDismissSelector, contextInfo, message);
}

} // namespace ns
