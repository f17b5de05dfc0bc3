#pragma once
// Clicks and context menus on a document's view outside every page: they go
// to the tool box as the document view's own; the view adds no menu of its own.
#include "foundation/runtime/Export.h"
