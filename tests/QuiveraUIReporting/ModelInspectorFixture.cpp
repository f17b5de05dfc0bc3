/*
 * Drives the database model inspector as a user would and tells which undo step a click or press
 * left. Entity clicks and button presses share one path: it clears the document's undo manager,
 * sends the control's action, runs the loop until idle and reads the name of the step. Selecting a
 * group sends the list's action without that bookkeeping, and a token drag runs a whole drag
 * session with scripted moves. Lookups that fail report a test failure and return nothing, so a
 * caller must be ready for null or an empty result.
 */
#include "ModelInspectorFixture.h"

#include "QVKDataModeling/KLTModel.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/Browser.h"
#include "appkit/Button.h"
#include "appkit/DragSession.h"
#include "appkit/Image.h"
#include "appkit/Matrix.h"
#include "appkit/Pasteboard.h"
#include "appkit/TabViewItem.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/text/String.h"

using namespace ns;

ModelInspectorFixture::ModelInspectorFixture() : InspectorPaneFixture({QUIVERA_INSPECTORS_PLUGIN}) {
    // Only the fixture's model describes entities: other tests register models with the same entity names.
    for (const Ref<KLTModel>& model : KLTModel::models()) KLTModel::removeModel(model.get());
    document->setDocumentDescription("Rentals report");
    inspector = dynamicCast<QVDatabaseModelInspector>(attach("Rentals Model Inspector"));
    // Reported without stopping, since a fatal assertion cannot be used in a constructor.
    if (!inspector) ADD_FAILURE() << "the fixture's model inspector is not offered";
    // On screen, so that drags find its views.
    if (Window* panel = manager->inspectorPanel()->actualWindow()) panel->makeKeyAndOrderFront(nullptr);
}

ModelInspectorFixture::~ModelInspectorFixture() {
    // Drops any callback still installed, since it may refer to locals of a test that has ended.
    harness.duringDrags(nullptr);
}

std::optional<std::string> ModelInspectorFixture::clickEntity(long column, const std::string& title) {
    Browser* browser = inspector->entityBrowser();
    Matrix* matrix = browser->matrixInColumn(column);
    long row = -1;
    for (long i = 0; matrix && i < matrix->numberOfRows(); ++i)
        if (matrix->cellAtRow(i, 0)->stringValue() == title) row = i;
    if (row < 0) {
        std::string seen;
        for (long c = 0; c <= browser->lastColumn(); ++c) {
            Matrix* m = browser->matrixInColumn(c);
            seen += "[" + std::to_string(c) + ":";
            for (long i = 0; m && i < m->numberOfRows(); ++i) seen += " " + m->cellAtRow(i, 0)->stringValue() + (m->selectedRow() == i ? "*" : "");
            seen += "]";
        }
        ADD_FAILURE() << "no row " << title << " in column " << column << " " << seen;
        return std::nullopt;
    }
    return act([&] {
        browser->selectRowInColumn(row, column);
        // Selecting by program sends no action, so it is sent here with the browser as sender; the
        // inspector would otherwise not hear of the click.
        harness.app()->sendAction(browser->action(), browser->target(), browser);
    });
}

std::optional<std::string> ModelInspectorFixture::act(const std::function<void()>& edit) {
    UndoManager* undo = document->undoManager();
    // Emptied first, so that anything undoable afterwards was recorded by this edit.
    undo->removeAllActions();
    // As in the program: a change opens the turn's undo group, which closes
    // when the turn ends, and the shown panel then reverts the inspector.
    undo->setGroupsByEvent(true);
    edit();
    // The loop has to run idle while grouping by event is still on, or the group opened by the
    // edit would not be closed before its name is read.
    harness.runUntilIdle();
    undo->setGroupsByEvent(false);
    // Nothing means no step at all; a step without a name gives an empty string.
    if (!undo->canUndo()) return std::nullopt;
    return undo->undoActionName();
}

std::vector<std::string> ModelInspectorFixture::groupRows() const {
    std::vector<std::string> rows;
    Matrix* matrix = inspector->reportGroupBrowser()->matrixInColumn(0);
    for (long i = 0; matrix && i < matrix->numberOfRows(); ++i) rows.push_back(matrix->cellAtRow(i, 0)->stringValue());
    return rows;
}

// Rows are matched by the group object in their dictionary, not by title, so groups shown under
// the same name stay apart.
void ModelInspectorFixture::selectGroup(ZNRBaseReportGroup* group) {
    Browser* list = inspector->reportGroupBrowser();
    Matrix* matrix = list->matrixInColumn(0);
    for (long i = 0; matrix && i < matrix->numberOfRows(); ++i)
        if (auto* row = dynamicCast<Dictionary>(matrix->cellAtRow(i, 0)->representedObject());
            row && row->objectForKey("ReportGroup") == group) {
            list->selectRowInColumn(i, 0);
            harness.app()->sendAction(list->action(), list->target(), list);
            return;
        }
    ADD_FAILURE() << "no row for the group";
}

std::optional<std::string> ModelInspectorFixture::press(const std::string& key) {
    auto* button = outlet<Button>(inspector, key);
    if (!button) {
        ADD_FAILURE() << key << " is no button";
        return std::nullopt;
    }
    return act([&] { harness.app()->sendAction(button->action(), button->target(), button); });
}

// Reads without clearing: a test that asks about one edit empties the group's undo manager
// beforehand.
std::optional<std::string> ModelInspectorFixture::lastGroupStep(ZNRBaseReportGroup* group) {
    UndoManager* undo = group->undoManager();
    if (!undo->canUndo()) return std::nullopt;
    return undo->undoActionName();
}

QVReportGroupEditor* ModelInspectorFixture::showEditor(const std::string& name) {
    for (const Ref<QVReportGroupEditor>& editor : inspector->editors())
        if (editor->reportGroupEditorName() == name) {
            inspector->tabViewer()->selectTabViewItemWithIdentifier(String::with(name).get());
            return editor.get();
        }
    ADD_FAILURE() << "no editor " << name;
    return nullptr;
}

DragOperation ModelInspectorFixture::dragToken(ZNRMergeToken* token, View* view, const std::vector<Point>& points) {
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
    pasteboard->declareTypes({}, nullptr);
    token->writeToPasteboard(pasteboard);
    Window* window = view->window();
    DragOperation done = DragOperationNone;
    // Installed before the session runs, because the moves and the drop happen inside the run. The
    // view's points are turned into window coordinates for each move.
    harness.duringDrags([&](DragSession* session) {
        for (Point point : points) session->moveTo(window, view->convertPointToView(point, nullptr));
        done = session->drop();
    });
    // The drag starts in a window of its own, as from the token palette.
    Ref<Window> palette = harness.showWindow(Rect{{1400, 20}, {60, 60}});
    DragSession::run(make<Image>(Size{8, 8}).get(), palette.get(), {10, 10}, nullptr, pasteboard, nullptr, true);
    // The callback captures locals of this function by reference, so it must be gone before the
    // return.
    harness.duringDrags(nullptr);
    palette->close();
    return done;
}

ZNRBaseReportGroup* ModelInspectorFixture::makeMaster() {
    clickEntity(0, "Customer");
    return ZNRDocumentMasterReportGroup(document.get());
}
