/*
 * Builds the tools' context menus from short entry tables and finds the window controller that
 * shows a view. The lookups go from the view to its document and from there to the controller, and
 * a nil view or a view without a document gives nil.
 */
#include "QuiveraUI/tools/QVToolContextMenu.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/documents/page-editor/QVPageWindowController.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/MenuItem.h"

using namespace ns;

Ref<Menu> QVToolContextMenu(const char* title, std::initializer_list<QVToolMenuEntry> entries, bool autoenables) {
    Ref<Menu> menu = Menu::menuWithTitle(title);
    menu->setAutoenablesItems(autoenables);
    for (const QVToolMenuEntry& entry : entries) {
        // An empty entry `{}` has no title and so becomes a separator; its action and tag are not
        // read.
        if (!entry.title) {
            menu->addItem(MenuItem::separatorItem().get());
            continue;
        }
        MenuItem* item = menu->addItemWithTitle(QVLocalizedString(entry.title, "Tools"), SEL(entry.action), "");
        item->setTarget(nullptr);
        item->setTag(entry.tag);
    }
    return menu;
}

QVPageWindowController* QVWindowControllerForPageView(ZNRPageView* view) {
    ZNRDocument* document = view ? view->document() : nullptr;
    return document ? QVPageWindowController::of(document->windowControllerForPageView(view)) : nullptr;
}

QVPageWindowController* QVWindowControllerForDocumentView(View* documentView) {
    // The cast lets callers pass any view: one that is not a document view gives nil.
    auto* view = dynamicCast<ZNRDocumentView>(documentView);
    ZNRDocument* document = view ? view->document() : nullptr;
    return document ? QVPageWindowController::of(document->windowControllerForDocumentView(view)) : nullptr;
}
