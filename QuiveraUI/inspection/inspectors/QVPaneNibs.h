#pragma once
// Nibs of the framework's own panes (the empty inspector, the formatter
// editors without code), built in code: a window whose content view holds
// one view with a line of text, the owner's `window` outlet connected.
#include "appkit/Button.h"
#include "appkit/Nib.h"
#include "appkit/TextField.h"
#include "appkit/Window.h"

#include <string>

namespace ns {
class Cell;
class Matrix;
} // namespace ns

// Registers `builder` under `name` in the bundle of `cls`, once.
NS_EXPORT void QVRegisterPaneNib(const std::string& name, ns::Class* cls, ns::Nib::Builder builder);
// A pane's fixed text at `frame`: not editable, selectable or bordered.
NS_EXPORT ns::Ref<ns::TextField> QVMakePaneLabel(ns::Rect frame, const std::string& text,
                                                 ns::TextAlignment alignment = ns::TextAlignment::Right);
// A check box titled `title` at `frame`.
NS_EXPORT ns::Ref<ns::Button> QVMakePaneSwitch(ns::Rect frame, const std::string& title);
// A rounded push button titled `title` at `frame`.
NS_EXPORT ns::Ref<ns::Button> QVMakePanePushButton(ns::Rect frame, const std::string& title);
// Makes a freshly made `matrix` a grid of `rows` x `columns` radio cells
// like `prototype`, each `cellSize` and `spacing` apart, sized to them.
NS_EXPORT void QVSetUpRadioMatrix(ns::Matrix* matrix, ns::Cell* prototype, ns::Size cellSize, ns::Size spacing,
                                  long rows, long columns, bool allowsEmptySelection);
// An off-screen window whose content view holds one view of `size` showing `text`.
NS_EXPORT ns::Ref<ns::Window> QVMakeTextPaneWindow(ns::Size size, const std::string& text);

// An off-screen window of the size of `pane`, holding it: the one top-level
// object of a pane's nib.
NS_EXPORT ns::Ref<ns::Window> QVMakePaneWindow(ns::View* pane);
// How every pane's nib ends: `pane` in its window, connected to the owner by `setWindow`.
template <class Owner>
void QVFinishPaneNib(ns::NibBuilder& nib, ns::View* pane, void (Owner::*setWindow)(ns::Window*)) {
    nib.outlet(setWindow, nib.add(QVMakePaneWindow(pane)));
}

template <class Owner>
void QVBuildTextPaneNib(ns::NibBuilder& nib, ns::Size size, const std::string& text) {
    ns::Window* window = nib.add(QVMakeTextPaneWindow(size, text));
    nib.outlet(&Owner::setWindow, window);
}
