/*
 * Shows one page and carries selection, hit testing and editing between the user and that page.
 * The page owns the selection and the key graphic, so most calls here forward to it and do
 * nothing, or return an empty result, when there is no page. Edits mark the affected areas for
 * redraw, before the change, after it or both, depending on where the graphic is visible.
 * Announced changes come in through graphicNeedsDisplay, which also tells the drawing index to
 * measure that graphic again. Locations and rects are in page coordinates, while the view scale
 * sets the size of knobbies and hit tolerances.
 */
#include "QuiveraEngine/views/ZNRPageView.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRControlPoint.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/graphics/ZNRKnobbie.h"
#include "QuiveraEngine/graphics/ZNRPage+ZNRGrid.h"
#include "QuiveraEngine/pages/ZNRGraphicArchive.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "appkit/Image.h"
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"

#include <algorithm>
#include <cmath>

using namespace ns;

NS_DEFINE_CLASS(ZNRPageView)

namespace {

// How far outside a graphic's frame its highlight and knobbies reach, in
// page units at `viewScale`.
float selectionOutset(float viewScale) {
    // The extra 2 screen units are divided by the scale to give page units: 2 at scale 1, 4 at
    // scale 0.5. The floor of 0.01 limits them to 200.
    return ZNRKnobbie::knobbieRectAtPoint({0, 0}, viewScale, true).size.width + 2 / std::max(viewScale, 0.01f);
}

int depthOf(const ZNRGraphic* graphic) {
    int depth = 0;
    for (const ZNRGraphic* g = graphic->containingGraphic(); g; g = g->containingGraphic()) ++depth;
    return depth;
}

ZNRGraphic* outermost(ZNRGraphic* graphic) {
    while (graphic && graphic->containingGraphic()) graphic = graphic->containingGraphic();
    return graphic;
}

} // namespace

// The two setShouldDrawControlPointsForGraphics functions share a C++ name, so overload picks one
// by its parameters and each gets a selector of its own.
void ZNRPageView::describeClass(ClassBuilder<ZNRPageView>& b) {
    NS_METHODS(
        b, initWithPage, _setPage, page, document, isEditor, undoManager, isLocked, isUnlocked, selectedLayer,
        currentGridManager, viewScale, setFrameSizeFromPage, selectedGraphic, setSelectedGraphic,
        numberOfSelectedGraphics, addGraphicToSelection, removeGraphicFromSelection, deselectAllGraphics,
        selectAllGraphics, selectNextGraphic, selectPreviousGraphic, deleteSelection,
        scrollSelectionToVisible, keyGraphic, setKeyGraphic, rootGraphic, keyGraphicAtLocation,
        setKeyGraphicAtLocation, graphicAtLocation, selectableGraphicAtLocation, selectedGraphicAtLocation,
        graphicBehindSelectedGraphicsAtLocation, controlPointAtLocation, addGraphic, removeGraphic,
        deleteGraphic, bringGraphicForward, sendGraphicBackward, baseBoundingBoxForGraphic,
        shouldDrawControlPointsForGraphics, shouldDrawHighlightsForGraphics, drawingDebugging, glyphDebugging, toggleDrawingDebugging,
        toggleGlyphDebugging, setDrawingDebugging, setGlyphDebugging, temporaryGraphic, setTemporaryGraphic,
        removeTemporaryGraphic, temporaryRootGraphic, setTemporaryRootGraphic, removeTemporaryRootGraphic,
        updateRulers, drawRulerlinesWithGraphic, updateRulerlinesWithGraphic, eraseRulerlines,
        documentWillDeselectPage, documentDidSelectPage, pageDidChangeOrientation, pageDidUpdateRect,
        doCommandBySelector, selectedGraphics, setSelectedGraphics, addGraphicsToSelection, keyGraphics,
        orderedKeyGraphics, rootGraphics, baseBoundingBoxForGraphics, publishedParts)
        .classMethod("pageViewWithPage:", &ZNRPageView::pageViewWithPage)
        NS_MEMBERS(setPage, setViewScale)
        .method("shouldDisplayLayer:forPage:", &ZNRPageView::shouldDisplayLayerForPage)
        .method("moveGraphics:by:", &ZNRPageView::moveGraphics)
        .method("moveGraphic:byGrid:", &ZNRPageView::moveGraphicByGrid)
        .method("imageOfGraphics:inRect:viewScale:", &ZNRPageView::imageOfGraphicsInRect)
        .method("PDFDataForGraphics:borderWidth:", &ZNRPageView::PDFDataForGraphics)
        .method("setShouldDrawControlPointsForGraphics:",
                overload<bool>(&ZNRPageView::setShouldDrawControlPointsForGraphics))
        .method("setShouldDrawControlPoints:forGraphics:",
                overload<bool, const ZNRGraphicList&>(&ZNRPageView::setShouldDrawControlPointsForGraphics));
}

