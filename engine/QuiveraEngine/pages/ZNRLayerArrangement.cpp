// The layer's arrangement operations: alignment, distribution, centring,
// sizing and snapping of several graphics. Positions work on frames (what the
// user sees), sizes on bounds, so a rotated graphic keeps its shape.
#include "QuiveraEngine/pages/ZNRLayer.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/graphics/ZNRPath.h"
#include "QuiveraEngine/pages/ZNRGraphicArchive.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

using namespace ns;

namespace {

using Placement = float (*)(const Rect&);

// Moves every graphic so that `place` of its frame equals that of the first.
void alignAlong(const ZNRGraphicList& graphics, Placement place, bool horizontal) {
    // With fewer than two graphics there is nothing to align to, and the check also keeps front()
    // off an empty list.
    if (graphics.size() < 2) return;
    // The target is read once, and the loop starts at 1, so the first graphic is the fixed
    // reference and never moves. For top alignment with a first MaxY of 100, a graphic whose MaxY
    // is 80 gets a delta of 20 and moves by {0, 20}.
    float target = place(graphics.front()->frame());
    for (std::size_t i = 1; i < graphics.size(); ++i) {
        float delta = target - place(graphics[i]->frame());
        if (delta != 0) graphics[i]->moveBy(horizontal ? Point{delta, 0} : Point{0, delta});
    }
}

// Leaves the outermost graphics and spaces the others evenly between them.
void distribute(const ZNRGraphicList& graphics, bool horizontal) {
    // Two graphics have none between them to space. Past this check the divisor below, size() - 1,
    // is at least 2.
    if (graphics.size() < 3) return;
    // Sorting works on a copy, so the caller's list keeps its order.
    ZNRGraphicList sorted = graphics;
    auto start = [horizontal](const Rect& r) { return horizontal ? MinX(r) : MinY(r); };
    auto length = [horizontal](const Rect& r) { return horizontal ? Width(r) : Height(r); };
    // Order follows the left or bottom edge, not the order of the list. The sort is stable, so
    // graphics starting at the same place keep their relative order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const auto& a, const auto& b) { return start(a->frame()) < start(b->frame()); });
    Rect first = sorted.front()->frame();
    Rect last = sorted.back()->frame();
    float occupied = 0;
    for (const auto& graphic : sorted) occupied += length(graphic->frame());
    float span = start(last) + length(last) - start(first);
    // Frames starting at 0, 15 and 90 with widths 10, 20 and 10 occupy 40 of a span of 100, so
    // each of the two gaps is 30. The middle one moves to 40 and ends at 60, which leaves 30
    // before the last. When the graphics need more room than the span, the gap is negative and
    // they overlap by equal amounts.
    float gap = (span - occupied) / static_cast<float>(sorted.size() - 1);
    float position = start(first) + length(first) + gap;
    for (std::size_t i = 1; i + 1 < sorted.size(); ++i) {
        Rect frame = sorted[i]->frame();
        float delta = position - start(frame);
        if (delta != 0) sorted[i]->moveBy(horizontal ? Point{delta, 0} : Point{0, delta});
        // The frame was read before the move, but only its length is used here, and moving does
        // not change that.
        position += length(frame) + gap;
    }
}

// The list must not be empty, since the first frame seeds the union; callers check this
// beforehand.
Rect unitedFrame(const ZNRGraphicList& graphics) {
    Rect united = graphics.front()->frame();
    for (const auto& graphic : graphics) united = UnionRect(united, graphic->frame());
    return united;
}

// The first graphic sets the target size and stays as it is. The flags choose which dimensions are
// copied; the other keeps each graphic's own value. Every size passes through that graphic's
// limitedSizeWithSize before it is set, so the result may differ from the target.
void sizeEqual(const ZNRGraphicList& graphics, bool width, bool height) {
    if (graphics.size() < 2) return;
    Size target = graphics.front()->bounds().size;
    for (std::size_t i = 1; i < graphics.size(); ++i) {
        Size size = graphics[i]->bounds().size;
        if (width) size.width = target.width;
        if (height) size.height = target.height;
        graphics[i]->setBoundsSize(graphics[i]->limitedSizeWithSize(size));
    }
}

} // namespace

// Y grows upwards here, so the top edge is MaxY and the bottom edge is MinY. The last argument
// picks the axis of movement: false shifts along y, true along x.
void ZNRLayer::alignGraphicsTopInRow(const ZNRGraphicList& graphics) { alignAlong(graphics, &MaxY, false); }
void ZNRLayer::alignGraphicsCenterInRow(const ZNRGraphicList& graphics) { alignAlong(graphics, &MidY, false); }
void ZNRLayer::alignGraphicsBottomInRow(const ZNRGraphicList& graphics) { alignAlong(graphics, &MinY, false); }
void ZNRLayer::alignGraphicsLeftInColumn(const ZNRGraphicList& graphics) { alignAlong(graphics, &MinX, true); }
void ZNRLayer::alignGraphicsCenterInColumn(const ZNRGraphicList& graphics) { alignAlong(graphics, &MidX, true); }
void ZNRLayer::alignGraphicsRightInColumn(const ZNRGraphicList& graphics) { alignAlong(graphics, &MaxX, true); }
void ZNRLayer::distributeGraphicsWidths(const ZNRGraphicList& graphics) { distribute(graphics, true); }
void ZNRLayer::distributeGraphicsHeights(const ZNRGraphicList& graphics) { distribute(graphics, false); }
void ZNRLayer::sizeGraphicsToEqualWidth(const ZNRGraphicList& graphics) { sizeEqual(graphics, true, false); }
void ZNRLayer::sizeGraphicsToEqualHeight(const ZNRGraphicList& graphics) { sizeEqual(graphics, false, true); }
void ZNRLayer::sizeGraphicsToEqualSize(const ZNRGraphicList& graphics) { sizeEqual(graphics, true, true); }

