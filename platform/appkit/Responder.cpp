/*
 * Passes events, key commands and typed text along a chain of responders linked by nextResponder.
 * dispatchEvent turns an event's type into the matching message to this responder, and the default
 * handlers send that message on to the next one until some responder handles it or the chain ends.
 * Key presses given to interpretKeyEvents become either a command, which tryToPerform offers to
 * each responder in turn, or text for insertText. A key, command or text that nobody takes ends in
 * a beep, while other unhandled events end silently.
 */
#include "appkit/Responder.h"

#include "appkit/Application.h"
#include "appkit/KeyBindings.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/values/Array.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Responder, "NSResponder")

void Responder::describeClass(ClassBuilder<Responder>& b) {
    // The messages of Messages.h enter the table through enterDispatchedOverrides.
    NS_METHODS(b, noResponderFor, undoManager)
        .method("interpretKeyEvents:", &Responder::interpretKeyEventsArray)
        .method("tryToPerform:with:", &Responder::tryToPerform)
        NS_PROPERTIES((nextResponder, setNextResponder), (menu, setMenu));
}

// Defines a default handler that passes the event up the chain. The last responder reports the
// selector instead, built from the handler's name and a colon: keyDown becomes "keyDown:", the
// very spelling noResponderFor compares with, so the names listed below must match the selectors.
#define NS_FORWARD_EVENT(name_)                                                                                     \
    void Responder::name_(Event* event) {                                                                           \
        if (Responder* next = nextResponder()) send(next, messages::name_, &Responder::name_, event);               \
        else noResponderFor(SEL(#name_ ":"));                                                                       \
    }
NS_FORWARD_EVENT(mouseDown)
NS_FORWARD_EVENT(mouseDragged)
NS_FORWARD_EVENT(mouseUp)
NS_FORWARD_EVENT(mouseMoved)
NS_FORWARD_EVENT(mouseEntered)
NS_FORWARD_EVENT(mouseExited)
NS_FORWARD_EVENT(rightMouseDown)
NS_FORWARD_EVENT(rightMouseDragged)
NS_FORWARD_EVENT(rightMouseUp)
NS_FORWARD_EVENT(otherMouseDown)
NS_FORWARD_EVENT(otherMouseDragged)
NS_FORWARD_EVENT(otherMouseUp)
NS_FORWARD_EVENT(scrollWheel)
NS_FORWARD_EVENT(keyDown)
NS_FORWARD_EVENT(keyUp)
NS_FORWARD_EVENT(flagsChanged)
NS_FORWARD_EVENT(cursorUpdate)
#undef NS_FORWARD_EVENT

void Responder::noResponderFor(SEL eventSelector) {
    // Only a key nobody wanted is worth telling the user about.
    if (eventSelector == SEL("keyDown:")) Beep();
}

// A key binding wins over the key's characters, so a bound key never inserts its character as
// well. Null entries, events other than key presses, and keys with neither binding nor characters
// are passed over.
void Responder::interpretKeyEvents(const std::vector<Ref<Event>>& events) {
    for (const Ref<Event>& event : events) {
        if (!event || event->type() != EventType::KeyDown) continue;
        if (auto command = StandardKeyBinding(event->firstCharacter(), event->modifierFlags())) {
            send(this, messages::doCommandBySelector, &Responder::doCommandBySelector, *command);
        } else if (!event->characters().empty()) {
            send(this, messages::insertText, &Responder::insertText, String::with(event->characters()).get());
        }
    }
}

// The form reached by the selector "interpretKeyEvents:". Elements that are not events are left
// out, and a null array acts like an empty one.
void Responder::interpretKeyEventsArray(Array* events) {
    std::vector<Ref<Event>> list;
    if (events)
        for (std::size_t i = 0; i < events->count(); ++i)
            if (auto* event = dynamicCast<Event>(events->objectAtIndex(i))) list.emplace_back(event);
    interpretKeyEvents(list);
}

// A null selector is ignored without a beep; a command that no responder from here up responds to
// beeps.
void Responder::doCommandBySelector(SEL selector) {
    if (selector.isNull()) return;
    if (!tryToPerform(selector, nullptr)) Beep();
}

// By default text only travels upwards, so a responder that accepts typing must override this; at
// the end of the chain the text is dropped with a beep.
void Responder::insertText(Object* text) {
    if (Responder* next = nextResponder()) send(next, messages::insertText, &Responder::insertText, text);
    else Beep();
}

// The first responder from here up that responds to the action performs it, and the search ends
// there. True means that one was found, not that the action achieved anything.
bool Responder::tryToPerform(SEL action, Object* object) {
    // Performing may release the last owner of this responder: hold it.
    Ref<Responder> self(this);
    for (Responder* responder = this; responder; responder = responder->nextResponder()) {
        if (!responder->respondsToSelector(action)) continue;
        // An action without parameters is performed without the object, which is then not used.
        if (action.arity() == 0) responder->performSelector(action);
        else responder->performSelector(action, object);
        return true;
    }
    return false;
}

// Asks up the chain and gives null when it ends without a manager, so callers must check the
// result.
UndoManager* Responder::undoManager() {
    Responder* next = nextResponder();
    return next ? next->undoManager() : nullptr;
}

// The event must not be null. Each type goes out as a message to this responder first, and climbs
// the chain only through the default handlers above. Types not listed are ignored.
void Responder::dispatchEvent(Event* event) {
    switch (event->type()) {
    case EventType::LeftMouseDown: send(this, messages::mouseDown, &Responder::mouseDown, event); break;
    case EventType::LeftMouseUp: send(this, messages::mouseUp, &Responder::mouseUp, event); break;
    case EventType::LeftMouseDragged: send(this, messages::mouseDragged, &Responder::mouseDragged, event); break;
    case EventType::RightMouseDown: send(this, messages::rightMouseDown, &Responder::rightMouseDown, event); break;
    case EventType::RightMouseUp: send(this, messages::rightMouseUp, &Responder::rightMouseUp, event); break;
    case EventType::RightMouseDragged: send(this, messages::rightMouseDragged, &Responder::rightMouseDragged, event); break;
    case EventType::OtherMouseDown: send(this, messages::otherMouseDown, &Responder::otherMouseDown, event); break;
    case EventType::OtherMouseUp: send(this, messages::otherMouseUp, &Responder::otherMouseUp, event); break;
    case EventType::OtherMouseDragged: send(this, messages::otherMouseDragged, &Responder::otherMouseDragged, event); break;
    case EventType::MouseMoved: send(this, messages::mouseMoved, &Responder::mouseMoved, event); break;
    case EventType::MouseEntered: send(this, messages::mouseEntered, &Responder::mouseEntered, event); break;
    case EventType::MouseExited: send(this, messages::mouseExited, &Responder::mouseExited, event); break;
    case EventType::ScrollWheel: send(this, messages::scrollWheel, &Responder::scrollWheel, event); break;
    case EventType::KeyDown: send(this, messages::keyDown, &Responder::keyDown, event); break;
    case EventType::KeyUp: send(this, messages::keyUp, &Responder::keyUp, event); break;
    case EventType::FlagsChanged: send(this, messages::flagsChanged, &Responder::flagsChanged, event); break;
    case EventType::CursorUpdate: send(this, messages::cursorUpdate, &Responder::cursorUpdate, event); break;
    default: break;
    }
}

} // namespace ns
