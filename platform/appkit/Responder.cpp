#include "appkit/Responder.h"

#include "appkit/Application.h"
#include "appkit/KeyBindings.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/values/Array.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Responder, "NSResponder")

void Responder::describeClass(ClassBuilder<Responder>& b) {
    NS_METHODS(b, acceptsFirstResponder, becomeFirstResponder, resignFirstResponder, mouseDown, mouseDragged, mouseUp,
               mouseMoved, mouseEntered, mouseExited, rightMouseDown, rightMouseDragged, rightMouseUp,
               otherMouseDown, otherMouseDragged, otherMouseUp, scrollWheel, keyDown, keyUp, flagsChanged,
               cursorUpdate, performKeyEquivalent, doCommandBySelector, insertText, noResponderFor, menuForEvent,
               undoManager)
        .method("interpretKeyEvents:", &Responder::interpretKeyEventsArray)
        .method("tryToPerform:with:", &Responder::tryToPerform)
        .property("nextResponder", &Responder::nextResponder, &Responder::setNextResponder)
        .property("menu", &Responder::menu, &Responder::setMenu);
}

#define NS_FORWARD_EVENT(name_)                                                                                     \
    void Responder::name_(Event* event) {                                                                           \
        if (Responder* next = nextResponder()) next->name_(event);                                                  \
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

void Responder::interpretKeyEvents(const std::vector<Ref<Event>>& events) {
    for (const Ref<Event>& event : events) {
        if (!event || event->type() != EventType::KeyDown) continue;
        if (auto command = StandardKeyBinding(event->firstCharacter(), event->modifierFlags())) {
            doCommandBySelector(*command);
        } else if (!event->characters().empty()) {
            insertText(String::with(event->characters()).get());
        }
    }
}

void Responder::interpretKeyEventsArray(Array* events) {
    std::vector<Ref<Event>> list;
    if (events)
        for (std::size_t i = 0; i < events->count(); ++i)
            if (auto* event = dynamicCast<Event>(events->objectAtIndex(i))) list.emplace_back(event);
    interpretKeyEvents(list);
}

void Responder::doCommandBySelector(SEL selector) {
    if (selector.isNull()) return;
    if (!tryToPerform(selector, nullptr)) Beep();
}

void Responder::insertText(Object* text) {
    if (Responder* next = nextResponder()) next->insertText(text);
    else Beep();
}

bool Responder::tryToPerform(SEL action, Object* object) {
    // Performing may release the last owner of this responder: hold it.
    Ref<Responder> self(this);
    for (Responder* responder = this; responder; responder = responder->nextResponder()) {
        if (!responder->respondsToSelector(action)) continue;
        if (action.arity() == 0) responder->performSelector(action);
        else responder->performSelector(action, object);
        return true;
    }
    return false;
}

UndoManager* Responder::undoManager() {
    Responder* next = nextResponder();
    return next ? next->undoManager() : nullptr;
}

void Responder::dispatchEvent(Event* event) {
    switch (event->type()) {
    case EventType::LeftMouseDown: mouseDown(event); break;
    case EventType::LeftMouseUp: mouseUp(event); break;
    case EventType::LeftMouseDragged: mouseDragged(event); break;
    case EventType::RightMouseDown: rightMouseDown(event); break;
    case EventType::RightMouseUp: rightMouseUp(event); break;
    case EventType::RightMouseDragged: rightMouseDragged(event); break;
    case EventType::OtherMouseDown: otherMouseDown(event); break;
    case EventType::OtherMouseUp: otherMouseUp(event); break;
    case EventType::OtherMouseDragged: otherMouseDragged(event); break;
    case EventType::MouseMoved: mouseMoved(event); break;
    case EventType::MouseEntered: mouseEntered(event); break;
    case EventType::MouseExited: mouseExited(event); break;
    case EventType::ScrollWheel: scrollWheel(event); break;
    case EventType::KeyDown: keyDown(event); break;
    case EventType::KeyUp: keyUp(event); break;
    case EventType::FlagsChanged: flagsChanged(event); break;
    case EventType::CursorUpdate: cursorUpdate(event); break;
    default: break;
    }
}

} // namespace ns