// The selection's united frame moves to the middle of the page, as one piece.
void ZNRLayer::centerSelectionHorizontally(const ZNRGraphicList& graphics) {
    if (graphics.empty() || !page()) return;
    // One delta is worked out before anything moves and then applied to all, which keeps the
    // distances within the group. On a page from 0 to 600, a group from 100 to 200 has its middle
    // at 150 and moves by 150.
    float delta = MidX(page()->bounds()) - MidX(unitedFrame(graphics));
    if (delta != 0)
        for (const auto& graphic : graphics) graphic->moveBy({delta, 0});
}

void ZNRLayer::centerSelectionVertically(const ZNRGraphicList& graphics) {
    if (graphics.empty() || !page()) return;
    float delta = MidY(page()->bounds()) - MidY(unitedFrame(graphics));
    if (delta != 0)
        for (const auto& graphic : graphics) graphic->moveBy({0, delta});
}

void ZNRLayer::sizeToFitGraphics(const ZNRGraphicList& graphics) {
    for (const auto& graphic : graphics) {
        // The message is sent by name, so a graphic must both allow the operation and respond to
        // the selector; others are skipped.
        if (graphic->canSizeToFit() && graphic->respondsToSelector("sizeToFit")) graphic->performSelector("sizeToFit");
    }
}

// The far corner goes to the nearest grid point, the origin stays.
void ZNRLayer::sizeToGridGraphics(const ZNRGraphicList& graphics) {
    for (const auto& graphic : graphics) {
        Rect bounds = graphic->bounds();
        Point corner = graphic->gridPoint({MaxX(bounds), MaxY(bounds)});
        // With a grid of 10, an origin at 12 and a width of 45, the corner at 57 snaps to 60 and
        // the width becomes 48. A small graphic's corner can snap onto or behind its origin, for
        // instance from 14 to 10; the minimum of 1 keeps the size positive.
        Size size{std::max(corner.x - MinX(bounds), 1.0f), std::max(corner.y - MinY(bounds), 1.0f)};
        if (size != bounds.size) graphic->setBoundsSize(graphic->limitedSizeWithSize(size));
    }
}

void ZNRLayer::alignToGridGraphics(const ZNRGraphicList& graphics) {
    for (const auto& graphic : graphics) graphic->setOriginOnGrid(graphic->bounds().origin);
}

// A graphic wholly off the page comes back just inside its nearest edge.
void ZNRLayer::moveGraphicsToVisible(const ZNRGraphicList& graphics) {
    if (!page()) return;
    Rect visible = page()->bounds();
    for (const auto& graphic : graphics) {
        Rect frame = graphic->frame();
        // A graphic that is even partly on the page stays where it is.
        if (IntersectsRect(frame, visible)) continue;
        Point delta{0, 0};
        // Each axis is handled separately, so a graphic that is off to one side only keeps its
        // other coordinate. On a page from 0 to 600, a frame from 650 to 700 moves by -100 to end
        // at 600, and one from -80 to -30 moves by 80 to start at 0.
        if (MaxX(frame) <= MinX(visible)) delta.x = MinX(visible) - MinX(frame);
        else if (MinX(frame) >= MaxX(visible)) delta.x = MaxX(visible) - MaxX(frame);
        if (MaxY(frame) <= MinY(visible)) delta.y = MinY(visible) - MinY(frame);
        else if (MinY(frame) >= MaxY(visible)) delta.y = MaxY(visible) - MaxY(frame);
        graphic->moveBy(delta);
    }
}

// The path graphic takes the graphic's place in the stack, as one step.
void ZNRLayer::replaceGraphic(ZNRGraphic* graphic, ZNRGraphic* replacement) {
    // Index and selection state are both read before the removal, because afterwards the layer can
    // no longer tell the graphic's place. In a stack A, B, C, replacing B removes index 1 and
    // inserts there again, giving A, P, C.
    unsigned index = indexOfGraphic(graphic);
    if (index == NotFound) return;
    bool selected = page() && page()->isGraphicSelected(graphic);
    removeGraphic(graphic);
    insertGraphic(replacement, index);
    if (selected) page()->addGraphicToSelection(replacement);
}

