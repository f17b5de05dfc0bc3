// The document's presentation settings: each change an undo step of the document.
#include "QuiveraEngine/documents/ZNRDocument.h"

#include "appkit/Color.h"

#include <algorithm>
#include <cmath>

using namespace ns;

const char* const ZNRPresentationUseTimerKey = "presentationUseTimer";
const char* const ZNRPresentationSecondsPerPageKey = "presentationSecondsPerPage";
const char* const ZNRPresentationRunInLoopKey = "presentationRunInLoop";
const char* const ZNRPresentationBackgroundColorKey = "presentationBackgroundColor";
const char* const ZNRPresentationStartPageKey = "presentationStartPage";

// The setters here share one pattern. An unchanged value returns early, so it adds no empty undo
// step. The old value is captured before the assignment, and the undo action calls the setter
// again, which records the inverse for redo.
void ZNRDocument::setPresentationUseTimer(bool flag) {
    if (flag == presentationUseTimer_) return;
    recordUndo([this, old = presentationUseTimer_] { setPresentationUseTimer(old); });
    presentationUseTimer_ = flag;
}

void ZNRDocument::setPresentationSecondsPerPage(float seconds) {
    // Whole seconds, never negative; text that was no number keeps the old value.
    if (!std::isfinite(seconds)) return;
    // Rounding comes before the comparison: 7.9 becomes 7 and, if 7 is already stored, nothing is
    // recorded. A value of -3 becomes 0.
    seconds = std::max(0.0f, std::trunc(seconds));
    if (seconds == presentationSecondsPerPage_) return;
    recordUndo([this, old = presentationSecondsPerPage_] { setPresentationSecondsPerPage(old); });
    presentationSecondsPerPage_ = seconds;
}

void ZNRDocument::setPresentationRunInLoop(bool flag) {
    if (flag == presentationRunInLoop_) return;
    recordUndo([this, old = presentationRunInLoop_] { setPresentationRunInLoop(old); });
    presentationRunInLoop_ = flag;
}

Color* ZNRDocument::presentationBackgroundColor() const { return presentationBackgroundColor_.get(); }

void ZNRDocument::setPresentationBackgroundColor(Color* color) {
    // Colours are compared by object, so an equal colour in another object counts as a change.
    // Null is ignored and keeps the present colour.
    if (!color || color == presentationBackgroundColor_.get()) return;
    recordUndo([this, old = presentationBackgroundColor_] { setPresentationBackgroundColor(old.get()); });
    presentationBackgroundColor_ = color;
}

void ZNRDocument::setPresentationStartPage(int page) {
    if (page == presentationStartPage_) return;
    recordUndo([this, old = presentationStartPage_] { setPresentationStartPage(old); });
    presentationStartPage_ = page;
}
