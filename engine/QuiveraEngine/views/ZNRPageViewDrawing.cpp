// Drawing of a page view: the page, its layers and graphics, and on screen
// the margins, grid, highlights and control points; and the pictures of
// graphics alone (images and PDF) for drags and pasteboards.
#include "QuiveraEngine/views/ZNRPageView.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRControlPoint.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/graphics/ZNRGridRegion.h"
#include "QuiveraEngine/graphics/ZNRGridRegionGraphic.h"
#include "QuiveraEngine/graphics/ZNRKnobbie.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/graphics/ZNRTableColumn.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"
#include "QuiveraEngine/pages/ZNRMarginLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"

#include "appkit/AffineTransform.h"
#include "appkit/BezierPath.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "foundation/values/Data.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace ns;

namespace {

// Makes the current coordinates those of the graphic's containing space, so
// that its own `draw` places it: the identity for top-level graphics.
void concatContainingTransform(const ZNRGraphic* graphic) {
    const ZNRGraphic* container = graphic->containingGraphic();
    if (!container) return;
    Point o = container->convertPointToBase({0, 0});
    Point x = container->convertPointToBase({1, 0});
    Point y = container->convertPointToBase({0, 1});
    auto transform = make<AffineTransform>();
    transform->setTransformStruct({x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y});
    transform->concat();
}

void drawGraphicInPlace(const ZNRGraphic* graphic) {
    // A top-level graphic draws in the page's own space, and its `draw`
    // keeps the graphics state as it found it.
    if (!graphic->containingGraphic()) {
        graphic->draw();
        return;
    }
    GraphicsContext::saveGraphicsState();
    concatContainingTransform(graphic);
    graphic->draw();
    GraphicsContext::restoreGraphicsState();
}

void strokeGraphicOutline(const ZNRGraphic* graphic, ZNRGraphicStyle* style) {
    GraphicsContext::saveGraphicsState();
    concatContainingTransform(graphic);
    if (graphic->rotation() != 0) {
        auto turn = make<AffineTransform>();
        Point c = graphic->center();
        turn->translateXBy(c.x, c.y);
        turn->rotateByDegrees(graphic->rotation());
        turn->translateXBy(-c.x, -c.y);
        turn->concat();
    }
    style->drawPath(graphic->bezierPath(), const_cast<ZNRGraphic*>(graphic));
    GraphicsContext::restoreGraphicsState();
}

void drawGrid(ZNRPage* page, ZNRGridManager* grid, float viewScale) {
    Color* colour = grid->gridColour();
    (colour ? colour : Color::colorWithCalibratedRed(0.6, 0.75, 1, 1).get())->setStroke();
    auto lines = BezierPath::bezierPath();
    lines->setLineWidth(1 / viewScale);
    auto addCells = [&](Rect area, Size cell) {
        if (!(cell.width > 0) || !(cell.height > 0)) return;
        // Screens show at most one line every two pixels.
        if (cell.width * viewScale < 2 || cell.height * viewScale < 2) return;
        for (float x = MinX(area); x <= MaxX(area) + 0.001f; x += cell.width) {
            lines->moveToPoint({x, MinY(area)});
            lines->lineToPoint({x, MaxY(area)});
        }
        for (float y = MinY(area); y <= MaxY(area) + 0.001f; y += cell.height) {
            lines->moveToPoint({MinX(area), y});
            lines->lineToPoint({MaxX(area), y});
        }
    };
    auto regions = grid->gridRegionGraphics();
    if (regions.empty()) {
        Rect area = page->marginRect();
        addCells(area, grid->cellSizeAtPoint(area.origin));
    }
    for (const auto& graphic : regions)
        if (ZNRGridRegion* region = graphic->gridRegion()) addCells(region->bounds(), region->cellSize());
    lines->stroke();
}

// Whether the device pixels under `footprint` (page coordinates) all lie
// wholly inside the selected knobbies at `points`: black and opaque, drawn
// after every highlight, they then hide whatever a highlight inks there.
// Small graphics in a view zoomed out are all knobbies.
bool hiddenUnderKnobbies(Rect footprint, const std::vector<Point>& points, float scale) {
    GraphicsContext* context = GraphicsContext::currentContext();
    if (!context || points.empty()) return false;
    // Knobbies are squares on the device only while the space is not turned.
    const std::optional<DeviceBox> ink = context->deviceBoxOfRect(footprint);
    if (!ink) return false;
    const double left = std::floor(ink->left), top = std::floor(ink->top), right = std::ceil(ink->right), bottom = std::ceil(ink->bottom);
    // Large footprints are never hidden by a few knobbies: not worth counting.
    if ((right - left) * (bottom - top) > 1024) return false;
    const float half = 0.5f / std::max(scale, 0.01f);
    std::vector<DeviceBox> solid;
    for (Point point : points) {
        const DeviceBox square = *context->deviceBoxOfRect(InsetRect(ZNRKnobbie::knobbieRectAtPoint(point, scale, true), -half, -half));
        solid.push_back({std::ceil(square.left), std::ceil(square.top), std::floor(square.right), std::floor(square.bottom)});
    }
    for (double y = top; y < bottom; ++y)
        for (double x = left; x < right; ++x)
            if (std::none_of(solid.begin(), solid.end(), [&](const DeviceBox& s) {
                    return s.left <= x && x + 1 <= s.right && s.top <= y && y + 1 <= s.bottom;
                }))
                return false;
    return true;
}

// The column a selected table's column pane edits: tinted and outlined in
// the highlight's colour, so a person sees which one it is.
void markSelectedColumn(const ZNRGraphic* graphic, ZNRGraphicStyle* highlight) {
    const auto* table = dynamicCast<ZNRTable>(graphic);
    const ZNRTableColumn* column = table ? table->selectedColumn() : nullptr;
    if (!column) return;
    GraphicsContext::saveGraphicsState();
    concatContainingTransform(column);
    Color::colorWithCalibratedRed(0.2, 0.4, 1.0, 0.15)->setFill();
    BezierPath::fillRect(column->bounds());
    GraphicsContext::restoreGraphicsState();
    strokeGraphicOutline(column, highlight);
}

// Each selected graphic's highlight over its outline, then the knobbies of
// all of them on top. Only what reaches `rect` is drawn: a selection of
// thousands costs nothing where the redraw does not go.
void drawSelection(const ZNRPageView& view, Rect rect, bool outlines) {
    const float scale = view.viewScale();
    const float pixel = 1 / std::max(scale, 0.01f);
    std::unordered_map<const Class*, Ref<ZNRGraphicStyle>> highlights;
    std::vector<std::vector<Point>> knobbies;
    for (const auto& graphic : view.selectedGraphics()) {
        auto [kept, added] = highlights.try_emplace(graphic->isa());
        if (added) kept->second = metaclassCast<ZNRGraphic>(graphic->isa())->highlightStrokeStyle();
        std::vector<Point> points;
        if (view.shouldDrawControlPointsForGraphic(graphic.get()))
            for (const auto& point : graphic->controlPoints()) points.push_back(graphic->convertPointToBase(point->location()));
        ZNRGraphicStyle* highlight = kept->second.get();
        const float reach = highlight ? highlight->drawingOutset() + pixel : 0;
        const Rect footprint = InsetRect(view.baseBoundingBoxForGraphic(graphic.get()), -reach, -reach);
        if (outlines && highlight && IntersectsRect(footprint, rect) && !hiddenUnderKnobbies(footprint, points, scale))
            strokeGraphicOutline(graphic.get(), highlight);
        if (highlight && IntersectsRect(footprint, rect)) markSelectedColumn(graphic.get(), highlight);
        std::erase_if(points, [&](Point at) {
            return !IntersectsRect(InsetRect(ZNRKnobbie::knobbieRectAtPoint(at, scale, true), -pixel, -pixel), rect);
        });
        if (!points.empty()) knobbies.push_back(std::move(points));
    }
    // A graphic's knobbies are one shape, small enough to fill quickly
    // whatever the redrawn area's outline.
    for (const std::vector<Point>& points : knobbies) ZNRKnobbie::drawSelectedAtPoints(points, scale);
}

} // namespace

