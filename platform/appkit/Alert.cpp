/*
 * Shows a message with buttons, either application-modal or as a sheet, and reports which button
 * was pressed. Both ways first call layout(), which fills a reused panel with fresh text fields
 * and the kept buttons. Each button's tag is its return code, and buttonPressed() passes it to the
 * application according to modal_ or sheet_, of which at most one may be set. A modal run returns
 * the code to its caller; a sheet comes back through sheetDidEnd(), which messages the delegate
 * and drops the references held meanwhile.
 */
#include "appkit/Alert.h"

#include "appkit/ActionDispatch.h"
#include "appkit/AttributeNames.h"
#include "appkit/AttributedString.h"
#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/ButtonPanel.h"
#include "appkit/Event.h"
#include "appkit/Font.h"
#include "appkit/ImageView.h"
#include "appkit/SelectorCall.h"
#include "appkit/TextField.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include <algorithm>
#include <cmath>

namespace ns {

NS_DEFINE_CLASS_NAMED(Alert, "NSAlert")

void Alert::describeClass(ClassBuilder<Alert>& b) {
    // buttonPressed:, helpPressed: and sheetDidEnd:returnCode:contextInfo: are sent by selector
    // from this class's own code, so their names here must match the SEL strings used below.
    NS_METHODS(b, messageText, setMessageText, informativeText, setInformativeText, icon, setIcon,
               addButtonWithTitle, window, runModal, buttonPressed, showsHelp, setShowsHelp, helpAnchor,
               setHelpAnchor, showsSuppressionButton, setShowsSuppressionButton, suppressionButton, helpPressed)
        .property("delegate", &Alert::delegate, &Alert::setDelegate)
        .method("alertStyle", &Alert::alertStyle)
        .method(
            "setAlertStyle:",
            +[](Alert* alert, int style) {
                // Numbers outside the enum are pulled to its nearest end: -1 becomes Warning and 7
                // becomes Critical.
                alert->setAlertStyle(static_cast<AlertStyle>(std::clamp(style, 0, 2)));
            })
        .method("beginSheetModalForWindow:modalDelegate:didEndSelector:contextInfo:",
                &Alert::beginSheetModalForWindow)
        .method("sheetDidEnd:returnCode:contextInfo:", &Alert::sheetDidEnd);
}

Alert::~Alert() = default;

Button* Alert::addButtonWithTitle(const std::string& title) {
    auto button = make<Button>(Rect{{0, 0}, {90, 24}});
    button->setTitle(title);
    // The tag is taken before the button joins the list, so it equals its index plus 1000: the
    // third button gets 1002.
    button->setTag(AlertFirstButtonReturn + static_cast<int>(buttons_.size()));
    button->setTarget(this);
    button->setAction(SEL("buttonPressed:"));
    // The first button takes Return even when its title is "Cancel"; layout() then gives it Escape
    // as well.
    if (buttons_.empty()) button->setKeyEquivalent("\r");
    else if (title == "Cancel") button->setKeyEquivalent(std::string(1, static_cast<char>(EscapeCharacter)));
    buttons_.push_back(button);
    return button.get();
}

Button* Alert::suppressionButton() {
    // The same check box is put into every layout, which is how its state carries over from one
    // showing to the next.
    if (!suppressionButton_) {
        suppressionButton_ = make<Button>(Rect{{0, 0}, {300, 18}});
        suppressionButton_->setButtonType(SwitchButton);
        suppressionButton_->setTitle("Do not show this message again");
    }
    return suppressionButton_.get();
}

void Alert::helpPressed(Object*) {
    // The delegate may let go of the alert while it answers, and the alert is still needed as the
    // sender of showHelp:.
    Ref<Alert> keep(this);
    if (Object* d = alertDelegate_.get(); d && d->respondsToSelector(SEL("alertShowHelp:")) &&
                                          fromObject<bool>(d->performSelector(SEL("alertShowHelp:"), this).get()))
        return;
    // Reached when the delegate is gone, lacks the method or answers false. The beep tells the
    // user that nobody on the responder chain took the request either.
    if (!ns::sendAction(SEL("showHelp:"), nullptr, this)) Beep();
}

Panel* Alert::window() {
    if (!panel_)
        panel_ = Ref<Panel>(ButtonPanel::withContentRect(Rect{{0, 0}, {420, 150}}, TitledWindowMask | DocModalWindowMask).get());
    return panel_.get();
}

namespace {

constexpr float textWidth = 300, messageLine = 20, informativeLines = 44;

// The height the text takes wrapped in a text field of `textWidth`, at least `least`.
float wrappedHeight(const std::string& text, Font* font, float least) {
    // Empty text is not measured and keeps the usual height. Otherwise a box 37.2 high gives 38 +
    // 4 = 42, above the message's least height of 20.
    if (text.empty() || !font) return least;
    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(font, NSFontAttributeName);
    // The field's cell keeps a little room on either side of its text.
    Rect box = AttributedString::with(text, attributes.get())
                   ->boundingRectWithSize({textWidth - 4, 10000}, StringDrawingUsesLineFragmentOrigin);
    return std::max(least, std::ceil(box.size.height) + 4);
}

} // namespace

// The panel keeps its usual size while the texts fit, and grows downwards
// for a message or informative text that takes more lines, so none is cut off.
void Alert::layout() {
    if (buttons_.empty()) addButtonWithTitle("OK");
    Panel* panel = window();
    auto label = [&](const std::string& text) {
        auto field = make<TextField>(Rect{{0, 0}, {textWidth, messageLine}});
        field->setEditable(false);
        field->setSelectable(true);
        field->setBezeled(false);
        field->setDrawsBackground(false);
        field->setStringValue(text);
        return field;
    };
    Ref<TextField> message = label(messageText_);
    Ref<TextField> informative = label(informativeText_);
    float messageHeight = wrappedHeight(messageText_, message->font(), messageLine);
    float informativeHeight = wrappedHeight(informativeText_, informative->font(), informativeLines);
    // Growth of either text is added to the usual 150: a message 42 high makes the panel 172.
    float height = 150 + (messageHeight - messageLine) + (informativeHeight - informativeLines);
    auto content = make<View>(Rect{{0, 0}, {420, height}});
    if (icon_) {
        auto iconView = make<ImageView>(Rect{{20, height - 80}, {64, 64}});
        iconView->setImage(icon_.get());
        content->addSubview(iconView.get());
    }
    // The message hangs 20 below the top edge, and because the panel grew by the same amount as
    // the texts, its bottom stays 6 above the informative text whatever their heights.
    message->setFrame({{100, height - 20 - messageHeight}, {textWidth, messageHeight}});
    informative->setFrame({{100, 60}, {textWidth, informativeHeight}});
    content->addSubview(message.get());
    content->addSubview(informative.get());
    if (showsSuppressionButton_) {
        suppressionButton()->setFrameOrigin({100, 44});
        content->addSubview(suppressionButton());
    }
    if (showsHelp_) {
        auto help = make<Button>(Rect{{20, 16}, {24, 24}});
        help->setBezelStyle(HelpButtonBezelStyle);
        help->setTitle("?");
        help->setTarget(this);
        help->setAction(SEL("helpPressed:"));
        content->addSubview(help.get());
    }
    // The first button sits rightmost, the others to its left.
    float right = 400;
    // Buttons are 90 wide with a gap of 10, so the first three start at x 310, 210 and 110.
    for (const Ref<Button>& button : buttons_) {
        button->setFrameOrigin({right - 90, 16});
        content->addSubview(button.get());
        right -= 100;
    }
    panel->setContentSize({420, height});
    panel->setContentView(content.get());
    // Escape presses Cancel even when Cancel is the default button, whose
    // key is Return; an alert that only tells closes with its one button.
    Button* escape = buttons_.size() == 1 ? buttons_.front().get() : nullptr;
    // Titles are compared at layout time. With "OK" and "Cancel" the result is null, as Cancel got
    // its own Escape key when it was added.
    if (!buttons_.empty() && buttons_.front()->title() == "Cancel") escape = buttons_.front().get();
    if (auto* buttonPanel = dynamicCast<ButtonPanel>(panel)) buttonPanel->setEscapeButton(escape);
}

int Alert::runModal() {
    if (modal_ || sheet_) raise(NSInternalInconsistencyException, "NSAlert: the alert is already showing");
    layout();
    // Keeps the alert alive through the nested event loop, where code run by events may release
    // it; the lines after the loop still use its members.
    Ref<Alert> keep(this);
    // Must be set before the loop starts, or buttonPressed() would ignore the press and the
    // session would not end.
    modal_ = true;
    int code = Application::sharedApplication()->runModalForWindow(window());
    modal_ = false;
    window()->orderOut(nullptr);
    return code;
}

void Alert::beginSheetModalForWindow(Window* docWindow, Object* delegate, SEL didEndSelector, Object* contextInfo) {
    if (!docWindow) raise(NSInvalidArgumentException, "NSAlert: a sheet needs a window");
    if (modal_ || sheet_) raise(NSInternalInconsistencyException, "NSAlert: the alert is already showing");
    // Both checks come before this, so a refused call leaves the panel and the state of a running
    // sheet untouched.
    layout();
    delegate_ = Weak<Object>(delegate);
    didEnd_ = didEndSelector;
    contextInfo_ = Ref<Object>(contextInfo);
    // A deliberate cycle: the alert owns itself until sheetDidEnd() moves this reference out.
    self_ = Ref<Alert>(this);
    sheet_ = true;
    // The context goes as nil because the caller's own is held in contextInfo_. The application
    // reports to this alert first, and the alert then messages the delegate.
    Application::sharedApplication()->beginSheet(window(), docWindow, this,
                                                 SEL("sheetDidEnd:returnCode:contextInfo:"), nullptr);
}

void Alert::buttonPressed(Object* sender) {
    auto* button = dynamicCast<Button>(sender);
    if (!button) return;
    // The modal case ends the loop in runModal(), which returns this tag; the sheet case leads to
    // sheetDidEnd(). A press while the alert is not showing does nothing.
    if (modal_) Application::sharedApplication()->stopModalWithCode(button->tag());
    else if (sheet_) Application::sharedApplication()->endSheet(window(), button->tag());
}

void Alert::sheetDidEnd(Window*, int code, Object*) {
    // Moving the reference into a local ends the cycle yet keeps the alert valid until this method
    // returns.
    Ref<Alert> keep = std::move(self_);
    sheet_ = false;
    // The delegate hears the end while the sheet is still up; it orders it out
    // itself or leaves that to us afterwards.
    if (Object* delegate = delegate_.get(); delegate && !didEnd_.isNull()) {
        auto number = toObject(code);
        // The arguments are plain pointers, so the boxed number stays in a local, and contextInfo_
        // is released after the message rather than before it.
        sendWithArguments(delegate, didEnd_, {this, number.get(), contextInfo_.get()});
    }
    window()->orderOut(nullptr);
    contextInfo_ = nullptr;
}

} // namespace ns
