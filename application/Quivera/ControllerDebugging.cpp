// The developer's trace window (the nib "QuiveraDebugWindow", owned by the
// controller), the description of the current document and the release
// notes written into it.
#include "Quivera/Controller.h"

#include "QVKFoundation/appkit/Bundle+KLTNibLoading.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraUI/documents/window/QVDocumentWindow.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/RichTextReaders.h"
#include "appkit/ScrollView.h"
#include "appkit/TextStorage.h"
#include "appkit/TextView.h"
#include "appkit/Window.h"
#include "appkit/WindowController.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/Format.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/time/Date.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

using namespace ns;

namespace {

// Used both to register the nib and to load it; the two must agree.
constexpr const char* kDebugWindowNib = "QuiveraDebugWindow";
constexpr const char* traceTitle = "Trace";

// A titled window holding a scrolling text view.
void buildDebugWindowNib(NibBuilder& nib) {
    Ref<Window> window = Window::withContentRect(Rect{{80, 80}, {560, 360}},
                                                 TitledWindowMask | ClosableWindowMask | ResizableWindowMask |
                                                     MiniaturizableWindowMask,
                                                 BackingStoreType::Buffered, true);
    window->setTitle(traceTitle);
    // The controller keeps the window in debugWindow_ and brings the same one forward again after
    // it was closed, so closing must not release it.
    window->setReleasedWhenClosed(false);
    auto scroll = make<ScrollView>(Rect{{0, 0}, {560, 360}});
    scroll->setHasVerticalScroller(true);
    scroll->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    // The text is 15 points narrower than the 560 of the scroll view, which leaves room for the
    // vertical scroller.
    Ref<TextView> text = TextView::withFrame(Rect{{0, 0}, {545, 360}});
    text->setEditable(false);
    text->setAutoresizingMask(ViewWidthSizable);
    scroll->setDocumentView(text.get());
    window->contentView()->addSubview(scroll.get());
    // These setters fill debugWindow_ and debugText_, whose being set is how loadedDebugWindow and
    // loadedDebugText know that the nib has been loaded.
    nib.outlet(&Controller::setDebugWindow, nib.add(window));
    nib.outlet(&Controller::setDebugText, text.get());
}

// The undo stacks of text editing in the document's window: the window's
// own, asked without making one, else its first responder's.
std::string undoManagerLines(Window* window) {
    // A window of another kind adds nothing to the description.
    auto* documentWindow = dynamicCast<QVDocumentWindow>(window);
    if (!documentWindow) return {};
    if (UndoManager* text = documentWindow->editTextUndoManagerCreating(false))
        return format("\nundoManager_text %@\n", text->structuredStackDescriptions());
    Responder* responder = documentWindow->firstResponder();
    UndoManager* other = responder ? responder->undoManager() : nullptr;
    return format("\nundoManager_textView %@\n",
                  other ? other->structuredStackDescriptions()->description() : std::string("<none>"));
}

std::string describedList(const std::vector<std::string>& names) {
    return Array::withStrings(names)->description();
}

void logLocalizations(Bundle* bundle) {
    std::string name = bundle->bundleIdentifier();
    // A bundle without an identifier goes by its path, so that its line in the log can still be
    // told from the others.
    if (name.empty()) name = bundle->bundlePath();
    Dictionary* info = bundle->infoDictionary();
    Object* region = info ? info->objectForKey("CFBundleDevelopmentRegion") : nullptr;
    std::vector<std::string> localizations = bundle->localizations();
    // The placeholders stand when the bundle lists no localisations; the preferred ones are then
    // not asked for.
    std::string all = "-- none --", preferred = "-- none --";
    if (!localizations.empty()) {
        all = describedList(localizations);
        preferred = describedList(bundle->preferredLocalizations());
    }
    Log("%@ Dev = %@, Loc = %@ Pref = %@", name, region, all, preferred);
}

} // namespace

void Controller::doI18NDebug() {
    // The user's languages in order of preference come first, as the preferred localisations in
    // the lines that follow depend on them.
    Log("%@ = %@", std::string("AppleLanguages"),
        UserDefaults::standardUserDefaults()->objectForKey("AppleLanguages"));
    for (Bundle* framework : Bundle::allFrameworks())
        logLocalizations(framework);
    for (Bundle* bundle : Bundle::allBundles())
        logLocalizations(bundle);
}

void Controller::loadDebugWindow() {
    // The nib is built in code, so its builder has to be registered before the load. The test
    // keeps a later call, such as one after a load that set no outlet, from registering it again.
    if (!Nib::isRegistered(kDebugWindowNib)) Nib::registerNib(kDebugWindowNib, &buildDebugWindowNib);
    // The controller is the nib's owner, which is why the outlets land in its own members.
    KLTLoadWithAlertNibNamed(kDebugWindowNib, this);
}

