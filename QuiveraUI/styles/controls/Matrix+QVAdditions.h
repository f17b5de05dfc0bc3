#pragma once
// Finding, selecting and sorting a matrix's cells by what they represent.
#include "appkit/Color.h"
#include "appkit/Matrix.h"

// Scans from the last cell to the first: the cell nearest the end whose
// represented object is set and equal to `object`; nil when none (a cell
// without a represented object never matches, not even nil).
NS_EXPORT ns::Cell* QVMatrixCellWithEquivalentRepresentedObject(const ns::Matrix* matrix, ns::Object* object);
// Selects that cell; NO, leaving the selection alone, when there is none.
NS_EXPORT bool QVMatrixSelectCellWithEquivalentRepresentedObject(ns::Matrix* matrix, ns::Object* object);
// Sorts the cells with a comparison the cells answer and lays them back row
// by row; the selected cell stays selected wherever it moved. A null
// selector changes nothing.
NS_EXPORT void QVMatrixSortCellsUsingSelector(ns::Matrix* matrix, ns::SEL comparison);
