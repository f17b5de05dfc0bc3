#pragma once
// The question put to the user before an edited document goes (closing its
// last window, quitting): save it, drop the changes, or keep it open.
#include "appkit/Document.h"

namespace ns {

// Runs application-modal. "Save" is offered only to a document that can
// save; without it the first button, which Return presses, is "Cancel", so
// a hurried Return never throws the changes away. Command-D is "Don't Save".
NS_EXPORT UnsavedChangesChoice RunUnsavedChangesAlert(Document* document);

} // namespace ns
