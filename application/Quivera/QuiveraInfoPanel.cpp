#include "Quivera/QuiveraInfoPanel.h"

#include "Quivera/Controller.h"
#include "Quivera/QVFlyingImageView.h"

#include "QVKFoundation/KLTApplicationInfo.h"
#include "appkit/AttributedString.h"
#include "appkit/Cell.h"
#include "appkit/Font.h"
#include "appkit/Image.h"
#include "appkit/ImageView.h"
#include "appkit/Nib.h"
#include "appkit/TextField.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/DelayedPerform.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/SharedInstance.h"
#include "foundation/text/String.h"
#include "foundation/time/CalendarDate.h"

NS_DEFINE_CLASS(QuiveraInfoPanel)

using namespace ns;

namespace {

// From full opacity, steps of 0.02 take about fifty rounds; at 0.02 s each the fade lasts about a
// second, after the one-second delay.
constexpr float kFadeStep = 0.02f;
constexpr TimeInterval kFadeInterval = 0.02;
constexpr TimeInterval kFadeDelay = 1.0;
constexpr int kFlyingWindowLevel = 1000;
constexpr Size kContentSize{420, 250};

// These references keep a flying window alive between the delayed calls. The list also tells prime
// whether a fade is still under way.
std::vector<Ref<Window>>& flying() {
    static std::vector<Ref<Window>> windows;
    return windows;
}

// Makes a text field that only displays: no editing, selection, border or background. The field
// goes into both the nib and the content view, and the caller connects the returned pointer to its
// outlet.
TextField* label(NibBuilder& nib, View* content, Rect frame) {
    TextField* field = nib.add(make<TextField>(frame));
    field->setEditable(false);
    field->setSelectable(false);
    field->setBezeled(false);
    field->setDrawsBackground(false);
    field->setAlignment(TextAlignment::Center);
    content->addSubview(field);
    return field;
}

// The application's image at the left, the splash image beside it, and the
// version, copyright and start-up message below.
void buildInfoPanelNib(NibBuilder& nib) {
    // Frames are measured from the lower left of the 420 by 250 content. The image spans 20 to 148
    // across and the splash 172 to 400, which leaves 20 points at either side; both end at 102 +
    // 128 = 230, 20 below the top. A change to kContentSize means moving these frames too.
    View* content = nib.add(make<View>(Rect{{0, 0}, kContentSize}));
    ImageView* image = nib.add(make<ImageView>(Rect{{20, 102}, {128, 128}}));
    ImageView* splash = nib.add(make<ImageView>(Rect{{172, 102}, {228, 128}}));
    for (ImageView* view : {image, splash}) {
        view->setEditable(false);
        content->addSubview(view);
    }
    nib.outlet(&Window::setContentView, content);
    nib.outlet(&QuiveraInfoPanel::setImageView, image);
    nib.outlet(&QuiveraInfoPanel::setImageView2, splash);
    nib.outlet(&QuiveraInfoPanel::setVersionField, label(nib, content, Rect{{20, 70}, {380, 20}}));
    // The notice is long ("All rights reserved."): small, so it keeps to its one line.
    TextField* copyright = label(nib, content, Rect{{20, 46}, {380, 20}});
    copyright->setFont(Font::systemFontOfSize(Font::smallSystemFontSize()).get());
    nib.outlet(&QuiveraInfoPanel::setCopyrightField, copyright);
    nib.outlet(&QuiveraInfoPanel::setMessageField, label(nib, content, Rect{{20, 14}, {380, 20}}));
}

// Looks in the bundle that holds this class, not the main bundle. A missing bundle or file gives
// null, and the image view is then set to no image.
Ref<Image> imageResource(const std::string& name) {
    Bundle* bundle = Bundle::bundleForClass(QuiveraInfoPanel::classObject());
    std::optional<std::string> path = bundle ? bundle->pathForImageResource(name) : std::nullopt;
    return path ? Image::initWithContentsOfFile(*path) : nullptr;
}

std::string copyrightNotice() {
    Ref<Object> entry = Bundle::mainBundle()->objectForInfoDictionaryKey("NSHumanReadableCopyright");
    auto* text = dynamicCast<String>(entry.get());
    std::string notice = text ? text->string() : "(c)";
    if (std::size_t at = notice.find("(c)"); at != std::string::npos) notice.replace(at, 3, "\u00A9");
    return notice;
}

} // namespace

