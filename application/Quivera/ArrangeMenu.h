#pragma once
// The Arrange menu of the menu bar: the page commands that the selected page
// view performs (grouping, stacking, alignment, sizing, rotation, layers).
namespace ns {
class Menu;
}

void QuiveraAddArrangeMenu(ns::Menu* bar);
