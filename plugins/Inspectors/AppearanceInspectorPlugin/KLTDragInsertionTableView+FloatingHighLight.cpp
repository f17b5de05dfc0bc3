#include "KLTDragInsertionTableView+FloatingHighLight.h"

#include "QuiveraUI/styles/controls/KLTFloatingHighlightWindow.h"
#include "appkit/Window.h"
#include "foundation/runtime/Category.h"

ns::Rect KLTFloatingHighlightRectOfRow(const KLTDragInsertionTableView* table, int row) {
    ns::Rect rect = table->rectOfRow(row);
    ns::Rect visible = table->visibleRect();
    if (visible.origin.x > rect.origin.x) {
        rect.size.width -= visible.origin.x - rect.origin.x;
        rect.origin.x = visible.origin.x;
    }
    float visibleRight = visible.origin.x + visible.size.width;
    if (rect.origin.x + rect.size.width > visibleRight) rect.size.width = visibleRight - rect.origin.x;
    return rect;
}

void KLTSetFloatingHighlightRow(KLTDragInsertionTableView* table, int row) {
    if (row == KLTNoFloatingHighlightRow) {
        KLTFloatingHighlightWindow::sharedFloatingHighlightWindow()->close();
        return;
    }
    ns::Window* window = table->window();
    if (!window) return;
    ns::Rect rect = table->convertRectToView(KLTFloatingHighlightRectOfRow(table, row), nullptr);
    rect.origin = window->convertBaseToScreen(rect.origin);
    KLTFloatingHighlightWindow::sharedFloatingHighlightWindow()->setHighlightAroundRect(rect);
}

NS_DEFINE_CATEGORY(KLTRegisterFloatingHighLight) {
    ns::Category<KLTDragInsertionTableView>().method("setFloatingHighlightRow:", &KLTSetFloatingHighlightRow);
}
