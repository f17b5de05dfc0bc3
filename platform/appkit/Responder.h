#pragma once
// The base of everything that takes events and commands: views, windows and
// the application. An event a responder does not handle goes on to its next
// responder; one that reaches the end of the chain unhandled makes the
// application beep (noResponderFor). Key events turn into commands through
// the standard key bindings (interpretKeyEvents), and a command goes up the
// chain until someone performs it (tryToPerform).
#include "appkit/Event.h"
#include "appkit/Messages.h"
#include "foundation/runtime/Outlet.h"

#include <vector>

namespace ns {

class UndoManager;

class NS_EXPORT Responder : public Object {
    NS_OBJECT(Responder, Object)
    static void describeClass(ClassBuilder<Responder>& b);

    // Not retained: the chain follows the view tree and the window, which own their parts.
    Responder* nextResponder() const { return nextResponder_.get(); }
    virtual void setNextResponder(Responder* responder) { nextResponder_ = responder; }

    virtual bool acceptsFirstResponder() { return false; }
    virtual bool becomeFirstResponder() { return true; }
    virtual bool resignFirstResponder() { return true; }

    virtual void mouseDown(Event* event);
    virtual void mouseDragged(Event* event);
    virtual void mouseUp(Event* event);
    virtual void mouseMoved(Event* event);
    virtual void mouseEntered(Event* event);
    virtual void mouseExited(Event* event);
    virtual void rightMouseDown(Event* event);
    virtual void rightMouseDragged(Event* event);
    virtual void rightMouseUp(Event* event);
    virtual void otherMouseDown(Event* event);
    virtual void otherMouseDragged(Event* event);
    virtual void otherMouseUp(Event* event);
    virtual void scrollWheel(Event* event);
    virtual void keyDown(Event* event);
    virtual void keyUp(Event* event);
    virtual void flagsChanged(Event* event);
    virtual void cursorUpdate(Event* event);
    // Key equivalents go down the view tree before the key goes to the first responder.
    virtual bool performKeyEquivalent(Event*) { return false; }

    // Each key-down turns into a command of the key bindings (sent through
    // doCommandBySelector) or, for a key that types, insertText.
    virtual void interpretKeyEvents(const std::vector<Ref<Event>>& events);
    void interpretKeyEventsArray(Array* events);
    virtual void doCommandBySelector(SEL selector);
    virtual void insertText(Object* text);
    // Performs `action` with `object` here or on the first responder up the
    // chain that answers it; false when none does.
    virtual bool tryToPerform(SEL action, Object* object);
    virtual void noResponderFor(SEL eventSelector);

    // Menus are typed as objects here: the menu classes sit above the responders.
    virtual Object* menuForEvent(Event*) { return menu_.get(); }
    NS_OUTLET(Object, menu, setMenu)
    // The undo manager of the next responder (a window answers its own).
    virtual UndoManager* undoManager();

    // Sends an event to the method of its type (mouseDown: for a left
    // mouse-down, ...) through the method table, as the layer sends every
    // message of Messages.h.
    void dispatchEvent(Event* event);

    // Enters T's own overrides of the responder's messages in its table (see
    // foundation/runtime/Dispatch.h); subclasses that declare further
    // messages call this first.
    template <class T> static void enterDispatchedOverrides(ClassBuilder<T>& b) {
        NS_ENTER_OVERRIDE(b, messages::acceptsFirstResponder, acceptsFirstResponder, );
        NS_ENTER_OVERRIDE(b, messages::becomeFirstResponder, becomeFirstResponder, );
        NS_ENTER_OVERRIDE(b, messages::resignFirstResponder, resignFirstResponder, );
        NS_ENTER_OVERRIDE(b, messages::mouseDown, mouseDown, Event*);
        NS_ENTER_OVERRIDE(b, messages::mouseDragged, mouseDragged, Event*);
        NS_ENTER_OVERRIDE(b, messages::mouseUp, mouseUp, Event*);
        NS_ENTER_OVERRIDE(b, messages::mouseMoved, mouseMoved, Event*);
        NS_ENTER_OVERRIDE(b, messages::mouseEntered, mouseEntered, Event*);
        NS_ENTER_OVERRIDE(b, messages::mouseExited, mouseExited, Event*);
        NS_ENTER_OVERRIDE(b, messages::rightMouseDown, rightMouseDown, Event*);
        NS_ENTER_OVERRIDE(b, messages::rightMouseDragged, rightMouseDragged, Event*);
        NS_ENTER_OVERRIDE(b, messages::rightMouseUp, rightMouseUp, Event*);
        NS_ENTER_OVERRIDE(b, messages::otherMouseDown, otherMouseDown, Event*);
        NS_ENTER_OVERRIDE(b, messages::otherMouseDragged, otherMouseDragged, Event*);
        NS_ENTER_OVERRIDE(b, messages::otherMouseUp, otherMouseUp, Event*);
        NS_ENTER_OVERRIDE(b, messages::scrollWheel, scrollWheel, Event*);
        NS_ENTER_OVERRIDE(b, messages::keyDown, keyDown, Event*);
        NS_ENTER_OVERRIDE(b, messages::keyUp, keyUp, Event*);
        NS_ENTER_OVERRIDE(b, messages::flagsChanged, flagsChanged, Event*);
        NS_ENTER_OVERRIDE(b, messages::cursorUpdate, cursorUpdate, Event*);
        NS_ENTER_OVERRIDE(b, messages::performKeyEquivalent, performKeyEquivalent, Event*);
        NS_ENTER_OVERRIDE(b, messages::insertText, insertText, Object*);
        NS_ENTER_OVERRIDE(b, messages::doCommandBySelector, doCommandBySelector, SEL);
        NS_ENTER_OVERRIDE(b, messages::menuForEvent, menuForEvent, Event*);
    }

protected:
    Responder() = default;

private:
    Weak<Responder> nextResponder_;
    Ref<Object> menu_;
};

} // namespace ns