// The index calls back into this view for each box, so its boxes depend on the view's scale as
// well as on the graphic.
ZNRPageView::ZNRPageView()
    : drawingIndex_([this](const ZNRGraphic* graphic) { return drawnBoxForGraphic(graphic); }) {}

ZNRPageView::~ZNRPageView() {
    // The page and the notification center both know this view by pointer, and the observer's
    // lambda captures it, so both ties are cut before the view goes away.
    if (page_) page_->removePageView(this);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

Ref<ZNRPageView> ZNRPageView::pageViewWithPage(ZNRPage* page) {
    auto view = make<ZNRPageView>();
    view->initWithPage(page);
    return view;
}

// The frame is sized even when _setPage returns early because the page is unchanged.
ZNRPageView* ZNRPageView::initWithPage(ZNRPage* page) {
    _setPage(page);
    setFrameSizeFromPage();
    return this;
}

void ZNRPageView::_setPage(ZNRPage* page) {
    if (page_.get() == page) return;
    if (page_) page_->removePageView(this);
    // The old page is left before this assignment, which may drop the last reference to it. What
    // follows reads page_, since document() goes through it.
    page_ = Ref<ZNRPage>(page);
    if (page_) page_->addPageView(this);
    observeDocument(document());
    // The remembered selection and the indexed graphics belong to the former page and must not be
    // redrawn or looked up for the new one.
    lastDrawnSelection_.clear();
    drawingIndex_.invalidate();
    if (page_) setBounds(page_->bounds());
    setNeedsDisplay(true);
}

void ZNRPageView::setPage(ZNRPage* page) {
    _setPage(page);
    setFrameSizeFromPage();
}

void ZNRPageView::observeDocument(ZNRDocument* document) {
    // Nothing to do for the same document, which makes it cheap for documentDidSelectPage to call
    // this again in case the page's document has changed since _setPage.
    if (observedDocument_.get() == document) return;
    auto* center = NotificationCenter::defaultCenter();
    center->removeObserver(this, ZNRDocumentDidChangeSelectionNotification, nullptr);
    observedDocument_ = document;
    if (document)
        center->addObserver(this, ZNRDocumentDidChangeSelectionNotification, document,
                            [this](Notification* n) { selectionDidChange(n); });
}

ZNRDocument* ZNRPageView::document() const { return page_ ? page_->document() : nullptr; }

UndoManager* ZNRPageView::undoManager() const { return page_ ? page_->undoManager() : nullptr; }

bool ZNRPageView::isLocked() const {
    ZNRDocument* doc = document();
    // Either lock is enough. deleteSelection, deleteGraphic and moveGraphics ask this; addGraphic,
    // removeGraphic and the restacking methods do not.
    return (doc && doc->isLocked()) || (page_ && page_->isPageLocked());
}

ZNRLayer* ZNRPageView::selectedLayer() const { return page_ ? page_->selectedLayer() : nullptr; }

ZNRGridManager* ZNRPageView::currentGridManager() const { return page_ ? ZNRPageCurrentGridManager(page_.get()) : nullptr; }

// ---- scale and frame

void ZNRPageView::setViewScale(float scale) {
    // The negated comparison also refuses NaN. A positive scale is needed later, as
    // drawnBoxForGraphic divides by it.
    if (!(scale > 0) || !std::isfinite(scale)) raise(NSInvalidArgumentException, "ZNRPageView: a view scale must be positive");
    // Below 100 % the drawn boxes follow the scale (shadows are measured in pixels).
    if (std::min(scale, 1.f) != std::min(viewScale_, 1.f)) drawingIndex_.invalidate();
    viewScale_ = scale;
    // Within a document view the zoom comes from that view's own frame and bounds, so this frame
    // stays at page size; scaling it here would apply the zoom twice.
    if (!ns::isa<ZNRDocumentView>(superview())) setFrameSizeFromPage();
    setNeedsDisplay(true);
}

void ZNRPageView::setFrameSizeFromPage() {
    if (!page_) return;
    Size size = page_->size();
    // A 612 x 792 page at scale 2 gets a 612 x 792 frame inside a document view and a 1224 x 1584
    // frame elsewhere. The bounds are the page's in both cases, so drawing and hit tests work in
    // page points.
    if (ns::isa<ZNRDocumentView>(superview())) {
        setFrameSize(size);
    } else {
        setFrameSize({size.width * viewScale_, size.height * viewScale_});
    }
    setBounds(page_->bounds());
}

// ---- selection

static const ZNRGraphicList noGraphics;

// Returns a reference, so the case without a page needs a list that outlives the call.
const ZNRGraphicList& ZNRPageView::selectedGraphics() const { return page_ ? page_->selectedGraphics() : noGraphics; }
ZNRGraphic* ZNRPageView::selectedGraphic() const { return page_ ? page_->selectedGraphic() : nullptr; }
std::size_t ZNRPageView::numberOfSelectedGraphics() const { return page_ ? page_->numberOfSelectedGraphics() : 0; }

void ZNRPageView::setSelectedGraphics(const ZNRGraphicList& graphics) {
    if (page_) page_->setSelectedGraphics(graphics);
}
void ZNRPageView::setSelectedGraphic(ZNRGraphic* graphic) {
    if (page_) page_->setSelectedGraphic(graphic);
}
void ZNRPageView::addGraphicToSelection(ZNRGraphic* graphic) {
    if (page_) page_->addGraphicToSelection(graphic);
}
void ZNRPageView::addGraphicsToSelection(const ZNRGraphicList& graphics) {
    if (page_) page_->addGraphicsToSelection(graphics);
}
void ZNRPageView::removeGraphicFromSelection(ZNRGraphic* graphic) {
    if (page_) page_->removeGraphicFromSelection(graphic);
}
void ZNRPageView::deselectAllGraphics() {
    if (page_) page_->deselectAllGraphics();
}
void ZNRPageView::selectAllGraphics() {
    if (page_) page_->selectAllGraphics();
}
bool ZNRPageView::selectNextGraphic() { return page_ && page_->selectNextGraphic(); }
bool ZNRPageView::selectPreviousGraphic() { return page_ && page_->selectPreviousGraphic(); }

void ZNRPageView::deleteSelection() {
    if (!page_ || isLocked()) return;
    ZNRGraphicList gone = page_->selectedGraphics();
    // The areas are marked while the graphics are still on the page; afterwards the selection no
    // longer names them.
    setNeedsDisplayForGraphics(gone);
    page_->deleteSelection();
}

void ZNRPageView::scrollSelectionToVisible() {
    if (numberOfSelectedGraphics() == 0) return;
    scrollRectToVisible(baseBoundingBoxForGraphics(selectedGraphics()));
}

void ZNRPageView::selectionDidChange(Notification*) {
    // Both the graphics that lost their highlight and those that gained one.
    setNeedsDisplayForGraphics(lastDrawnSelection_);
    // Keeps a copy, because by the next notification the page's own list already holds the newer
    // selection and the old highlights could not be found.
    lastDrawnSelection_ = selectedGraphics();
    setNeedsDisplayForGraphics(lastDrawnSelection_);
}

// ---- key graphics

ZNRGraphic* ZNRPageView::keyGraphic() const { return page_ ? page_->keyGraphic() : nullptr; }
void ZNRPageView::setKeyGraphic(ZNRGraphic* graphic) {
    if (page_) page_->setKeyGraphic(graphic);
}
std::vector<Ref<ZNRGraphic>> ZNRPageView::keyGraphics() const {
    return page_ ? page_->keyGraphics() : std::vector<Ref<ZNRGraphic>>{};
}
ZNRGraphic* ZNRPageView::rootGraphic() const { return page_ ? page_->rootGraphic() : nullptr; }

std::vector<Ref<ZNRGraphic>> ZNRPageView::orderedKeyGraphics(const std::vector<Ref<ZNRGraphic>>& graphics) const {
    std::vector<Ref<ZNRGraphic>> ordered = graphics;
    // Sorts by nesting depth, so a container comes before anything inside it; depths 2, 0, 1
    // become 0, 1, 2. The stable sort keeps the given order among graphics of equal depth.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Ref<ZNRGraphic>& a, const Ref<ZNRGraphic>& b) { return depthOf(a.get()) < depthOf(b.get()); });
    return ordered;
}

std::vector<Ref<ZNRGraphic>> ZNRPageView::rootGraphics() const {
    std::vector<Ref<ZNRGraphic>> roots;
    for (const auto& graphic : selectedGraphics()) {
        ZNRGraphic* root = outermost(graphic.get());
        // Several selected components of one container share a root, which is listed once, at the
        // place of the first of them.
        if (std::none_of(roots.begin(), roots.end(), [&](const Ref<ZNRGraphic>& r) { return r.get() == root; }))
            roots.emplace_back(root);
    }
    return roots;
}

ZNRGraphic* ZNRPageView::keyGraphicAtLocation(Point location) const {
    ZNRGraphic* graphic = selectableGraphicAtLocation(location);
    ZNRGraphic* best = nullptr;
    // Walks down from the hit graphic through the component under the point at each level,
    // remembering the deepest one that can become key. The walk ends at a graphic that is no
    // container or where no component is hit. The location is converted from page coordinates
    // afresh at each level.
    while (graphic) {
        if (graphic->canBecomeKeyGraphic()) best = graphic;
        if (!graphic->isContainer()) break;
        graphic = graphic->componentAtLocation(graphic->convertPointFromBase(location));
    }
    return best;
}

bool ZNRPageView::setKeyGraphicAtLocation(Point location) {
    ZNRGraphic* graphic = keyGraphicAtLocation(location);
    // A location that hits nothing gives null, which clears the key graphic; the result tells
    // whether the key graphic changed, not whether one was found.
    if (graphic == keyGraphic()) return false;
    setKeyGraphic(graphic);
    return true;
}

// ---- hit tests

namespace {

bool hits(const ZNRGraphic* graphic, Point location, float viewScale) {
    // The test runs in the graphic's own coordinates, and the scale is passed along for the hit
    // tolerance.
    return graphic->pathIsHitByPoint(graphic->convertPointFromBase(location), viewScale);
}

} // namespace

ZNRGraphic* ZNRPageView::graphicAtLocation(Point location) const {
    if (!page_) return nullptr;
    const auto& layers = page_->layers();
    // Layers and graphics are stored backmost first, so both loops run in reverse and the first
    // hit is the one drawn on top. Only hidden layers are skipped, so the result may be a graphic
    // that cannot be selected.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        if (!(*layer)->isVisible()) continue;
        const auto& graphics = (*layer)->graphics();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if (hits(g->get(), location, viewScale_)) return g->get();
    }
    return nullptr;
}

