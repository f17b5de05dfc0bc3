#pragma once
// One font for the data cells of every column of a table.
#include "appkit/Font.h"
#include "appkit/TableView.h"

// From the last column to the first.
NS_EXPORT void QVTableViewSetDataCellsFont(ns::TableView* table, ns::Font* font);
// The system font of the system size for that control size.
NS_EXPORT void QVTableViewSetDataCellsFontSize(ns::TableView* table, ns::ControlSize size);
