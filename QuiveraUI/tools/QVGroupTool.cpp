/*
 * Handles presses on a group and its context menu. A press that is not a double-click, or that
 * lacks an event, graphic or view, goes to QVGraphicTool unchanged. A double-click changes the key
 * graphic, names the undo step and then sends the press back through the page view.
 */
#include "QuiveraUI/tools/QVGroupTool.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/views/ZNRPageView.h"

#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"

#include "appkit/MenuItem.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVGroupTool)

using namespace ns;

void QVGroupTool::describeClass(ClassBuilder<QVGroupTool>&) {}

void QVGroupTool::mouseDownGraphicInPageView(Event* event, ZNRGraphic* graphic, ZNRPageView* view) {
    if (!event || !view || !graphic || event->clickCount() != 2) {
        QVGraphicTool::mouseDownGraphicInPageView(event, graphic, view);
        return;
    }
    view->setKeyGraphic(graphic);
    if (UndoManager* undo = view->undoManager())
        KLTSetActionNameWithFormat(undo, QVLocalizedString("GroupTool enter group", "Tools"),
                                   graphic->localizedNameForUndo());
    // The same press once more, now inside the group.
    Ref<Event> single = Event::mouseEvent(EventType::LeftMouseDown, event->locationInWindow(), event->modifierFlags(),
                                          event->window(), 1, event->timestamp());
    // The click count of 1 matters: sent with 2, the press would meet the double-click branch
    // again if it landed on a nested group. The key graphic must be set by now.
    view->mouseDown(single.get());
}

Ref<Menu> QVGroupTool::menuForEventInPageView(Event* event, ZNRPageView* view) {
    auto* editor = dynamicCast<ZNRPageEditorView>(view);
    Ref<Menu> menu = editor ? editor->defaultMenuForEvent(event) : nullptr;
    // A view that is no page editor has no menu here.
    if (!menu) return nullptr;
    menu->addItem(MenuItem::separatorItem().get());
    menu->addItemWithTitle(QVLocalizedString("Ungroup", "Tools"), SEL("ungroup:"), "");
    return menu;
}
