#pragma once
// The paging keys on a document's view: Page Up and Page Down select the
// previous and next page, Home and End the first and last, as the page
// commands do (named for undo, beeping at the ends).
#include "foundation/runtime/Export.h"
