// The rubber band: a temporary rectangle dragged out from the press that
// selects the graphics it touches, updated on every move.
#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/tools/QVSelectionTool.h"
#include "QuiveraUI/tools/QVTemporaryRectangle.h"
#include "QuiveraUI/Support/QVToolEventMasks.h"

#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QuiveraEngine/graphics/ZNRControlPoint.h"
#include "QuiveraEngine/graphics/ZNRGeometry.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRDash.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/Color.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/values/Array.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

using namespace ns;

namespace {

// Changes of the modifier keys wake the loop as well as drags, though updateSelectionRectangle
// acts on mouse events alone.
constexpr unsigned rubberBandEvents = LeftMouseDraggedMask | FlagsChangedMask;

// The band's containing graphic is the key graphic, or the page itself at the top.
Point locationInBandContainer(QVEventLoopInfo* info, const QVTool* tool) {
    return tool->eventLoopLimitingGraphic() ? info->locationInLimitingGraphic() : info->locationInPageView();
}

Point bandOffset(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}

// Closed intervals: a band that only touches a graphic's edge meets it.
bool boxesMeet(Rect a, Rect b) {
    return MinX(a) <= MaxX(b) && MinX(b) <= MaxX(a) && MinY(a) <= MaxY(b) && MinY(b) <= MaxY(a);
}

// Turns a rectangle with negative width or height into the same area with positive ones: x 100 and
// width -30 become x 70 and width 30. boxesMeet relies on this, as it takes the minimum edges to
// be the smaller ones.
Rect standardized(Rect r) {
    return {{std::min(MinX(r), MaxX(r)), std::min(MinY(r), MaxY(r))}, {std::abs(Width(r)), std::abs(Height(r))}};
}

// Wants four corners in order round the shape, with each side exactly horizontal or vertical. The
// comparison has no tolerance, so a band turned by even a rounding error takes the slower polygon
// test, which gives the answer without this shortcut.
bool isUprightRectangle(const std::vector<Point>& polygon) {
    if (polygon.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        Point a = polygon[i], b = polygon[(i + 1) % 4];
        if (a.x != b.x && a.y != b.y) return false;
    }
    return true;
}

// The engine's test, with the cheap answers first: a graphic whose box
// misses the polygon's box is not hit, and an upright graphic under an
// upright band is hit exactly when their boxes meet.
bool polygonMeetsGraphic(const std::vector<Point>& polygon, Rect polygonBox, bool uprightPolygon,
                         const ZNRGraphic* graphic) {
    // Without rotation the graphic's bounds serve as its box; a turned graphic needs its frame,
    // since its corners can reach outside its bounds.
    if (graphic->rotation() == 0) {
        Rect box = standardized(graphic->bounds());
        if (!boxesMeet(box, polygonBox)) return false;
        if (uprightPolygon) return true;
    } else if (!boxesMeet(standardized(graphic->frame()), polygonBox)) {
        return false;
    }
    // Here either the graphic or the band is turned, so overlapping boxes prove nothing. The
    // corners of the graphic are brought into its container's coordinates, where the polygon
    // already lies, and the two outlines are compared.
    std::vector<Point> outline = znrRectCorners(graphic->bounds());
    for (auto& p : outline) p = graphic->convertPointToContainingGraphic(p);
    return znrPolygonsIntersect(polygon, outline);
}

} // namespace

ZNRGraphicList QVGraphicsHitByPolygon(ZNRPageView* view, const std::vector<Point>& polygon) {
    ZNRGraphicList hit;
    if (!view || !view->page()) return hit;
    // Inside a key graphic the search is left to that graphic, and the polygon must be in its
    // coordinates. At the top level the polygon is in page coordinates, and layers that can't be
    // selected are skipped whole.
    if (ZNRGraphic* key = view->keyGraphic()) {
        Ref<Array> graphics = key->graphicsHitByPolygon(polygon);
        for (std::size_t i = 0; i < graphics->count(); ++i)
            if (auto* graphic = dynamicCast<ZNRGraphic>(graphics->objectAtIndex(i))) hit.emplace_back(graphic);
        return hit;
    }
    const Rect polygonBox = znrBoundingRect(polygon);
    const bool upright = isUprightRectangle(polygon);
    for (const auto& layer : view->page()->layers()) {
        if (!layer->canSelectLayer()) continue;
        for (const auto& graphic : layer->graphics())
            if (graphic->isSelectable() && polygonMeetsGraphic(polygon, polygonBox, upright, graphic.get()))
                hit.push_back(graphic);
    }
    return hit;
}

