// Movement during a tracking loop, the Shift constraint, Escape and the
// control-point preference.
#include "QuiveraUI/tools/QVTool.h"
#include "QuiveraUI/Support/QVToolEventMasks.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "QVKBasicApplication/KLTGeometry.h"
#include "QVKFoundation/Object+KLTObjectAdditions.h"
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QVKPreferences/KLTPreference.h"
#include "QVKPreferences/KLTPreferenceManager.h"

#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"

using namespace ns;

namespace {

// One value shared by all tools, refreshed by getPreferenceShowControlPointsDuringEditing alone,
// so reading it costs no preference lookup.
bool showControlPointsPreference = false;

Size difference(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}

} // namespace

// Reads the preference once and then listens for its notification; without the first read the
// value would stay false until the user changed the setting.
void QVTool::initializeClass() {
    auto* meta = metaclassCast<QVTool>(classObject());
    meta->getPreferenceShowControlPointsDuringEditing();
    NotificationCenter::defaultCenter()->addObserver(
        classObject(), "preferenceShowControlPointsDuringEditingDidChange", nullptr,
        [meta](Notification* notification) {
            meta->preferenceShowControlPointsDuringEditingDidChange(notification);
        });
}

bool QVTool::Meta::showControlPointsDuringEditing() const {
    return showControlPointsPreference;
}

void QVTool::Meta::getPreferenceShowControlPointsDuringEditing() const {
    // A preference that is not registered counts as off.
    KLTPreference* preference =
        KLTPreferenceManager::sharedPreferenceManager()->preferenceNamed("showControlPointsDuringEditing");
    showControlPointsPreference = preference && preference->BOOLValue();
}

void QVTool::Meta::preferenceShowControlPointsDuringEditingDidChange(Notification*) const {
    getPreferenceShowControlPointsDuringEditing();
}

bool QVTool::showControlPointsDuringEditing() const {
    return metaclassCast<QVTool>(isa())->showControlPointsDuringEditing();
}

// Takes the raw pointer location, with no grid; zero while there is no current record.
Size QVTool::pageViewMovementIgnoringGridFrom(Point from) {
    return currentEventInfo_ ? difference(currentEventInfo_->locationInPageView(), from) : Size{};
}

Size QVTool::pageViewMovement() {
    return initialEventInfo_ ? pageViewMovementFrom(initialEventInfo_->locationInPageView()) : Size{};
}

Size QVTool::pageViewMovementOnCurrentEvent() {
    KLTDeprecatedMethod(this, SEL("pageViewMovementOnCurrentEvent"), "Why do you need this method");
    return previousEventInfo_ ? pageViewMovementFrom(previousEventInfo_->locationInPageView()) : Size{};
}

// Measured in window coordinates, so a page that scrolls between the two events adds nothing to
// the movement.
Size QVTool::windowMovementOnCurrentEvent() {
    KLTDeprecatedMethod(this, SEL("windowMovementOnCurrentEvent"), "Why do you need this method");
    if (!currentEventInfo_ || !previousEventInfo_) return {};
    return difference(currentEventInfo_->locationInWindow(), previousEventInfo_->locationInWindow());
}

// The grid is applied to the pointer's location, and the movement is taken afterwards. From {100,
// 100} with the pointer at {123, 100}, a grid that answers {120, 100} gives a movement of {20, 0}.
// Without a page view or a grid manager the result is the raw {23, 0}.
Size QVTool::pageViewMovementFromInvertGridManagerEnabled(Point from, bool invert) {
    if (!currentEventInfo_) return {};
    Point location = currentEventInfo_->locationInPageView();
    if (ZNRGridManager* grid = pageView_ ? pageView_->currentGridManager() : nullptr)
        location = grid->gridPoint(location, from, invert);
    return difference(location, from);
}

// The flags must equal the constraint's mask exactly: when a further modifier from
// QVToolAllModifierFlags is held as well, the point stays free.
Point QVTool::constrainPointRelativeToPoint(Point point, Point reference) const {
    if ((currentEventModifierFlags() & QVToolAllModifierFlags) != QVToolConstrainDirectionEventMask())
        return point;
    return KLTConstrainPointRelativeToPoint(point, reference);
}

// Each call steps out by one level. With B inside A and B being edited, the first call makes A the
// key graphic and selects B, the second selects A and makes A's container the key graphic. Once no
// container is left, the next call clears the selection.
void QVTool::cancelOperationInPageView(Object*, ZNRPageView* view) {
    if (!view) return;
    // The page itself is being edited when there is no key graphic; a group
    // being edited is left even when it lies on the page itself.
    ZNRGraphic* key = view->keyGraphic();
    if (!key) {
        deselectAllGraphicsInPageView(view);
        return;
    }
    // Leave the container being edited, keeping it selected.
    Ref<ZNRGraphic> left(key);
    view->setKeyGraphic(key->containingGraphic());
    view->setSelectedGraphic(left.get());
    if (UndoManager* undo = view->undoManager())
        KLTSetActionNameWithFormat(undo, QVLocalizedString("select %@", "Tools"),
                                   left->localizedNameForUndo());
}
