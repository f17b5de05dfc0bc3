/*
 * Routes key and mouse events to a presentation manager that is held weakly. Keys come in through
 * performKeyEquivalent or keyDown, are reduced to one UTF-16 character and looked up in
 * respondToCharacter; other chords go through the key bindings and may come back as
 * cancelOperation. Clicks page forward and back, but in the small window a press may turn into a
 * drag, so paging waits for the release.
 */
#include "ZNRVXPresentationControlView.h"

#include "ZNRVXPresentationManager.h"

#include "appkit/Application.h"
#include "appkit/Event.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"

using namespace ns;

NS_DEFINE_CLASS(ZNRVXPresentationControlView)

void ZNRVXPresentationControlView::describeClass(ClassBuilder<ZNRVXPresentationControlView>& b) {
    NS_METHODS(b, cancelOperation, _cancelKey)
        NS_MEMBERS(actionForCharacter, respondToCharacter)
        .property("presentationManager", &ZNRVXPresentationControlView::presentationManager,
                  &ZNRVXPresentationControlView::setPresentationManager);
}

Ref<ZNRVXPresentationControlView> ZNRVXPresentationControlView::controlViewWithFrame(Rect frame) {
    return make<ZNRVXPresentationControlView>(frame);
}

void ZNRVXPresentationControlView::setPresentationManager(ZNRVXPresentationManager* manager) {
    presentationManager_ = manager;
}

namespace {

// The first UTF-16 unit of the characters the key gives without modifiers
// (Shift still applies).
char16_t presentationKeyCharacter(const Event* event) {
    const std::string& text = event->charactersIgnoringModifiers();
    // Zero matches no entry of the key table, so a key without characters counts as unknown.
    if (text.empty()) return 0;
    // The probe carries the unmodified text as both of its texts, so firstCharacter cannot pick up
    // a character changed by Control or Option.
    Ref<Event> probe = Event::keyEvent(EventType::KeyDown, text, text, 0, nullptr);
    return probe->firstCharacter();
}

constexpr unsigned presentationChordMask = ShiftKeyMask | ControlKeyMask | AlternateKeyMask | CommandKeyMask | HelpKeyMask;

} // namespace

void ZNRVXPresentationControlView::keyDown(Event* event) {
    const unsigned flags = event->modifierFlags();
    // Arrow and paging keys carry the function flag, so they reach the table even together with
    // Control or Option. Shift does too, which lets '?' through; other chords go to the key
    // bindings.
    if ((flags & (FunctionKeyMask | NumericPadKeyMask | ShiftKeyMask)) || !(flags & presentationChordMask))
        actionForCharacter(presentationKeyCharacter(event));
    else
        interpretKeyEvents({Ref<Event>(event)});
}

bool ZNRVXPresentationControlView::performKeyEquivalent(Event* event) {
    ZNRVXPresentationManager* manager = presentationManager();
    if (event->modifierFlags() & CommandKeyMask) {
        // In the small window the menus take every Command key; full screen
        // only Command-period goes on, to the cancel handling.
        if (!manager || manager->smallWindow()) return false;
        if (event->charactersIgnoringModifiers() == ".") return false;
    }
    // Command-Q in full screen gets here as q and stops the show; answering true keeps the event
    // from travelling on to the menus.
    if (event->type() == EventType::KeyDown) actionForCharacter(presentationKeyCharacter(event));
    return true;
}

bool ZNRVXPresentationControlView::actionForCharacter(char16_t character) {
    const bool handled = respondToCharacter(character);
    ZNRVXPresentationManager* manager = presentationManager();
    if (!handled && manager && manager->onScreenHints()) {
        Beep();
        manager->setShowHelp(true);
    }
    return handled;
}

bool ZNRVXPresentationControlView::respondToCharacter(char16_t c) {
    // The field is only weak, so a strong reference keeps the manager alive until the command
    // returns.
    Ref<ZNRVXPresentationManager> manager(presentationManager());
    if (!manager) return false;
    switch (c) {
    case 0x1B: case u'Q': case u'q':
        manager->stopPresentation();
        return true;
    case u' ': case u'N': case u'n': case u'F': case u'f':
    case DownArrowFunctionKey: case RightArrowFunctionKey: case PageDownFunctionKey:
        manager->displayNextPage();
        return true;
    case u'B': case u'b': case u'P': case u'p':
    case UpArrowFunctionKey: case LeftArrowFunctionKey: case PageUpFunctionKey:
        manager->displayPreviousPage();
        return true;
    case HomeFunctionKey:
        manager->displayFirstPage();
        return true;
    case EndFunctionKey:
        manager->displayLastPage();
        return true;
    case u'T': case u't':
        manager->toggleTimer();
        return true;
    case u'L': case u'l':
        manager->toggleLoop();
        return true;
    case u'O': case u'o':
        manager->toggleOnScreenHints();
        return true;
    case u'C': case u'c':
        manager->toggleCursorImage();
        return true;
    case u'H': case u'h':
        manager->toggleHideCursor();
        return true;
    case u'/': case u'?':
        manager->toggleShowHelp();
        return true;
    default:
        if (c >= u'0' && c <= u'9') {
            // Digit codes are consecutive, so '7' gives 7 seconds. '0' turns the timer setting on
            // with no interval, and startTimer then starts nothing: the page stays.
            manager->setSecondsPerPageAndUseTimer(int(c - u'0'));
            return true;
        }
        Log("unichar code: %x", unsigned(c));
        return false;
    }
}

void ZNRVXPresentationControlView::mouseDown(Event* event) {
    Ref<ZNRVXPresentationManager> manager(presentationManager());
    Window* moving = window();
    if (!manager) return;
    if (!manager->smallWindow() || !moving) {
        manager->displayNextPage();
        return;
    }
    Ref<Window> keep(moving);
    const Point press = event->locationInWindow();
    Point origin = moving->frame().origin;
    bool dragged = false;
    for (;;) {
        Ref<Event> next = moving->nextEventMatchingMask(LeftMouseUpMask | LeftMouseDraggedMask);
        if (!next || next->type() == EventType::LeftMouseUp) break;
        dragged = true;
        const Point current = next->locationInWindow();
        // Locations are relative to the window, which follows the pointer, so each difference is
        // one step and not the whole drag: pressed at x 10 and read at 15, the window moves by 5
        // and the pointer is back at 10.
        origin = {origin.x + current.x - press.x, origin.y + current.y - press.y};
        moving->setFrameOrigin(origin);
    }
    // A press with no drag event before the release counts as a click.
    if (!dragged) manager->displayNextPage();
}

void ZNRVXPresentationControlView::rightMouseDown(Event*) {
    if (ZNRVXPresentationManager* manager = presentationManager()) manager->displayPreviousPage();
}

void ZNRVXPresentationControlView::cancelOperation(Object*) {
    if (ZNRVXPresentationManager* manager = presentationManager()) manager->stopPresentation();
}

void ZNRVXPresentationControlView::_cancelKey(Object* sender) { cancelOperation(sender); }
