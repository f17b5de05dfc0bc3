#pragma once
// The Format and Text menus of the menu bar: font traits and sizes, the font
// and colour panels, what a colour pick changes, and the text commands
// (alignment, position in shapes, kerning, ligatures, underline,
// strikethrough, baseline, writing direction) that the selected page view
// or the field editor performs.
namespace ns {
class Menu;
}

void QuiveraAddFormatMenus(ns::Menu* bar);
