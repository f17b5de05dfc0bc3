// The developer's trace window (the nib "QuiveraDebugWindow", owned by the
// controller), the description of the current document and the release
// notes written into it.
#include "Quivera/Controller.h"

#include "QVKFoundation/appkit/Bundle+KLTNibLoading.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/RichTextReaders.h"
#include "appkit/ScrollView.h"
#include "appkit/TextStorage.h"
#include "appkit/TextView.h"
#include "appkit/Window.h"
#include "appkit/WindowController.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/time/Date.h"
#include "foundation/values/Dictionary.h"

using namespace ns;

namespace {

constexpr const char* kDebugWindowNib = "QuiveraDebugWindow";

// A titled window holding a scrolling text view.
void buildDebugWindowNib(NibBuilder& nib) {
    Ref<Window> window = Window::withContentRect(Rect{{80, 80}, {560, 360}},
                                                 TitledWindowMask | ClosableWindowMask | ResizableWindowMask |
                                                     MiniaturizableWindowMask,
                                                 BackingStoreType::Buffered, true);
    window->setTitle("Trace");
    window->setReleasedWhenClosed(false);
    auto scroll = make<ScrollView>(Rect{{0, 0}, {560, 360}});
    scroll->setHasVerticalScroller(true);
    scroll->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    Ref<TextView> text = TextView::withFrame(Rect{{0, 0}, {545, 360}});
    text->setEditable(false);
    text->setAutoresizingMask(ViewWidthSizable);
    scroll->setDocumentView(text.get());
    window->contentView()->addSubview(scroll.get());
    nib.outlet(&Controller::setDebugWindow, nib.add(window));
    nib.outlet(&Controller::setDebugText, text.get());
}

} // namespace

void Controller::loadDebugWindow() {
    if (!Nib::isRegistered(kDebugWindowNib)) Nib::registerNib(kDebugWindowNib, &buildDebugWindowNib);
    KLTLoadWithAlertNibNamed(kDebugWindowNib, this);
}

Window* Controller::loadedDebugWindow() {
    if (!debugWindow_) loadDebugWindow();
    return debugWindow_.get();
}

TextView* Controller::loadedDebugText() {
    if (!debugText_) loadDebugWindow();
    return debugText_.get();
}

void Controller::showDebugWindow(Object*) {
    if (Window* window = loadedDebugWindow()) window->makeKeyAndOrderFront(nullptr);
}

void Controller::describeGraphics(Object*) {
    TextView* text = loadedDebugText();
    if (!text) return;
    std::string description;
    ZNRDocument* document = ZNRDocumentController::sharedDocumentController()->currentDocument();
    if (!document) {
        description = "\nNo current Document\n";
    } else {
        Ref<Dictionary> structured = document->structuredDescription();
        description = structured ? structured->description() : std::string();
        Window* window =
            document->windowControllers().empty() ? nullptr : document->windowControllers().front()->window();
        description += format("\nfirstResponder %@ %p\n", document->className(),
                              static_cast<const void*>(window ? window->firstResponder() : nullptr));
    }
    for (const char* name : {"ZNRGraphicLineStyle", "ZNRGraphicFillStyle", "ZNRSimpleShadow"}) {
        Class* cls = Class::named(name);
        description += format("%@\n", cls ? cls->description() : std::string(name));
    }
    appendTrace(description);
    if (debugWindow_) debugWindow_->makeKeyAndOrderFront(nullptr);
}

void Controller::showReleaseNotes(Object*) {
    std::optional<std::string> path = Bundle::mainBundle()->pathForResource("RecentlyDone", "rtf");
    if (!path) return;
    std::string error;
    Ref<AttributedString> notes = attributedStringFromFile(*path, nullptr, &error);
    if (!notes) {
        Log("Can't read the release notes %@: %@", *path, error);
        return;
    }
    TextView* text = loadedDebugText();
    if (!text) return;
    text->textStorage()->appendAttributedString(notes.get());
    text->scrollRangeToVisible(Range{0, 0});
    if (debugWindow_) debugWindow_->makeKeyAndOrderFront(nullptr);
}

bool Controller::validateMenuItemDescribeGraphics(MenuItem*) {
    return ZNRDocumentController::sharedDocumentController()->currentDocument() != nullptr;
}

void Controller::appendTrace(const std::string& text) {
    if (!debugText_) return;
    auto end = static_cast<unsigned>(String::with(debugText_->string())->length());
    debugText_->replaceCharactersInRange(Range{end, 0}, text);
    debugText_->scrollRangeToVisible(
        Range{static_cast<unsigned>(String::with(debugText_->string())->length()), 0});
}

std::string Controller::traceStamp() {
    return Date::date()->descriptionWithCalendarFormat("%H:%M:%S:%F ", nullptr, nullptr);
}
