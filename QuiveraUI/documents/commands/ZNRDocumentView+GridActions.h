#pragma once
// The grid commands on a document's view: switching the document's grid
// snapping and its display (each an undo step of its own name), and editing
// the selected page's grid region in the grid inspector.
#include "foundation/runtime/Export.h"
