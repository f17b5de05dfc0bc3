#pragma once
// The grid manager of a page, made on first use over the page's grid layer
// and kept with the page: it follows the document's grid switch, the page's
// undo manager and its margins, and puts the graphics of the page's user
// layers onto a region's grid when a region asks to.
#include "QuiveraEngine/graphics/ZNRGridManager.h"

class ZNRPage;

NS_EXPORT ZNRGridManager* ZNRPageCurrentGridManager(ZNRPage* page);
// Enters `currentGridManager` in the page's method table.