ZNRGraphicList ZNRLayer::convertGraphicsToPaths(const ZNRGraphicList& graphics) {
    ZNRGraphicList result;
    for (const auto& graphic : graphics) {
        // Graphics outside this layer are left out of the answer, so it can be shorter than the
        // list passed in.
        if (!containsGraphic(graphic.get())) continue;
        if (!graphic->canBeConvertedToPath() || ns::isa<ZNRPath>(graphic.get())) {
            result.push_back(graphic);
            continue;
        }
        Ref<ZNRPath> path = ZNRPath::pathWithGraphic(graphic.get());
        replaceGraphic(graphic.get(), path.get());
        result.emplace_back(path.get());
    }
    return result;
}

ZNRGraphicList ZNRLayer::flattenGraphicsPaths(const ZNRGraphicList& graphics) {
    ZNRGraphicList result;
    for (const auto& graphic : graphics) {
        if (!containsGraphic(graphic.get())) continue;
        if (!graphic->canBeFlattenedToPath()) {
            result.push_back(graphic);
            continue;
        }
        // A graphic that is already a path is flattened in place, so it keeps its identity and
        // needs no replacement in the stack.
        if (auto* path = dynamicCast<ZNRPath>(graphic.get())) {
            path->flattenPath();
            result.push_back(graphic);
            continue;
        }
        Ref<ZNRPath> path = ZNRPath::pathWithGraphic(graphic.get());
        // Flattening comes before the replacement, so the path that enters the layer is already
        // flat.
        path->flattenPath();
        replaceGraphic(graphic.get(), path.get());
        result.emplace_back(path.get());
    }
    return result;
}

namespace {

// Callers by name pass the graphics as an array.
template <void (ZNRLayer::*Member)(const ZNRGraphicList&)>
void withArray(ZNRLayer* layer, Array* graphics) {
    (layer->*Member)(ZNRGraphicListFromArray(graphics));
}
template <bool (ZNRLayer::*Member)(const ZNRGraphicList&)>
bool answeringWithArray(ZNRLayer* layer, Array* graphics) {
    return (layer->*Member)(ZNRGraphicListFromArray(graphics));
}
template <ZNRGraphicList (ZNRLayer::*Member)(const ZNRGraphicList&)>
Ref<Array> convertingArray(ZNRLayer* layer, Array* graphics) {
    return Array::with((layer->*Member)(ZNRGraphicListFromArray(graphics)));
}

} // namespace

// The selector is built from the member's name plus a colon, as in "alignGraphicsTopInRow:", so
// renaming a member also changes the name that callers by name must use.
#define ZNR_LAYER_OPERATION(name) .method(#name ":", &withArray<&ZNRLayer::name>)
#define ZNR_LAYER_QUESTION(name) .method(#name ":", &answeringWithArray<&ZNRLayer::name>)

void ZNRLayer::registerArrangementMethods(ClassBuilder<ZNRLayer>& b) {
    // This is a single chained expression: each macro appends another .method call to b, and only
    // the last line ends the statement. The two path conversions are written out because they need
    // the adapter that returns an array, and the PDF conversion is registered directly, without an
    // array adapter.
    b ZNR_LAYER_QUESTION(sendGraphicsToBack) ZNR_LAYER_QUESTION(sendGraphicsBackward)
        ZNR_LAYER_QUESTION(bringGraphicsForward) ZNR_LAYER_QUESTION(bringGraphicsToFront)
            ZNR_LAYER_OPERATION(alignGraphicsTopInRow) ZNR_LAYER_OPERATION(alignGraphicsCenterInRow)
                ZNR_LAYER_OPERATION(alignGraphicsBottomInRow) ZNR_LAYER_OPERATION(alignGraphicsLeftInColumn)
                    ZNR_LAYER_OPERATION(alignGraphicsCenterInColumn) ZNR_LAYER_OPERATION(
                        alignGraphicsRightInColumn) ZNR_LAYER_OPERATION(distributeGraphicsWidths)
                        ZNR_LAYER_OPERATION(distributeGraphicsHeights) ZNR_LAYER_OPERATION(
                            centerSelectionHorizontally) ZNR_LAYER_OPERATION(centerSelectionVertically)
                            ZNR_LAYER_OPERATION(sizeGraphicsToEqualWidth) ZNR_LAYER_OPERATION(
                                sizeGraphicsToEqualHeight) ZNR_LAYER_OPERATION(sizeGraphicsToEqualSize)
                                ZNR_LAYER_OPERATION(sizeToFitGraphics) ZNR_LAYER_OPERATION(sizeToGridGraphics)
                                    ZNR_LAYER_OPERATION(alignToGridGraphics)
                                        ZNR_LAYER_OPERATION(moveGraphicsToVisible)
                                            .method("convertGraphicsToPaths:", &convertingArray<&ZNRLayer::convertGraphicsToPaths>)
                                                .method("flattenGraphicsPaths:",
                                                        &convertingArray<&ZNRLayer::flattenGraphicsPaths>)
                                                    .method("convertGraphicsToPDFClipArt:pageView:",
                                                            &ZNRLayer::convertGraphicsToPDFClipArt);
}
