/*
 * Passes rotation commands from the page editor view to the rotation tool, which does the turning.
 * Each command that turns or resets looks the tool up afresh, does nothing without it, and reports
 * the tool as used once the work is done. The panel command instead sets up the rotation panel and
 * runs it for the view. The category binds all of them to selectors on ZNRPageEditorView.
 */
#include "QuiveraUI/tools/ZNRPageEditorView+RotationTool.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/tools/QVRotationTool.h"
#include "QuiveraUI/tools/QVRotationToolPanel.h"
#include "QuiveraUI/tools/QVToolBox.h"

#include "foundation/runtime/Category.h"

using namespace ns;

namespace {

// Null unless the tool found under that name is a QVRotationTool, so every caller tests the
// result.
QVRotationTool* rotationTool() {
    return dynamicCast<QVRotationTool>(QVToolBox::toolBox()->toolNamed("Rotate"));
}

// Asks by selector, so any sender that answers "tag" will do. A null sender or one without a tag
// counts as 0.
long tagOf(Object* sender) {
    return sender && sender->respondsToSelector(SEL("tag")) ? fromObject<long>(sender->performSelector(SEL("tag")).get())
                                                           : 0;
}

void rotateUsingRotationTool(ZNRPageEditorView* view, Object* sender) {
    QVRotationTool* tool = rotationTool();
    if (!tool) return;
    // The tag holds whole degrees with the opposite sign: a sender tagged 90 turns the selection
    // by -90.
    tool->rotateSelectionByDegreesInPageView(-float(tagOf(sender)), view);
    tool->toolWasUsed();
}

// Drops the sender, so the selector with a colon and the one without run the same function.
void rotateSelectionUsingRotationToolAction(ZNRPageEditorView* view, Object*) {
    ZNRPageEditorViewRotateSelectionUsingRotationTool(view);
}

void resetRotationAngleUsingRotationTool(ZNRPageEditorView* view, Object*) {
    QVRotationTool* tool = rotationTool();
    if (!tool) return;
    tool->resetRotationAngleInPageView(view);
    tool->toolWasUsed();
}

void resetRotationAxisUsingRotationTool(ZNRPageEditorView* view, Object*) {
    QVRotationTool* tool = rotationTool();
    if (!tool) return;
    tool->resetRotationAxisInPageView(view);
    tool->toolWasUsed();
}

} // namespace

void ZNRPageEditorViewSetSelectionRotation(ZNRPageEditorView* view, float degrees) {
    QVRotationTool* tool = rotationTool();
    if (!view || !tool) return;
    tool->rotateSelectionByDegreesInPageView(degrees, view);
    tool->toolWasUsed();
    // Told last, after the turn has been made, and with the angle as given; the tag-driven command
    // above doesn't make this call.
    view->didRotateSelectionByDegrees(degrees);
}

void ZNRPageEditorViewRotateSelectionUsingRotationTool(ZNRPageEditorView* view) {
    Ref<QVRotationToolPanel> panel = QVRotationToolPanel::rotationPanel();
    if (!panel) return;
    // The limits, one full turn either way, are set before the panel runs, since the modal call
    // comes last.
    panel->setMinRotationAngleMaxRotationAngle(-360, 360);
    panel->runModalWithPageView(view);
}

NS_DEFINE_CATEGORY(ZNRRegisterPageEditorViewRotationTool) {
    Category<ZNRPageEditorView>()
        .method("rotateUsingRotationTool:", &rotateUsingRotationTool)
        .method("rotateSelectionUsingRotationTool:", &rotateSelectionUsingRotationToolAction)
        .method("rotateSelectionUsingRotationTool", &ZNRPageEditorViewRotateSelectionUsingRotationTool)
        .method("setSelectionRotation:", &ZNRPageEditorViewSetSelectionRotation)
        .method("resetRotationAngleUsingRotationTool:", &resetRotationAngleUsingRotationTool)
        .method("resetRotationAxisUsingRotationTool:", &resetRotationAxisUsingRotationTool);
}