ZNRGraphic* ZNRPageView::selectableGraphicAtLocation(Point location) const {
    if (!page_) return nullptr;
    // Inside the container being edited, its components come first.
    if (ZNRGraphic* key = keyGraphic(); key && key->isContainer()) {
        ZNRGraphic* component = key->componentAtLocation(key->convertPointFromBase(location));
        // A component that is missing or not selectable does not end the search; the page's layers
        // are tried next.
        if (component && component->isSelectable()) return component;
    }
    const auto& layers = page_->layers();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        // Asks whether the layer can be selected, where graphicAtLocation asks only whether it is
        // visible.
        if (!(*layer)->canSelectLayer()) continue;
        const auto& graphics = (*layer)->graphics();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->isSelectable() && hits(g->get(), location, viewScale_)) return g->get();
    }
    return nullptr;
}

ZNRGraphic* ZNRPageView::selectedGraphicAtLocation(Point location) const {
    const auto& selection = selectedGraphics();
    // Goes through the selection from its last member, so with overlapping graphics the order of
    // that list decides.
    for (auto g = selection.rbegin(); g != selection.rend(); ++g)
        if (hits(g->get(), location, viewScale_)) return g->get();
    return nullptr;
}

ZNRGraphic* ZNRPageView::graphicBehindSelectedGraphicsAtLocation(Point location) const {
    if (!page_) return nullptr;
    ZNRGraphic* behind = nullptr;
    bool passedSelection = false;
    const auto& layers = page_->layers();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        if (!(*layer)->canSelectLayer()) continue;
        const auto& graphics = (*layer)->graphics();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            // Scans front to back and counts only selectable graphics under the point. With A
            // selected, B, C selected and D from front to back, B is noted after A, dropped again
            // at C, and D is returned. The result is null when no selected graphic is hit or
            // nothing lies behind the last one, which lets a caller start again from the front.
            if (!(*g)->isSelectable() || !hits(g->get(), location, viewScale_)) continue;
            if (page_->isGraphicSelected(g->get())) {
                passedSelection = true;
                behind = nullptr;
            } else if (passedSelection && !behind) {
                behind = g->get();
            }
        }
    }
    return behind;
}