const std::vector<Ref<ZNRGraphicStyle>>& QVSelectionTool::selectionGraphicStyles() {
    // Built on first use and kept for later bands: a translucent grey fill, then a solid white
    // line and a dashed black one, so the edge shows on both dark and light graphics.
    if (selectionGraphicStyles_.empty()) {
        selectionGraphicStyles_ = {
            ZNRGraphicFillStyle::fillStyleWithColor(Color::colorWithCalibratedWhite(2.0 / 3.0, 1.0 / 3.0).get()),
            ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(Color::whiteColor().get(), 0,
                                                             ZNRDash::dashWithName(ZNRDashName_SolidLine).get()),
            ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(Color::blackColor().get(), 0,
                                                             ZNRDash::dashWithName(ZNRDashName_3_3).get()),
        };
    }
    return selectionGraphicStyles_;
}

Ref<QVTemporaryRectangle> QVSelectionTool::selectionRectangle() {
    return QVTemporaryRectangle::rectangleWithStyles(selectionGraphicStyles());
}

bool QVSelectionTool::updateSelectionRectangle() {
    QVEventLoopInfo* initial = initialEventInfo();
    QVEventLoopInfo* current = currentEventInfo();
    // Returns false and leaves the band alone before it exists, for an event that isn't the
    // mouse's, and while the pointer is at the press point. A modifier key pressed without moving
    // therefore takes effect at the next move.
    if (!selectionGraphic_ || !initial || !current || !current->isMouseEventType()) return false;
    // The size comes from the root graphic's coordinates and the corner from the container's. The
    // band is upright on the page, so a drag measured in a turned container would give it the
    // wrong width and height.
    const Point drag = bandOffset(current->locationInRootGraphic(), initial->locationInRootGraphic());
    if (drag.x == 0 && drag.y == 0) return false;
    const Point anchor = locationInBandContainer(initial, this);
    Rect bounds;
    // With the press at (100, 100) and the pointer at (130, 120), the opposite corner is (70, 80)
    // and the size 60 by 40, twice the drag of 30 by 20.
    if (holds(current->modifierFlags(), AlternateKeyMask)) {
        // Centred on the press, reaching as far the other way.
        Point opposite = bandOffset(anchor, bandOffset(locationInBandContainer(current, this), anchor));
        bounds = {selectionGraphic_->convertPointFromContainingGraphic(opposite), {2 * drag.x, 2 * drag.y}};
    } else {
        bounds = {selectionGraphic_->convertPointFromContainingGraphic(anchor), {drag.x, drag.y}};
    }
    selectionGraphic_->setBoundsShownIn(bounds, pageView());
    return true;
}

// Without toggle the hit graphics replace the selection. With it, the result is what is in one
// list but not both: a start of A, B and a hit of B, C give C, A. Newly hit graphics come first,
// then the remaining old ones, each in its own list's order.
ZNRGraphicList QVSelectionTool::bandSelection(const ZNRGraphicList& hit, const ZNRGraphicList& start, bool toggle) {
    if (!toggle) return hit;
    std::unordered_set<const ZNRGraphic*> hitSet, startSet;
    for (const auto& graphic : hit) hitSet.insert(graphic.get());
    for (const auto& graphic : start) startSet.insert(graphic.get());
    ZNRGraphicList selection;
    for (const auto& graphic : hit)
        if (!startSet.count(graphic.get())) selection.push_back(graphic);
    for (const auto& graphic : start)
        if (!hitSet.count(graphic.get())) selection.push_back(graphic);
    return selection;
}

