/*
 * Defines the message objects the windowing layer sends through, each holding the selector text
 * that its receivers' methods are entered under. The variable names leave out the colons, so the
 * string, not the variable, is what has to agree with a method table.
 */
#include "appkit/Messages.h"

namespace ns::messages {

// `constinit` makes the compiler reject any initialiser that would have to run at startup, so
// these objects are ready even for static constructors in other source files. It does not make
// them const.
constinit DispatchedMessage acceptsFirstResponder{"acceptsFirstResponder"};
constinit DispatchedMessage becomeFirstResponder{"becomeFirstResponder"};
constinit DispatchedMessage resignFirstResponder{"resignFirstResponder"};
constinit DispatchedMessage mouseDown{"mouseDown:"};
constinit DispatchedMessage mouseDragged{"mouseDragged:"};
constinit DispatchedMessage mouseUp{"mouseUp:"};
constinit DispatchedMessage mouseMoved{"mouseMoved:"};
constinit DispatchedMessage mouseEntered{"mouseEntered:"};
constinit DispatchedMessage mouseExited{"mouseExited:"};
constinit DispatchedMessage rightMouseDown{"rightMouseDown:"};
constinit DispatchedMessage rightMouseDragged{"rightMouseDragged:"};
constinit DispatchedMessage rightMouseUp{"rightMouseUp:"};
constinit DispatchedMessage otherMouseDown{"otherMouseDown:"};
constinit DispatchedMessage otherMouseDragged{"otherMouseDragged:"};
constinit DispatchedMessage otherMouseUp{"otherMouseUp:"};
constinit DispatchedMessage scrollWheel{"scrollWheel:"};
constinit DispatchedMessage keyDown{"keyDown:"};
constinit DispatchedMessage keyUp{"keyUp:"};
constinit DispatchedMessage flagsChanged{"flagsChanged:"};
constinit DispatchedMessage cursorUpdate{"cursorUpdate:"};
constinit DispatchedMessage performKeyEquivalent{"performKeyEquivalent:"};
constinit DispatchedMessage insertText{"insertText:"};
constinit DispatchedMessage doCommandBySelector{"doCommandBySelector:"};
constinit DispatchedMessage menuForEvent{"menuForEvent:"};
constinit DispatchedMessage drawRect{"drawRect:"};
constinit DispatchedMessage resetCursorRects{"resetCursorRects"};
constinit DispatchedMessage readablePasteboardTypes{"readablePasteboardTypes"};
// Each colon stands for one argument: this message takes two, while `readablePasteboardTypes`
// takes none.
constinit DispatchedMessage readSelectionFromPasteboard{"readSelectionFromPasteboard:type:"};
constinit DispatchedMessage acceptsFirstMouse{"acceptsFirstMouse:"};
constinit DispatchedMessage sendEvent{"sendEvent:"};

} // namespace ns::messages