Ref<ZNRControlPoint> ZNRPageView::controlPointAtLocation(Point location) const {
    const auto& selection = selectedGraphics();
    for (auto g = selection.rbegin(); g != selection.rend(); ++g) {
        // Points that are not drawn cannot be grabbed either.
        if (!shouldDrawControlPointsForGraphic(g->get())) continue;
        for (auto& point : (*g)->controlPoints()) {
            // Control points are stored in the graphic's coordinates, while the location and the
            // knobbie's rect are in page coordinates. The rect depends on the view scale, so the
            // target follows the knobbie's size at the current zoom.
            Point base = (*g)->convertPointToBase(point->location());
            if (PointInRect(location, ZNRKnobbie::knobbieRectAtPoint(base, viewScale_, true))) return point;
        }
    }
    return nullptr;
}

// ---- editing

void ZNRPageView::addGraphic(ZNRGraphic* graphic) {
    if (!page_ || !graphic) return;
    // Marked after adding, whereas removeGraphic marks first, so that in both cases the area is
    // taken while the graphic is on the page.
    page_->addGraphic(graphic);
    setNeedsDisplayForGraphics({Ref<ZNRGraphic>(graphic)});
}

void ZNRPageView::removeGraphic(ZNRGraphic* graphic) {
    if (!page_ || !graphic) return;
    setNeedsDisplayForGraphics({Ref<ZNRGraphic>(graphic)});
    page_->removeGraphic(graphic);
}

