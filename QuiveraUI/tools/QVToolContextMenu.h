#pragma once
// The context menus of the view and transform tools: built anew on every
// request, their items sent to the first responder and titled from the
// framework's "Tools" table, so that any responder on the chain that knows
// the command takes it.
#include "appkit/Menu.h"

#include <initializer_list>

class QVPageWindowController;
class ZNRPageView;
namespace ns {
class View;
}

// One item: no title makes a separator; the tag goes to the item.
struct QVToolMenuEntry {
    const char* title = nullptr;
    const char* action = nullptr;
    long tag = 0;
};

// `autoenables` NO leaves every item enabled until the caller says otherwise.
NS_EXPORT ns::Ref<ns::Menu> QVToolContextMenu(const char* title, std::initializer_list<QVToolMenuEntry> entries,
                                              bool autoenables);

// The document window controller showing `view` (a page view or the
// document view), asked of the view's document; nil when there is none.
NS_EXPORT QVPageWindowController* QVWindowControllerForPageView(ZNRPageView* view);
NS_EXPORT QVPageWindowController* QVWindowControllerForDocumentView(ns::View* documentView);