Window* Controller::loadedDebugWindow() {
    // Loads on the first request only. The outlet may still be null after a load that failed, so
    // callers test the answer.
    if (!debugWindow_) loadDebugWindow();
    return debugWindow_.get();
}

TextView* Controller::loadedDebugText() {
    if (!debugText_) loadDebugWindow();
    return debugText_.get();
}

void Controller::showDebugWindow(Object*) {
    if (Window* window = loadedDebugWindow()) {
        // showReleaseNotes retitles this shared window, so the trace's title is put back each time
        // it is shown.
        window->setTitle(traceTitle);
        window->makeKeyAndOrderFront(nullptr);
    }
}

void Controller::describeGraphics(Object*) {
    // Asked for before anything is described, because appendTrace drops its text while the trace
    // view isn't loaded.
    TextView* text = loadedDebugText();
    if (!text) return;
    std::string description;
    ZNRDocument* document = ZNRDocumentController::sharedDocumentController()->currentDocument();
    if (!document) {
        description = "\nNo current Document\n";
    } else {
        Ref<Dictionary> structured = document->structuredDescription();
        description = structured ? structured->description() : std::string();
        // The first window controller's window stands for the document. Without one, window stays
        // null and the first responder is written as a null pointer.
        Window* window =
            document->windowControllers().empty() ? nullptr : document->windowControllers().front()->window();
        // The undo stacks are added only when this user default is on.
        if (UserDefaults::standardUserDefaults()->boolForKey("ZNRDebugDescribeUndoManager"))
            description += undoManagerLines(window);
        description += format("\nfirstResponder %@ %p\n", document->className(),
                              static_cast<const void*>(window ? window->firstResponder() : nullptr));
    }
    // The classes are looked up by name at run time; one that isn't registered is written as its
    // bare name, so three lines come out either way.
    for (const char* name : {"ZNRGraphicLineStyle", "ZNRGraphicFillStyle", "ZNRSimpleShadow"}) {
        Class* cls = Class::named(name);
        description += format("%@\n", cls ? cls->description() : std::string(name));
    }
    appendTrace(description);
    if (debugWindow_) {
        debugWindow_->setTitle(traceTitle);
        debugWindow_->makeKeyAndOrderFront(nullptr);
    }
}

void Controller::showReleaseNotes(Object*) {
    std::optional<std::string> path = Bundle::mainBundle()->pathForResource("RecentlyDone", "rtf");
    // Without the resource the command does nothing; a file that is there but can't be read is
    // logged below.
    if (!path) return;
    std::string error;
    Ref<AttributedString> notes = attributedStringFromFile(*path, nullptr, &error);
    if (!notes) {
        Log("Can't read the release notes %@: %@", *path, error);
        return;
    }
    TextView* text = loadedDebugText();
    if (!text) return;
    // Shown again, the notes already in the trace are brought into view rather than appended twice.
    if (text->string().find(notes->string()) == std::string::npos)
        text->textStorage()->appendAttributedString(notes.get());
    text->scrollRangeToVisible(Range{0, 0});
    // The window the trace shares is titled for what a person asked to see.
    if (debugWindow_) {
        debugWindow_->setTitle("Release Notes");
        debugWindow_->makeKeyAndOrderFront(nullptr);
    }
}

bool Controller::validateMenuItemDescribeGraphics(MenuItem*) {
    // The menu item is off without a current document; describeGraphics still handles that case
    // itself for calls that don't come through a menu.
    return ZNRDocumentController::sharedDocumentController()->currentDocument() != nullptr;
}

void Controller::appendTrace(const std::string& text) {
    // Text is dropped while the trace view isn't loaded. Callers that need it shown go through
    // loadedDebugText first.
    if (!debugText_) return;
    // The text view's ranges count characters as String does, while std::string counts bytes: "é"
    // is two bytes in UTF-8 but a length of one. A byte count could point past the end.
    auto end = static_cast<unsigned>(String::with(debugText_->string())->length());
    debugText_->replaceCharactersInRange(Range{end, 0}, text);
    // Measured again, because the insertion moved the end: five characters added to ten put it at
    // 15, not 10.
    debugText_->scrollRangeToVisible(
        Range{static_cast<unsigned>(String::with(debugText_->string())->length()), 0});
}

std::string Controller::traceStamp() {
    // Gives for example "14:05:09:027 "; the space at the end parts the stamp from the text that
    // traceWithFormat joins to it.
    return Date::date()->descriptionWithCalendarFormat("%H:%M:%S:%F ", nullptr, nullptr);
}