void ZNRPageView::deleteGraphic(ZNRGraphic* graphic) {
    // The lock check is all this adds to removeGraphic, which takes a graphic off even a locked
    // page.
    if (isLocked()) return;
    removeGraphic(graphic);
}

void ZNRPageView::moveGraphics(const ZNRGraphicList& graphics, Point delta) {
    if (isLocked()) return;
    // Marked before and after the move, so that both the place the graphics leave and the place
    // they reach are redrawn.
    setNeedsDisplayForGraphics(graphics);
    for (const auto& graphic : graphics) graphic->moveBy(delta);
    setNeedsDisplayForGraphics(graphics);
}

void ZNRPageView::moveGraphicByGrid(ZNRGraphic* graphic, Point cells) {
    if (!graphic) return;
    ZNRGridManager* grid = currentGridManager();
    // The cell is the one at the graphic's origin in page coordinates; without a grid manager a
    // step is one point. With cells of 10 x 10, a move by (2, -1) shifts the graphic by (20, -10).
    // The lock is checked in moveGraphics.
    Size cell = grid ? grid->cellSizeAtPoint(graphic->convertPointToBase(graphic->bounds().origin)) : Size{1, 1};
    moveGraphics({Ref<ZNRGraphic>(graphic)}, {cells.x * cell.width, cells.y * cell.height});
}