void QuiveraInfoPanel::describeClass(ClassBuilder<QuiveraInfoPanel>& b) {
    NS_METHODS(b, infoPanel, sharedInfoPanel, awakeFromNib, imageView, imageView2, messageField, versionField,
               copyrightField, isSplashPanel, setInfoMessage, setMessageString, setAttributedMessageString,
               setVersionFieldValue);
    b.method("setIsSplashPanel:", &QuiveraInfoPanel::setIsSplashPanel);
    b.method("_prime", &QuiveraInfoPanel::prime);
    b.method("_explosion:", &QuiveraInfoPanel::explosion);
    b.method("_explosionStep:", &QuiveraInfoPanel::explosionStep);
    NS_METHODS(b, QuiveraWebPage, emailQuivera, emailQuiveraFeedback, emailQuiveraBugReport,
               recentConsoleMessages);
    b.method("makeContactViaManager:title:", &QuiveraInfoPanel::makeContactViaManager);
    b.method("makeContactWith:via:title:", &QuiveraInfoPanel::makeContactWith);
    // The adapters here convert between the runtime's string objects and std::string. A null
    // argument counts as empty text.
    b.method(
        "urlCleaned:", +[](QuiveraInfoPanel*, String* text) {
            return String::with(QuiveraInfoPanel::urlCleaned(text ? text->string() : std::string()));
        });
    b.method("_systemVersionDescription", &QuiveraInfoPanel::systemVersionDescription);
    // The member function appends to a std::string, so the text is gathered in an empty one and
    // then added to the caller's mutable string in one go.
    b.method(
        "appendRecentConsoleMessagesToString:", +[](QuiveraInfoPanel* self, MutableString* text) {
            std::string appended;
            self->appendRecentConsoleMessagesToString(appended);
            if (text) text->appendString(appended);
        });
    b.method(
        "appendVersionInfoToString:", +[](QuiveraInfoPanel* self, MutableString* text) {
            std::string appended;
            self->appendVersionInfoToString(appended);
            if (text) text->appendString(appended);
        });
    b.method("_mutableEmailURLStringWithAddressee:domainName:subject:",
             &QuiveraInfoPanel::mutableEmailURLString);
    b.method("_mutableEmailURLStringWithSubject:", &QuiveraInfoPanel::mutableEmailURLStringWithSubject);
}

// The static initialiser runs once, on the first call, and every later call returns the same
// panel. A nib already registered under the class's name is kept and used in place of the built-in
// one.
QuiveraInfoPanel* QuiveraInfoPanel::infoPanel() {
    static Ref<QuiveraInfoPanel> shared = [] {
        if (!Nib::isRegistered(classObject()->name()))
            Nib::registerNib(classObject()->name(), &buildInfoPanelNib);
        return withNib<QuiveraInfoPanel>();
    }();
    return shared.get();
}

void QuiveraInfoPanel::awakeFromNib() {
    // The content view took the window's size when it was set.
    setContentSize(kContentSize);
    setTitle(KLTApplicationDisplayName());
    setBecomesKeyOnlyIfNeeded(true);
    setHidesOnDeactivate(false);
    // The image names derive from the application's name: "Name" gives the images "Name" and
    // "NameSplash".
    std::string name = KLTApplicationName();
    if (imageView_) imageView_->setImage(imageResource(name).get());
    if (imageView2_) imageView2_->setImage(imageResource(name + "Splash").get());
    if (copyrightField_) copyrightField_->setStringValue(copyrightNotice());
}

void QuiveraInfoPanel::setVersionFieldValue(const std::string& version) {
    if (versionField_) versionField_->setStringValue(version);
}

void QuiveraInfoPanel::setMessageString(const std::string& message) {
    if (!messageField_) return;
    messageField_->setStringValue(message);
    if (isVisible()) messageField_->displayIfNeeded();
}

