// The rulers: both always belong to the scroll view; the commands choose
// which of them shows.
#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/window/QVDocumentScrollView.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/MenuItem.h"
#include "foundation/runloop/Notification.h"

using namespace ns;

// Needs the scroll view to exist. Both rulers take the unit whichever of them shows, so they agree
// when the other is turned on.
void ZNRDocumentWindowController::setRulersMeasurementUnits(const std::string& unitName) {
    // A unit the rulers cannot mark keeps the one they show.
    if (!scrollView_ || RulerView::pointsPerUnit(unitName) == 0) return;
    if (RulerView* ruler = scrollView_->horizontalRulerView()) ruler->setMeasurementUnits(unitName);
    if (RulerView* ruler = scrollView_->verticalRulerView()) ruler->setMeasurementUnits(unitName);
}

void ZNRDocumentWindowController::documentDidSetMeasurementUnits(Notification*) {
    if (ZNRDocument* doc = znrDocument()) setRulersMeasurementUnits(doc->measurementUnitName());
}

// With the rulers hidden, only the one asked for is shown. If the other is off, hiding this one
// hides the rulers altogether. If the other is on, this one is simply switched.
void ZNRDocumentWindowController::setRulerVisibility(bool vertical) {
    ScrollView* sv = scrollView_.get();
    if (!sv) return;
    bool mine = vertical ? sv->hasVerticalRuler() : sv->hasHorizontalRuler();
    bool other = vertical ? sv->hasHorizontalRuler() : sv->hasVerticalRuler();
    if (!sv->rulersVisible()) {
        // Both flags are set, since they may still hold what was shown before the rulers were
        // hidden.
        sv->setHasHorizontalRuler(!vertical);
        sv->setHasVerticalRuler(vertical);
        sv->setRulersVisible(true);
    } else if (!other) {
        // The ruler's own flag stays on here, so that flag alone does not tell whether the ruler
        // can be seen.
        sv->setRulersVisible(false);
    } else if (vertical) {
        sv->setHasVerticalRuler(!mine);
        // A ruler just turned on takes the unit of the one already showing.
        if (!mine)
            sv->verticalRulerView()->setMeasurementUnits(sv->horizontalRulerView()->measurementUnits());
    } else {
        sv->setHasHorizontalRuler(!mine);
        if (!mine)
            sv->horizontalRulerView()->setMeasurementUnits(sv->verticalRulerView()->measurementUnits());
    }
}

void ZNRDocumentWindowController::toggleVerticalRuler(Object*) {
    setRulerVisibility(true);
}

void ZNRDocumentWindowController::toggleHorizontalRuler(Object*) {
    setRulerVisibility(false);
}

namespace {

std::string rulerMenuTitle(const char* key) {
    return QVLocalizedString(key, "CoreClassMenuTitles", key);
}

} // namespace

// The title follows what is visible: "Hide" needs both rulersVisible and the ruler's own flag. The
// command itself stays enabled, even without a scroll view.
bool ZNRDocumentWindowController::validateToggleHorizontalRuler(MenuItem* item) {
    bool shown = scrollView_ && scrollView_->rulersVisible() && scrollView_->hasHorizontalRuler();
    item->setTitle(rulerMenuTitle(shown ? "Hide Horizontal Ruler" : "Show Horizontal Ruler"));
    return true;
}

bool ZNRDocumentWindowController::validateToggleVerticalRuler(MenuItem* item) {
    bool shown = scrollView_ && scrollView_->rulersVisible() && scrollView_->hasVerticalRuler();
    item->setTitle(rulerMenuTitle(shown ? "Hide Vertical Ruler" : "Show Vertical Ruler"));
    return true;
}