void ZNRPageView::bringGraphicForward(ZNRGraphic* graphic) {
    ZNRLayer* layer = page_ && graphic ? page_->layerOfGraphic(graphic) : nullptr;
    // Redraws only when the layer reports that the order changed; a graphic on no layer of this
    // page is ignored.
    if (layer && layer->bringGraphicsForward({Ref<ZNRGraphic>(graphic)})) setNeedsDisplayForGraphics({Ref<ZNRGraphic>(graphic)});
}

void ZNRPageView::sendGraphicBackward(ZNRGraphic* graphic) {
    ZNRLayer* layer = page_ && graphic ? page_->layerOfGraphic(graphic) : nullptr;
    if (layer && layer->sendGraphicsBackward({Ref<ZNRGraphic>(graphic)})) setNeedsDisplayForGraphics({Ref<ZNRGraphic>(graphic)});
}

Rect ZNRPageView::baseBoundingBoxForGraphic(const ZNRGraphic* graphic) const {
    if (!graphic) return {};
    // Half of a stroke lies outside its path, so a 4-point stroke widens the box by 2 on each
    // side. Highlights and knobbies are not included; redrawAreaForGraphic covers those.
    float outset = graphic->maxStrokeWidth() / 2;
    return InsetRect(graphic->convertRectToBase(graphic->bounds()), -outset, -outset);
}

Rect ZNRPageView::drawnBoxForGraphic(const ZNRGraphic* graphic) const {
    if (!graphic) return {};
    // Capped at 1, so boxes are the same at every scale from 100 % up, and setViewScale can keep
    // the index when zooming from 1.5 to 2. At scale 0.5 the margin below is 4 page points.
    const float pixelsPerPoint = std::min(viewScale_, 1.f);
    // Two device pixels: redraws piece by piece matched a whole redraw level
    // for level only with the second (antialiased edges next to a redrawn
    // area's edge).
    const float pixels = 2 / pixelsPerPoint;
    return InsetRect(graphic->framingBoxAtScale(pixelsPerPoint), -pixels, -pixels);
}

Rect ZNRPageView::baseBoundingBoxForGraphics(const ZNRGraphicList& graphics) const {
    // Starts from a zero rect, which is also the answer for an empty list.
    Rect box{};
    for (const auto& graphic : graphics) box = UnionRect(box, baseBoundingBoxForGraphic(graphic.get()));
    return box;
}

Rect ZNRPageView::redrawAreaForGraphic(const ZNRGraphic* graphic) const {
    // Past what the graphic draws: the highlight and knobbies at this scale,
    // then 20 points. A graphic's announced change and an edit through the
    // view mark this same area, so where both mark, the redrawn areas' edges
    // stay where the view's own edits put them: an edge beside an
    // antialiased pixel draws it a few levels apart from a whole redraw.
    const float margin = selectionOutset(viewScale_) + 20;
    // The graphic must not be null here, unlike in drawnBoxForGraphic, which answers a zero rect
    // for it.
    return InsetRect(graphic->framingBoxAtScale(std::min(viewScale_, 1.f)), -margin, -margin);
}

void ZNRPageView::setNeedsDisplayForGraphics(const ZNRGraphicList& graphics) {
    // Marks each area by itself instead of their union, so two distant graphics do not ask for
    // everything between them. This does not touch the drawing index.
    for (const auto& graphic : graphics) setNeedsDisplayInRect(redrawAreaForGraphic(graphic.get()));
}

// ---- flags and temporary graphics

void ZNRPageView::setShouldDrawControlPointsForGraphics(bool flag) {
    drawsControlPoints_ = flag;
    // Setting the flag for the whole view forgets the exceptions made for single graphics.
    controlPointsOff_.clear();
    setNeedsDisplayForGraphics(selectedGraphics());
}

void ZNRPageView::setShouldDrawControlPointsForGraphics(bool flag, const ZNRGraphicList& graphics) {
    for (const auto& graphic : graphics) {
        // The set lists only graphics switched off, so passing true removes an exception but shows
        // nothing while the view's own flag is off.
        if (flag) controlPointsOff_.erase(graphic.get());
        else controlPointsOff_.insert(graphic.get());
    }
    setNeedsDisplayForGraphics(graphics);
}

