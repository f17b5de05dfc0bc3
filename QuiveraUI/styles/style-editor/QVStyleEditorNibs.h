#pragma once
// The interface files of the style editor and its own panes, built in code
// and registered in the framework's bundle: "QVStyleEditor" (the view
// selector) and one per pane, named after the pane's class.
#include "foundation/runtime/Export.h"

// Registers them once; the editor does it before it loads any.
NS_EXPORT void QVRegisterStyleEditorNibs();
