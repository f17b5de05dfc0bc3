#pragma once
// "Zoom In" and "Zoom Out" about the pointer on the page editor view and the
// document view, through the tool box's zoom tool without selecting it, with
// their menu validation at the window controller's limits.
#include "foundation/runtime/Export.h"