void ZNRPageView::drawRect(Rect rect) {
    GraphicsContext* context = GraphicsContext::currentContext();
    drawPageInRect(rect, context && context->isDrawingToScreen());
}

void ZNRPageView::drawPageInRect(Rect rect, bool onScreen) const {
    if (!page_ || !GraphicsContext::currentContext()) return;
    GraphicsContext::saveGraphicsState();
    BezierPath::clipRect(IntersectionRect(rect, page_->bounds()));

    Color* background = page_->backgroundColor();
    (background ? background : Color::whiteColor().get())->setFill();
    BezierPath::fillRect(page_->bounds());

    ZNRGraphic* root = temporaryRootGraphic_ ? rootGraphic() : nullptr;
    ZNRDocument* doc = document();
    const std::vector<ZNRGraphicDrawingIndex::Hit> hits = drawingIndex_.graphicsMeetingRect(page_.get(), rect);
    auto hit = hits.begin();
    for (const auto& layer : page_->layers()) {
        auto layerEnd = hit;
        while (layerEnd != hits.end() && layerEnd->layer == layer.get()) ++layerEnd;
        auto layerHits = std::exchange(hit, layerEnd);
        if (!shouldDisplayLayerForPage(layer.get(), page_.get()) || (!onScreen && !layer->isPrintable())) continue;
        if (ns::isa<ZNRMarginLayer>(layer.get())) {
            if (!onScreen) continue;
            GraphicsContext::saveGraphicsState();
            Color::colorWithCalibratedWhite(0.7, 1)->setStroke();
            auto margin = BezierPath::bezierPathWithRect(page_->marginRect());
            margin->setLineWidth(1 / viewScale_);
            margin->setLineDash({4 / viewScale_, 4 / viewScale_}, 0);
            margin->stroke();
            GraphicsContext::restoreGraphicsState();
            continue;
        }
        if (ns::isa<ZNRGridLayer>(layer.get())) {
            if (!onScreen || !doc || !doc->gridVisible()) continue;
            GraphicsContext::saveGraphicsState();
            if (ZNRGridManager* grid = currentGridManager()) drawGrid(page_.get(), grid, viewScale_);
            GraphicsContext::restoreGraphicsState();
            continue;
        }
        for (; layerHits != layerEnd; ++layerHits)
            if (layerHits->graphic != root) drawGraphicInPlace(layerHits->graphic);
    }
    if (temporaryRootGraphic_) drawGraphicInPlace(temporaryRootGraphic_.get());
    if (temporaryGraphic_) drawGraphicInPlace(temporaryGraphic_.get());

    if (onScreen) {
        // Drag highlights: the outline, and a tint over the graphic when its
        // inside is what would receive the drop.
        // The layers' own lists are walked in place: a page of thousands
        // is not copied for the few graphics a drag highlights.
        const bool highlights = shouldDrawHighlightsForGraphics();
        for (const auto& layer : page_->layers()) {
            if (!highlights) break;
            for (const auto& graphic : layer->graphics()) {
                if (!graphic->isHighlighted() && !graphic->highlightsInterior()) continue;
                auto* meta = metaclassCast<ZNRGraphic>(graphic->isa());
                if (graphic->highlightsInterior()) {
                    GraphicsContext::saveGraphicsState();
                    Color::colorWithCalibratedRed(0.2, 0.4, 1.0, 0.25)->setFill();
                    BezierPath::fillRect(baseBoundingBoxForGraphic(graphic.get()));
                    GraphicsContext::restoreGraphicsState();
                }
                if (Ref<ZNRGraphicStyle> highlight = meta->highlightStrokeStyle())
                    strokeGraphicOutline(graphic.get(), highlight.get());
            }
        }
        // A page keeps its selection while another page is the selected one,
        // but only the selected page shows it: an outline left on another page
        // would claim a selection that the inspector and the menus do not act on.
        if (!doc || !doc->selectedPage() || doc->selectedPage() == page_.get()) drawSelection(*this, rect, highlights);
        if (drawingDebugging_) {
            GraphicsContext::saveGraphicsState();
            Color::redColor()->setStroke();
            for (const auto& graphic : page_->allGraphics()) {
                auto box = BezierPath::bezierPathWithRect(baseBoundingBoxForGraphic(graphic.get()));
                box->setLineWidth(1 / viewScale_);
                box->stroke();
            }
            GraphicsContext::restoreGraphicsState();
        }
    }
    GraphicsContext::restoreGraphicsState();
}