bool ZNRPageView::shouldDrawControlPointsForGraphic(const ZNRGraphic* graphic) const {
    return shouldDrawControlPointsForGraphics() && !controlPointsOff_.count(graphic);
}

// The page argument plays no part; a null layer is not displayed.
bool ZNRPageView::shouldDisplayLayerForPage(ZNRLayer* layer, ZNRPage*) const { return layer && layer->isVisible(); }

void ZNRPageView::setDrawingDebugging(bool flag) {
    drawingDebugging_ = flag;
    setNeedsDisplay(true);
}

void ZNRPageView::setGlyphDebugging(bool flag) {
    glyphDebugging_ = flag;
    setNeedsDisplay(true);
}

void ZNRPageView::setTemporaryGraphic(ZNRGraphic* graphic) {
    // The old graphic's area is marked before the assignment lets go of it, and the new one's
    // after; null just removes the old one.
    if (temporaryGraphic_) setNeedsDisplayForGraphics({temporaryGraphic_});
    temporaryGraphic_ = Ref<ZNRGraphic>(graphic);
    if (temporaryGraphic_) setNeedsDisplayForGraphics({temporaryGraphic_});
}
void ZNRPageView::removeTemporaryGraphic() { setTemporaryGraphic(nullptr); }

void ZNRPageView::setTemporaryRootGraphic(ZNRGraphic* graphic) {
    // The page's own root graphic is marked as well as the old and new temporary ones, so its area
    // is redrawn whenever the temporary root changes.
    if (ZNRGraphic* root = rootGraphic()) setNeedsDisplayForGraphics({Ref<ZNRGraphic>(root)});
    if (temporaryRootGraphic_) setNeedsDisplayForGraphics({temporaryRootGraphic_});
    temporaryRootGraphic_ = Ref<ZNRGraphic>(graphic);
    if (temporaryRootGraphic_) setNeedsDisplayForGraphics({temporaryRootGraphic_});
}
void ZNRPageView::removeTemporaryRootGraphic() { setTemporaryRootGraphic(nullptr); }

// ---- hooks

void ZNRPageView::documentWillDeselectPage() { setNeedsDisplayForGraphics(selectedGraphics()); }
void ZNRPageView::documentDidSelectPage() {
    // The page may have joined another document since _setPage, so the observer is moved before
    // the selection is marked.
    observeDocument(document());
    setNeedsDisplayForGraphics(selectedGraphics());
}
void ZNRPageView::pageDidChangeOrientation() {
    setFrameSizeFromPage();
    // The other page views have to move when this page's width and height change, so the document
    // view tiles again. Its reloadPages keeps this view, as its page is still in the document.
    if (auto* documentView = dynamicCast<ZNRDocumentView>(superview())) documentView->reloadPages();
    setNeedsDisplay(true);
}
void ZNRPageView::pageDidUpdateRect(Rect rect) { setNeedsDisplayInRect(rect); }

void ZNRPageView::graphicNeedsDisplay(const ZNRGraphic* graphic) {
    // The index only marks the entry and measures it at its next question, so many changes in a
    // row stay cheap. The area marked below uses the graphic's present box; covering a former
    // place takes a call before the change as well.
    drawingIndex_.graphicDidChange(graphic);
    setNeedsDisplayInRect(redrawAreaForGraphic(graphic));
}

void ZNRPageView::doCommandBySelector(SEL selector) {
    // Key-binding commands are actions: they take a sender, which is nil here.
    auto perform = [selector](Object* receiver) {
        // The argument count must match the selector, so a command declared with a sender gets a
        // null one and others get none.
        if (selector.arity() == 1)
            receiver->performSelector(selector, nullptr);
        else
            receiver->performSelector(selector);
    };
    // The view comes first and the page second; a selector that neither answers is dropped without
    // an error.
    if (respondsToSelector(selector)) perform(this);
    else if (page_ && page_->respondsToSelector(selector)) perform(page_.get());
}