bool QVSelectionTool::dragSelectInPageView(Event* event, ZNRPageView* view) {
    EventLoopGuard loopGuard;
    beginEventLoop(event, rubberBandEvents, view);
    setCoalesceDrags(true);
    getNextLoopEvent();
    // The loop ended before a drag began, so this was a click. False lets pressOnEmptySpace go on
    // to treat it as one.
    if (!continueEventLoop()) {
        endEventLoop();
        return false;
    }
    beginSelectionRectangle();
    try {
        while (continueEventLoop()) {
            trackSelectionRectangle();
            getNextLoopEvent();
        }
    } catch (...) {
        // The band is the system's: it goes whatever happens in the loop.
        removeSelectionGraphic(view);
        throw;
    }
    removeSelectionGraphic(view);
    // The step is named if the band met a graphic at some moment, even if it ended over none,
    // because the selection may have changed on the way.
    if (bandHitSomething_) nameBandAction(view);
    view->setShouldDrawControlPointsForGraphics(true);
    startSelection_.clear();
    endEventLoop();
    return true;
}

void QVSelectionTool::beginSelectionRectangle() {
    ZNRPageView* view = pageView();
    ZNRGraphic* key = view->keyGraphic();
    // The selection at the press is kept as the base for the whole drag. Every move works from it
    // and not from the last result, so a graphic the band leaves returns to its earlier state.
    startSelection_ = view->selectedGraphics();
    bandHitSomething_ = false;
    selectionGraphic_ = selectionRectangle();
    QVTemporaryRectangle* band = selectionGraphic_.get();
    band->beginEditing();
    band->controlPointForCreation();
    // The band lies in the container being edited, upright on the page.
    band->setContainingGraphic(key);
    const Point press = initialEventInfo()->locationInPageView();
    // Origin and rotation are given in the container's terms. In a key graphic turned by 30
    // degrees the band gets -30, so the two cancel out and it looks upright on the page.
    band->setOrigin(key ? key->convertPointFromBase(press) : press);
    band->setRotation(key ? -key->rotationFromBase() : 0);
    view->setTemporaryGraphic(band);
    setEventLoopGraphic(band);
}

bool QVSelectionTool::trackSelectionRectangle() {
    if (!updateSelectionRectangle()) return false;
    updateInEventLoop();
    ZNRPageView* view = pageView();
    QVTemporaryRectangle* band = selectionGraphic_.get();
    const Rect bounds = band->bounds();
    // Dragging left or up gives the bounds a negative size, so the corners are sorted first. They
    // are then listed in order round the rectangle, which isUprightRectangle and the outline test
    // depend on.
    const float minX = std::min(MinX(bounds), MaxX(bounds)), maxX = std::max(MinX(bounds), MaxX(bounds));
    const float minY = std::min(MinY(bounds), MaxY(bounds)), maxY = std::max(MinY(bounds), MaxY(bounds));
    std::vector<Point> polygon{{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
    // Takes the corners from the band's own coordinates to its container's, the ones
    // QVGraphicsHitByPolygon expects.
    band->convertPoints(polygon, band->containingGraphic());
    ZNRGraphicList hit = QVGraphicsHitByPolygon(view, polygon);
    bandHitSomething_ = bandHitSomething_ || !hit.empty();
    // The modifiers are those of the current event, so pressing or letting go of the extend key
    // during the drag switches between adding and replacing at the next move.
    view->setSelectedGraphics(
        bandSelection(hit, startSelection_, holds(currentEventModifierFlags(), QVToolExtendSelectionEventMask())));
    return true;
}

void QVSelectionTool::removeSelectionGraphic(ZNRPageView* view) {
    // Makes a second call harmless. endEditing pairs with the beginEditing in
    // beginSelectionRectangle, and has to come before the reference is dropped.
    if (!selectionGraphic_) return;
    selectionGraphic_->endEditing();
    view->removeTemporaryGraphic();
    selectionGraphic_ = nullptr;
}

void QVSelectionTool::nameBandAction(ZNRPageView* view) const {
    UndoManager* undo = view->undoManager();
    if (!undo) return;
    // The name follows what is selected at the end: none, one graphic by its own name, or several.
    // Without an undo manager there is no step to name.
    switch (view->numberOfSelectedGraphics()) {
    case 0:
        undo->setActionName(QVLocalizedString("clear selection", "Tools"));
        break;
    case 1:
        KLTSetActionNameWithFormat(undo, QVLocalizedString("select %@", "Tools"),
                                   view->selectedGraphic()->localizedNameForUndo());
        break;
    default:
        undo->setActionName(QVLocalizedString("select graphics", "Tools"));
        break;
    }
}
