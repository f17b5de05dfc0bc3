// The key commands a graphic's tool answers for each selected graphic:
// nudges by grid cells, restacking and deletion, each one named undo step;
// the page view's own scrolling, tabbing, pasteboard and Escape; and the
// commands it takes so that the page view does not perform them.
#include "QuiveraUI/tools/QVGraphicTool.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"

#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"

#include <string_view>
#include <utility>

using namespace ns;

namespace {

bool selectedLayerIsLocked(ZNRPageView* view) {
    ZNRLayer* layer = view ? view->selectedLayer() : nullptr;
    return !layer || layer->isLocked();
}

void nameStep(ZNRGraphic* graphic, const char* format) {
    if (UndoManager* undo = graphic->undoManager())
        KLTSetActionNameWithFormat(undo, QVLocalizedString(format, "Tools"), graphic->localizedNameForUndo());
}

// The page editor's own action for a command, with the page view as sender.
template <void (ZNRPageEditorView::*Action)(Object*)> void editorAction(QVGraphicTool*, ZNRGraphic*, ZNRPageView* view) {
    if (auto* editor = dynamicCast<ZNRPageEditorView>(view)) (editor->*Action)(editor);
}

void cancelOperation(QVGraphicTool* tool, ZNRGraphic*, ZNRPageView* view) {
    tool->cancelOperationInPageView(nullptr, view);
}

// Taken and ignored: without it the page view would move a text caret or
// extend a text selection that a graphic does not have.
void ignored(QVGraphicTool*, ZNRGraphic*, ZNRPageView*) {}

constexpr const char* ignoredCommands[] = {
    "moveUpAndModifySelection:inPageView:",
    "moveDownAndModifySelection:inPageView:",
    "moveBackwardAndModifySelection:inPageView:",
    "moveForwardAndModifySelection:inPageView:",
    "moveParagraphBackwardAndModifySelection:inPageView:",
    "moveParagraphForwardAndModifySelection:inPageView:",
    "moveToBeginningOfDocumentAndModifySelection:inPageView:",
    "moveToEndOfDocumentAndModifySelection:inPageView:",
    "moveToBeginningOfLineAndModifySelection:inPageView:",
    "moveToEndOfLineAndModifySelection:inPageView:",
    "moveWordForward:inPageView:",
    "moveWordBackward:inPageView:",
    "moveToBeginningOfLine:inPageView:",
    "moveToEndOfLine:inPageView:",
    "moveToBeginningOfParagraph:inPageView:",
    "moveToEndOfParagraph:inPageView:",
    "moveToEndOfDocument:inPageView:",
    "moveToBeginningOfDocument:inPageView:",
    "scrollToBeginningOfDocument:inPageView:",
    "scrollToEndOfDocument:inPageView:",
    "insertNewline:inPageView:",
    "insertTabIgnoringFieldEditor:inPageView:",
    "noop:inPageView:",
    "editTextAction:inPageView:",
};

// The name of the step after a command reached several graphics.
constexpr std::pair<std::string_view, const char*> multipleSelectionNames[] = {
    {"moveLeft:", "move graphics left"},         {"moveRight:", "move graphics right"},
    {"moveUp:", "move graphics up"},             {"moveDown:", "move graphics down"},
    {"moveForward:", "bring graphics forward"},  {"moveBackward:", "send graphics backward"},
    {"deleteBackward:", "delete graphics"},      {"deleteForward:", "delete graphics"},
};

} // namespace

void QVGraphicTool::registerKeyBindingMethods(ClassBuilder<QVGraphicTool>& b) {
    b.method("moveUp:inPageView:", &QVGraphicTool::moveUpInPageView)
        .method("moveDown:inPageView:", &QVGraphicTool::moveDownInPageView)
        .method("moveLeft:inPageView:", &QVGraphicTool::moveLeftInPageView)
        .method("moveRight:inPageView:", &QVGraphicTool::moveRightInPageView)
        .method("moveForward:inPageView:", &QVGraphicTool::moveForwardInPageView)
        .method("moveBackward:inPageView:", &QVGraphicTool::moveBackwardInPageView)
        .method("deleteBackward:inPageView:", &QVGraphicTool::deleteBackwardInPageView)
        .method("deleteForward:inPageView:", &QVGraphicTool::deleteBackwardInPageView)
        .method("scrollPageUp:inPageView:", &editorAction<&ZNRPageEditorView::scrollPageUp>)
        .method("scrollPageDown:inPageView:", &editorAction<&ZNRPageEditorView::scrollPageDown>)
        .method("insertTab:inPageView:", &editorAction<&ZNRPageEditorView::insertTab>)
        .method("insertBacktab:inPageView:", &editorAction<&ZNRPageEditorView::insertBacktab>)
        .method("cutAction:inPageView:", &editorAction<&ZNRPageEditorView::cutAction>)
        .method("copyAction:inPageView:", &editorAction<&ZNRPageEditorView::copyAction>)
        .method("pasteAction:inPageView:", &editorAction<&ZNRPageEditorView::pasteAction>)
        .method("cancelOperation:inPageView:", &cancelOperation)
        .method("setUndoActionNameForMultipleSelection:inPageView:",
                &QVGraphicTool::setUndoActionNameForMultipleSelection);
    for (const char* command : ignoredCommands)
        b.method(command, &ignored);
}

// The page's y grows upwards: Up moves a graphic up on the screen by one
// grid cell, to a greater y.
void QVGraphicTool::nudge(ZNRGraphic* graphic, ZNRPageView* view, Point cells, const char* format) {
    if (!graphic || selectedLayerIsLocked(view)) return;
    view->moveGraphicByGrid(graphic, cells);
    nameStep(graphic, format);
}

void QVGraphicTool::moveUpInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    nudge(graphic, view, {0, 1}, "move %@ up");
}

void QVGraphicTool::moveDownInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    nudge(graphic, view, {0, -1}, "move %@ down");
}

void QVGraphicTool::moveLeftInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    nudge(graphic, view, {-1, 0}, "move %@ left");
}

void QVGraphicTool::moveRightInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    nudge(graphic, view, {1, 0}, "move %@ right");
}

void QVGraphicTool::moveForwardInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    if (!graphic || selectedLayerIsLocked(view)) return;
    view->bringGraphicForward(graphic);
    nameStep(graphic, "bring %@ forward");
}

void QVGraphicTool::moveBackwardInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    if (!graphic || selectedLayerIsLocked(view)) return;
    view->sendGraphicBackward(graphic);
    nameStep(graphic, "send %@ backward");
}

void QVGraphicTool::deleteBackwardInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    if (!graphic || selectedLayerIsLocked(view)) return;
    // The graphic leaves its page: its undo manager is the one it had there.
    Ref<ZNRGraphic> keep(graphic);
    UndoManager* undo = graphic->undoManager();
    view->deleteGraphic(graphic);
    if (undo) KLTSetActionNameWithFormat(undo, QVLocalizedString("delete %@", "Tools"), graphic->localizedNameForUndo());
}

void QVGraphicTool::setUndoActionNameForMultipleSelection(SEL command, ZNRPageView* view) {
    UndoManager* undo = view ? view->undoManager() : nullptr;
    if (!undo) return;
    for (const auto& [name, undoName] : multipleSelectionNames)
        if (command.name() == name) {
            undo->setActionName(QVLocalizedString(undoName, "Tools"));
            return;
        }
}
