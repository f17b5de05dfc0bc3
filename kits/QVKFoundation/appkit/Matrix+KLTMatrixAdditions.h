#pragma once
// Matrices: cells found by what they stand for or by title, and cells
// ordered by the display order of the objects they stand for.
#include "appkit/Cell.h"
#include "appkit/Color.h"
#include "appkit/Matrix.h"

#include <string>

// The first cell, row by row, whose represented object is equal to `object`;
// nil when none is. Also "cellWithRepresentedObject:".
NS_EXPORT ns::Cell* KLTCellWithRepresentedObject(const ns::Matrix* matrix, ns::Object* object);
// The first cell titled `title`, or nil. Also "cellWithTitle:".
NS_EXPORT ns::Cell* KLTCellWithTitle(const ns::Matrix* matrix, const std::string& title);
// Selects the cell of the object; NO, changing nothing, when no cell has it.
// Also "selectCellWithRepresentedObject:".
NS_EXPORT bool KLTSelectCellWithRepresentedObject(ns::Matrix* matrix, ns::Object* object);

// Orders two cells by the "displayOrder" of their represented objects
// (objects or classes), lowest first; an object without one counts as 0.
// Also answered by cells as "compareRepresentedObjectDisplayOrder:".
NS_EXPORT ns::ComparisonResult KLTCompareRepresentedObjectDisplayOrder(const ns::Cell* cell, const ns::Cell* other);