ZNRGraphicList ZNRPageView::graphicsToDrawInRect(Rect rect) const {
    ZNRGraphicList graphics;
    for (const ZNRGraphicDrawingIndex::Hit& hit : drawingIndex_.graphicsMeetingRect(page_.get(), rect))
        graphics.push_back(Ref<ZNRGraphic>(hit.graphic));
    return graphics;
}

Ref<Image> ZNRPageView::imageOfGraphicsInRect(const ZNRGraphicList& graphics, Rect rect, float scale) const {
    if (!(scale > 0) || IsEmptyRect(rect)) return nullptr;
    int wide = static_cast<int>(std::ceil(rect.size.width * scale));
    int high = static_cast<int>(std::ceil(rect.size.height * scale));
    Ref<GraphicsContext> context = GraphicsContext::contextWithPixelSize(wide, high);
    if (!context) return nullptr;
    GraphicsContext::saveGraphicsState();
    GraphicsContext::setCurrentContext(context.get());
    auto transform = make<AffineTransform>();
    transform->scaleBy(scale);
    transform->translateXBy(-MinX(rect), -MinY(rect));
    transform->concat();
    for (const auto& graphic : graphics) drawGraphicInPlace(graphic.get());
    GraphicsContext::restoreGraphicsState();
    auto image = make<Image>(rect.size);
    image->addRepresentation(context->bitmapImageRep().get());
    return image;
}

Ref<Data> ZNRPageView::PDFDataForGraphics(const ZNRGraphicList& graphics, float borderWidth) const {
    Rect box = InsetRect(baseBoundingBoxForGraphics(graphics), -borderWidth, -borderWidth);
    if (IsEmptyRect(box)) return nullptr;
    Ref<GraphicsContext> context = GraphicsContext::contextForPDFData(box.size);
    GraphicsContext::saveGraphicsState();
    GraphicsContext::setCurrentContext(context.get());
    auto transform = make<AffineTransform>();
    transform->translateXBy(-MinX(box), -MinY(box));
    transform->concat();
    for (const auto& graphic : graphics) drawGraphicInPlace(graphic.get());
    GraphicsContext::restoreGraphicsState();
    return context->pdfData();
}
