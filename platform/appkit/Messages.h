#pragma once
// The messages the windowing layer sends through the receiver's method table
// (see foundation/runtime/Dispatch.h): the first responder's changes, events,
// key equivalents, typed text and commands, context menus, drawing and cursor rectangles, and a text view's
// pasteboard readings. An operation a group (category) enters under one of these is the one the layer runs.
#include "foundation/runtime/Dispatch.h"

namespace ns::messages {

// Responder
NS_EXPORT extern DispatchedMessage acceptsFirstResponder, becomeFirstResponder, resignFirstResponder,
    mouseDown, mouseDragged, mouseUp, mouseMoved, mouseEntered, mouseExited, rightMouseDown,
    rightMouseDragged, rightMouseUp, otherMouseDown, otherMouseDragged, otherMouseUp, scrollWheel, keyDown,
    keyUp, flagsChanged, cursorUpdate, performKeyEquivalent, insertText, doCommandBySelector, menuForEvent;
// View
NS_EXPORT extern DispatchedMessage drawRect, resetCursorRects, acceptsFirstMouse;
// TextView: the pasteboard types it reads and the reading of one
NS_EXPORT extern DispatchedMessage readablePasteboardTypes, readSelectionFromPasteboard;
// Window and Application
NS_EXPORT extern DispatchedMessage sendEvent;

} // namespace ns::messages