void QuiveraInfoPanel::setAttributedMessageString(AttributedString* message) {
    if (!messageField_) return;
    // The text goes to the cell directly, not through the field, so the redraw has to be requested
    // by hand before displayIfNeeded can act on it.
    messageField_->cell()->setAttributedStringValue(message);
    messageField_->setNeedsDisplay(true);
    if (isVisible()) messageField_->displayIfNeeded();
}

std::string QuiveraInfoPanel::infoMessage() const {
    return messageField_ ? messageField_->stringValue() : std::string();
}

// Entering splash mode changes the title and the window's behaviour but does not bring the panel
// to the front; the caller does that. Leaving it clears the title as well, so the name set in
// awakeFromNib does not come back.
void QuiveraInfoPanel::setIsSplashPanel(bool flag) {
    splash_ = flag;
    if (flag) {
        setTitle(Bundle::mainBundle()->localizedStringForKey("Initializing - Please wait ...", {}));
        // The panel has to stay up during launch even when the user turns to another application.
        setHidesOnDeactivate(false);
        setFloatingPanel(QuiveraLaunchPreference("floatingSplashPanel"));
    } else {
        if (isFloatingPanel()) setFloatingPanel(false);
        orderOut(nullptr);
        setTitle("");
        setHidesOnDeactivate(true);
    }
}

void QuiveraInfoPanel::close() {
    // prime has to run before the base class closes the panel, because it reads the image view's
    // place on the screen.
    if (CalendarDate::calendarDate()->secondOfMinute() < 59) prime();
    KLTNibPanel::close();
}

void QuiveraInfoPanel::prime() {
    if (!imageView_) return;
    // A null view asks for window coordinates. The next line moves only the origin to the screen;
    // the size carries over unchanged.
    Rect inWindow = imageView_->convertRectToView(imageView_->bounds(), nullptr);
    Rect onScreen{convertBaseToScreen(inWindow.origin), inWindow.size};
    // One fade at a time: closing the panel again before the last one has ended starts no second
    // window or timer chain.
    if (!flying().empty()) return;
    Ref<Window> window =
        Window::withContentRect(onScreen, BorderlessWindowMask, BackingStoreType::Buffered, false);
    // The list owns the window through its reference; a window that also released itself on
    // closing would be released twice.
    window->setReleasedWhenClosed(false);
    window->setLevel(kFlyingWindowLevel);
    auto view = make<QVFlyingImageView>(Rect{{0, 0}, onScreen.size});
    view->setImage(imageView_->image());
    window->setContentView(view.get());
    window->setOpaque(false);
    window->setHasShadow(true);
    window->orderFront(nullptr);
    window->display();
    flying().push_back(window);
    // The rest happens in delayed calls, so the fade needs a running run loop.
    ns::performSelector(this, SEL("_explosion:"), nullptr, kFadeDelay);
}

void QuiveraInfoPanel::explosion(Object* argument) {
    explosionStep(argument);
}

// Lowers each window's opacity by one step or, when no full step is left, hides the window and
// drops it. An opacity of 0.05 goes to 0.03, then 0.01, and the next call removes the window, so
// the value never falls below zero.
void QuiveraInfoPanel::explosionStep(Object* argument) {
    std::vector<Ref<Window>>& windows = flying();
    // Walking from the end keeps the indexes still to be visited valid when an entry is erased.
    for (std::size_t i = windows.size(); i-- > 0;) {
        Window* window = windows[i].get();
        if (window->alphaValue() > kFadeStep) {
            window->setAlphaValue(window->alphaValue() - kFadeStep);
        } else {
            window->orderOut(nullptr);
            windows.erase(windows.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // The chain ends when no window is left, and only then can prime start another fade. Otherwise
    // the next step is scheduled here, one call at a time.
    if (windows.empty())
        windows.shrink_to_fit();
    else
        ns::performSelector(this, SEL("_explosionStep:"), argument, kFadeInterval);
}

// The pointers are borrowed: each is good only while the list still holds its window, so they
// should not be kept across a fade step.
std::vector<Window*> QuiveraInfoPanel::flyingWindows() {
    std::vector<Window*> windows;
    for (const Ref<Window>& window : flying())
        windows.push_back(window.get());
    return windows;
}
