/*
 * Repeats one prototype graphic over a grid by offsetting it for each cell, without storing the
 * cells. The prototype's frame, the counts and the spacing determine the matrix's bounds, which
 * fitToGraphics recomputes after a change to one of them. Resizing and moving therefore act on the
 * prototype. Drawing, hit testing and path building share offsetOfCell, so they agree on where a
 * cell lies. Setters record their undo step before they store the new value, and decoding checks
 * the archived values instead of adjusting them. During a merge the cells draw successive items in
 * place of plain repeats.
 */
#include "QuiveraEngine/graphics/ZNRMatrix.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/graphics/ZNRGeometry.h"
#include "QuiveraEngine/graphics/ZNRIteration.h"
#include "QuiveraEngine/pages/ZNRLayer.h"

#include "appkit/AffineTransform.h"
#include "appkit/GraphicsContext.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"
#include "foundation/values/Set.h"

#include <cmath>

NS_DEFINE_CLASS(ZNRMatrix)

void ZNRMatrix::describeClass(ns::ClassBuilder<ZNRMatrix>& b) {
    NS_METHODS(b, matrixWithGraphic, Meta::maxCount, Meta::maxSpacing)
        NS_PROPERTIES((prototype, setPrototype), (numberOfRows, setNumberOfRows),
                      (numberOfColumns, setNumberOfColumns), (spacing, setSpacing), (winding, setWinding),
                      (drawsPreview, setDrawsPreview))
        .property("cellGraphics", &ZNRMatrix::cellGraphicsArray)
        .method("offsetOfCell:column:", &ZNRMatrix::offsetOfCell);
}

// The prototype is copied too, so each matrix has one of its own whose container is that matrix.
// The selection is not carried over, since it would point at the other matrix's prototype.
ZNRMatrix::ZNRMatrix(const ZNRMatrix& other)
    : ZNRIteratingContainer(other), rows_(other.rows_), columns_(other.columns_), spacing_(other.spacing_),
      winding_(other.winding_), drawsPreview_(other.drawsPreview_) {
    if (other.prototype_) {
        prototype_ = ns::dynamicCast<ZNRGraphic>(other.prototype_->copy());
        prototype_->setContainingGraphic(this);
    }
}

std::string ZNRMatrix::Meta::graphicName() const { return QuiveraEngineLocalizedString("Matrix", "Matrix"); }

std::vector<ns::Ref<ZNRGraphic>> ZNRMatrix::containedGraphics() const {
    return prototype_ ? std::vector<ns::Ref<ZNRGraphic>>{prototype_} : std::vector<ns::Ref<ZNRGraphic>>{};
}

// Detaches the graphic from its present holder, then hands over to replacePrototype. A graphic
// that contains this matrix is refused first, because taking it in would close a containment
// cycle.
void ZNRMatrix::setPrototype(ZNRGraphic* graphic) {
    if (graphic == prototype_.get()) return;
    if (graphic && (graphic == this || isContainedIn(graphic)))
        ns::raise(ns::NSInvalidArgumentException, "setPrototype: %@ contains the matrix", graphic->summaryDescription());
    // Holds the graphic while it is between owners; removal from its container or layer could
    // otherwise drop the last reference.
    ns::Ref<ZNRGraphic> keep(graphic);
    // The graphic leaves where it was, each move its own step within this one.
    if (ZNRGraphic* holder = graphic ? graphic->containingGraphic() : nullptr) {
        auto* container = ns::dynamicCast<ZNRContainer>(holder);
        // A holder that is no container, or that declines to release the graphic, raises before
        // this matrix has changed.
        if (!container || !container->releaseGraphic(graphic))
            ns::raise(ns::NSInvalidArgumentException, "setPrototype: %@ is a part of %@", graphic->summaryDescription(),
                      holder->summaryDescription());
    } else if (ZNRLayer* layer = graphic ? graphic->layer() : nullptr) {
        layer->removeGraphic(graphic);
    }
    replacePrototype(keep);
}

// Answers false for a graphic that is not the prototype, leaving the matrix as it was. Otherwise
// setPrototype with null skips the detaching branches and just empties the matrix.
bool ZNRMatrix::releaseGraphic(ZNRGraphic* graphic) {
    if (!graphic || graphic != prototype_.get()) return false;
    setPrototype(nullptr);
    return true;
}

void ZNRMatrix::replacePrototype(ns::Ref<ZNRGraphic> graphic) {
    // The closure keeps the old prototype alive for as long as the undo step exists. It calls this
    // method rather than setPrototype, so undoing does not repeat the departure from a group or
    // layer, and the call records the opposite step in turn.
    registerUndo([this, old = prototype_] { replacePrototype(old); });
    if (prototype_) prototype_->setContainingGraphic(nullptr);
    prototype_ = std::move(graphic);
    // The selection may only name the current prototype, so it cannot outlast the swap.
    selected_ = nullptr;
    if (prototype_) {
        prototype_->setContainingGraphic(this);
        prototype_->setLayer(nullptr);
    }
    // With no prototype this returns early and the last bounds stay, so the path is invalidated
    // separately below.
    fitToGraphics();
    setPathIsInvalid(true);
}

ns::Ref<ZNRMatrix> ZNRMatrix::matrixWithGraphic(ZNRGraphic* graphic) {
    if (!graphic) ns::raise(ns::NSInvalidArgumentException, "matrixWithGraphic: needs a graphic");
    auto matrix = ns::make<ZNRMatrix>();
    matrix->setPrototype(graphic);
    return matrix;
}

// The bounds are refitted before the base class handles the change, so it already finds the new
// extent.
void ZNRMatrix::containedGraphicDidChange(ZNRGraphic* graphic) {
    fitToGraphics();
    ZNRIteratingContainer::containedGraphicDidChange(graphic);
}

void ZNRMatrix::setSelectedComponent(ZNRGraphic* component) {
    if (component && component != prototype_.get()) return;
    selected_ = component;
}

// There is a single component, so next always lands on the prototype, even when it is selected
// already; previous forwards here for the same reason.
bool ZNRMatrix::selectNextComponent() {
    if (!prototype_) return false;
    selected_ = prototype_.get();
    return true;
}

// Tests only the prototype's own place, the first cell. A point over another cell gives null here
// although pathIsHitByPoint accepts it.
ZNRGraphic* ZNRMatrix::componentAtLocation(ns::Point location) const {
    ZNRGraphic* model = prototype();
    return model && model->pathIsHitByPoint(model->convertPointFromContainingGraphic(location), 1) ? model : nullptr;
}

// Compares the polygon with the prototype's four bounds corners, converted into the matrix's
// space. This is a test of the box in the first cell, not of the drawn outline or of the repeats.
ns::Ref<ns::Array> ZNRMatrix::graphicsHitByPolygon(const std::vector<ns::Point>& polygon) const {
    std::vector<ns::Ref<ZNRGraphic>> hit;
    if (prototype_) {
        std::vector<ns::Point> outline = znrRectCorners(prototype_->bounds());
        for (auto& p : outline) p = prototype_->convertPointToContainingGraphic(p);
        if (znrPolygonsIntersect(polygon, outline)) hit.push_back(prototype_);
    }
    return ns::Array::with(hit);
}

void ZNRMatrix::gatherColorsInto(ns::MutableSet* set) const {
    ZNRIteratingContainer::gatherColorsInto(set);
    if (prototype_) prototype_->gatherColorsInto(set);
}

void ZNRMatrix::gatherFontsInto(ns::MutableSet* set) const {
    if (prototype_) prototype_->gatherFontsInto(set);
}

void ZNRMatrix::gatherTextAttributesInto(ns::MutableSet* set) const {
    if (prototype_) prototype_->gatherTextAttributesInto(set);
}

void ZNRMatrix::gatherParagraphStylesInto(ns::MutableSet* set) const {
    if (prototype_) prototype_->gatherParagraphStylesInto(set);
}

// Spacing lies between cells only, hence the minus one: a 20 by 10 cell in 3 columns and 2 rows
// with spacing 5 gives 20 * 3 + 5 * 2 = 70 by 10 * 2 + 5 * 1 = 25. The result goes to storeBounds
// because setBounds would resize the prototype instead.
void ZNRMatrix::fitToGraphics() {
    ZNRGraphic* model = prototype();
    if (!model) return;
    const ns::Rect cell = model->frame();
    storeBounds({cell.origin, {cell.size.width * columns_ + spacing_.width * (columns_ - 1),
                               cell.size.height * rows_ + spacing_.height * (rows_ - 1)}});
}

// The pitch is the cell size plus the spacing: a width of 20 and a spacing of 5 put column 2 at x
// 50. Cell (0, 0) has offset zero, and without a prototype the cell size counts as zero.
ns::Point ZNRMatrix::offsetOfCell(unsigned row, unsigned column) const {
    const ns::Size cell = prototype() ? prototype()->frame().size : ns::Size{};
    return {column * (cell.width + spacing_.width), row * (cell.height + spacing_.height)};
}

void ZNRMatrix::setNumberOfRows(unsigned rows) {
    // Clamping comes before the comparison, so asking for 0 rows in a one-row matrix records no
    // undo step. The lower limit of 1 also keeps the divisions by the row count in setBounds and
    // by the cell count in numberOfCopiesForItems valid. The upper limit comes from the object's
    // own class, so a subclass can change it.
    rows = std::clamp(rows, 1u, ns::metaclassCast<ZNRMatrix>(isa())->maxCount());
    if (rows == rows_) return;
    unsigned old = rows_;
    registerUndo([this, old] { setNumberOfRows(old); });
    rows_ = rows;
    fitToGraphics();
}

void ZNRMatrix::setNumberOfColumns(unsigned columns) {
    // Same rule as for rows: with the default limit of 100, a request for 500 becomes 100 before
    // it is compared and recorded.
    columns = std::clamp(columns, 1u, ns::metaclassCast<ZNRMatrix>(isa())->maxCount());
    if (columns == columns_) return;
    unsigned old = columns_;
    registerUndo([this, old] { setNumberOfColumns(old); });
    columns_ = columns;
    fitToGraphics();
}

void ZNRMatrix::setSpacing(ns::Size spacing) {
    const float most = ns::metaclassCast<ZNRMatrix>(isa())->maxSpacing();
    // Clamping would let NaN through, since its comparisons are false, so finiteness is tested
    // first. With the default limit, -3 becomes 0 and 1500 becomes 1000, while infinity becomes 0
    // and not the maximum.
    auto limit = [most](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, most) : 0.0f; };
    spacing = {limit(spacing.width), limit(spacing.height)};
    if (spacing == spacing_) return;
    ns::Size old = spacing_;
    registerUndo([this, old] { setSpacing(old); });
    spacing_ = spacing;
    fitToGraphics();
}

void ZNRMatrix::setWinding(int winding) {
    if (winding != ns::NonZeroWindingRule && winding != ns::EvenOddWindingRule)
        ns::raise(ns::NSInvalidArgumentException, "setWinding: %@ is no winding rule", winding);
    if (winding == winding_) return;
    int old = winding_;
    registerUndo([this, old] { setWinding(old); });
    winding_ = winding;
    // The rule alters how the path is filled but not where the cells lie, so the bounds need no
    // refit.
    setPathIsInvalid(true);
}

void ZNRMatrix::setDrawsPreview(bool flag) {
    if (flag == drawsPreview_) return;
    // The early return guarantees that the old value is the opposite of the new one, so it need
    // not be captured.
    registerUndo([this, flag] { setDrawsPreview(!flag); });
    drawsPreview_ = flag;
}

// Each cell gets an independent copy moved by its offset, bottom row first. The copies belong to
// the caller and the prototype stays in place; an empty matrix gives an empty list.
std::vector<ns::Ref<ZNRGraphic>> ZNRMatrix::cellGraphics() const {
    ZNRGraphic* model = prototype();
    std::vector<ns::Ref<ZNRGraphic>> cells;
    if (!model) return cells;
    for (unsigned row = 0; row < rows_; ++row)
        for (unsigned column = 0; column < columns_; ++column) {
            auto cell = ns::dynamicCast<ZNRGraphic>(model->copy());
            cell->moveBy(offsetOfCell(row, column));
            cells.push_back(cell);
        }
    return cells;
}

ns::Ref<ns::Array> ZNRMatrix::cellGraphicsArray() const { return ns::Array::with(cellGraphics()); }

// Works out the prototype size that makes the grid fill the requested rectangle and resizes the
// prototype. The matrix's own bounds are not stored here: they follow through
// containedGraphicDidChange and fitToGraphics. An empty matrix ignores the call.
void ZNRMatrix::setBounds(ns::Rect bounds) {
    ZNRGraphic* model = prototype();
    const ns::Rect old = this->bounds();
    if (bounds == old || !model) return;
    // The cells share the new size; the spacing stays.
    const ns::Rect cell = model->frame();
    // Takes out the fixed spacing before sharing the rest: 110 wide with 3 columns and spacing 10
    // leaves (110 - 20) / 3 = 30 per cell. If the cell was 20 wide, sx is 1.5.
    const float width = (bounds.size.width - spacing_.width * (columns_ - 1)) / columns_;
    const float height = (bounds.size.height - spacing_.height * (rows_ - 1)) / rows_;
    // When the spacing alone exceeds the requested width, the share is negative and counts as 0. A
    // cell without width cannot be scaled by a ratio, so it keeps its size.
    const float sx = cell.size.width > 0 ? std::max(width, 0.0f) / cell.size.width : 1;
    const float sy = cell.size.height > 0 ? std::max(height, 0.0f) / cell.size.height : 1;
    const ns::Rect b = model->bounds();
    const ns::Point c = model->center();
    // The cell is the prototype's frame, which can differ from its bounds, so the centre is placed
    // first and the scaled bounds are laid around it. A centre 10 to the right of the cell's
    // origin ends up 15 to the right of the new origin at sx 1.5.
    const ns::Point moved{bounds.origin.x + (c.x - cell.origin.x) * sx, bounds.origin.y + (c.y - cell.origin.y) * sy};
    const ns::Size size{b.size.width * sx, b.size.height * sy};
    model->setBounds({{moved.x - size.width / 2, moved.y - size.height / 2}, size});
}

// Only the prototype is moved, since the other cells are placed relative to it.
void ZNRMatrix::moveBy(ns::Point delta) {
    if (ZNRGraphic* model = prototype()) model->moveBy(delta);
}

bool ZNRMatrix::pathIsHitByPoint(ns::Point p, float viewScale) const {
    ZNRGraphic* model = prototype();
    if (!model) return false;
    for (unsigned row = 0; row < rows_; ++row)
        for (unsigned column = 0; column < columns_; ++column) {
            const ns::Point offset = offsetOfCell(row, column);
            // Shifts the point back into the first cell instead of moving the prototype, so one
            // graphic serves for every cell. Gaps between cells count only if the prototype's own
            // test accepts the point there.
            const ns::Point q{p.x - offset.x, p.y - offset.y};
            if (model->pathIsHitByPoint(model->convertPointFromContainingGraphic(q), viewScale)) return true;
        }
    return false;
}

ns::Ref<ns::BezierPath> ZNRMatrix::constructPath() const {
    ZNRGraphic* model = prototype();
    auto path = ns::BezierPath::bezierPath();
    path->setWindingRule(static_cast<ns::WindingRule>(winding_));
    if (!model) return path;
    for (unsigned row = 0; row < rows_; ++row)
        for (unsigned column = 0; column < columns_; ++column) {
            // The transform below changes the path in place, so each cell works on a copy and the
            // prototype's own path stays as it is.
            auto part = ns::dynamicCast<ns::BezierPath>(model->bezierPath()->copy());
            ns::AffineTransformStruct m = znrRotationAbout(model->center(), model->rotation());
            const ns::Point offset = offsetOfCell(row, column);
            // Adding the offset to the finished rotation moves the cell after turning it. Each
            // cell thus turns about its own centre, and the grid directions are not rotated.
            m.tX += offset.x, m.tY += offset.y;
            part->transformUsingAffineTransform(ns::make<ns::AffineTransform>(m).get());
            path->appendBezierPath(part.get());
        }
    return path;
}

// Needs a prototype; the callers see to that. The shift is added to the current transform, and
// restoring the graphics state keeps it from adding up from cell to cell.
void ZNRMatrix::drawPrototypeInCell(unsigned row, unsigned column) const {
    ns::GraphicsContext::saveGraphicsState();
    auto shift = ns::AffineTransform::transform();
    const ns::Point offset = offsetOfCell(row, column);
    shift->translateXBy(offset.x, offset.y);
    shift->concat();
    prototype_->draw();
    ns::GraphicsContext::restoreGraphicsState();
}

void ZNRMatrix::drawContents() const {
    if (!prototype_) return;
    // Merge items take precedence, so drawsPreview has no effect on this branch.
    if (const ZNRMergePageSet::Items* items = iteratedItems()) return drawItems(*items);
    for (unsigned row = 0; row < rows_; ++row)
        for (unsigned column = 0; column < columns_; ++column) {
            // Without previews only the prototype's cell is drawn in full.
            if (!drawsPreview_ && (row || column)) continue;
            drawPrototypeInCell(row, column);
        }
}

ns::Rect ZNRMatrix::marksBoxAtScale(float pixelsPerPoint) const {
    ns::Rect box = ZNRIteratingContainer::marksBoxAtScale(pixelsPerPoint);
    if (!prototype_ || rows_ == 0 || columns_ == 0) return box;
    // Cells lie on a lattice, so the corner cells' boxes bound all of them.
    const ns::Rect first = prototype_->framingBoxAtScale(pixelsPerPoint);
    // Subtracting the converted zero point leaves a pure displacement in base space, so a
    // transform between the matrix and the base also applies to the cell offsets. With a single
    // row or column the same corner is visited twice, which does not change the union.
    const ns::Point origin = convertPointToBase({0, 0});
    for (unsigned row : {0u, rows_ - 1})
        for (unsigned column : {0u, columns_ - 1}) {
            const ns::Point at = convertPointToBase(offsetOfCell(row, column));
            box = ns::UnionRect(box, ns::OffsetRect(first, at.x - origin.x, at.y - origin.y));
        }
    return box;
}

// Rounds up to whole prints: 13 items in 2 by 3 cells give (13 + 5) / 6 = 3. No items would give
// 0, so the minimum of 1 still yields one print.
std::size_t ZNRMatrix::numberOfCopiesForItems(const ZNRMergePageSet::Items& items) const {
    const std::size_t cells = std::size_t(rows_) * columns_;
    return std::max<std::size_t>((items.count + cells - 1) / cells, 1);
}

void ZNRMatrix::drawItems(const ZNRMergePageSet::Items& items) const {
    ZNRMergePageSet* own = ZNRMergePageSet::currentPageSetForDocument(document());
    const std::size_t cells = std::size_t(rows_) * columns_;
    // Each further print skips the items already placed: with 6 cells, continuation 1 starts at
    // item 6.
    const std::size_t first = own->continuation() * cells;
    // Stops at the last cell or the last item, whichever comes first, so leftover cells stay
    // empty. In 2 rows of 3, cell 0 goes to row 1, column 0 and cell 4 to row 0, column 1.
    for (std::size_t cell = 0; cell < cells && first + cell < items.count; ++cell) {
        auto itemSet = items.pageSetForItem(*own, first + cell);
        // The item's page set is current only for this pass of the loop, while the prototype
        // draws. It is declared before the scope and so outlives it.
        ZNRCurrentPageSetScope scope(document(), itemSet.get());
        // Row 0 is the bottom one: items start at the top left.
        drawPrototypeInCell(rows_ - 1 - unsigned(cell / columns_), unsigned(cell % columns_));
    }
}

std::string ZNRMatrix::summaryDescription() const {
    return ZNRGraphic::summaryDescription() + " " + std::to_string(rows_) + "x" + std::to_string(columns_);
}

void ZNRMatrix::encodeWithCoder(ns::Coder* coder) const {
    ZNRIteratingContainer::encodeWithCoder(coder);
    // A list of one, as the matrix's archives have always held it.
    coder->encodeObject(containedGraphicsArray().get(), "ZNRGraphics");
    coder->encodeInt64(rows_, "ZNRRows");
    coder->encodeInt64(columns_, "ZNRColumns");
    coder->encodeFloat(spacing_.width, "ZNRSpacingWidth");
    coder->encodeFloat(spacing_.height, "ZNRSpacingHeight");
    coder->encodeInt(winding_, "ZNRWinding");
    coder->encodeBool(drawsPreview_, "ZNRDrawsPreview");
}

ns::Ref<ns::Object> ZNRMatrix::initWithCoder(ns::Coder* coder) {
    ZNRIteratingContainer::initWithCoder(coder);
    auto list = ns::dynamicCast<ns::Array>(coder->decodeObjectForKey("ZNRGraphics"));
    // A missing list is an error, but an empty one is accepted and leaves the matrix without a
    // prototype.
    if (!list || list->count() > 1)
        ns::raise(ns::NSInvalidArgumentException, "%@: a matrix repeats one graphic", isa()->name());
    if (list->count() == 1) {
        ns::Ref<ZNRGraphic> graphic(ns::dynamicCast<ZNRGraphic>(list->objectAtIndex(0)));
        // A matrix inside its own prototype would never be freed and never finish drawing.
        if (!graphic || graphic.get() == this || graphic->containingGraphic() || isContainedIn(graphic.get()))
            ns::raise(ns::NSInvalidArgumentException, "%@: the archived prototype is not a graphic of its own",
                      isa()->name());
        // Stored directly, because decoding is no user change: replacePrototype would record an
        // undo step and refit the bounds while the counts and spacing are still unread.
        prototype_ = graphic;
        prototype_->setContainingGraphic(this);
    }
    auto* meta = ns::metaclassCast<ZNRMatrix>(isa());
    const std::int64_t rows = coder->decodeInt64ForKey("ZNRRows"), columns = coder->decodeInt64ForKey("ZNRColumns");
    // The range is checked in 64 bits before narrowing; otherwise 4294967297 would turn into 1 and
    // pass. Unlike the setters, decoding raises instead of clamping.
    if (rows < 1 || columns < 1 || rows > meta->maxCount() || columns > meta->maxCount())
        ns::raise(ns::NSInvalidArgumentException, "%@: %@ x %@ cells", isa()->name(), rows, columns);
    rows_ = static_cast<unsigned>(rows), columns_ = static_cast<unsigned>(columns);
    spacing_ = {coder->decodeFloatForKey("ZNRSpacingWidth"), coder->decodeFloatForKey("ZNRSpacingHeight")};
    // Written as a negated conjunction so that NaN, which fails every comparison, is rejected as
    // well.
    if (!(spacing_.width >= 0 && spacing_.width <= meta->maxSpacing() && spacing_.height >= 0 &&
          spacing_.height <= meta->maxSpacing()))
        ns::raise(ns::NSInvalidArgumentException, "%@: the archived spacing is out of range", isa()->name());
    winding_ = coder->decodeIntForKey("ZNRWinding");
    if (winding_ != ns::NonZeroWindingRule && winding_ != ns::EvenOddWindingRule)
        ns::raise(ns::NSInvalidArgumentException, "%@: %@ is no winding rule", isa()->name(), winding_);
    drawsPreview_ = coder->decodeBoolForKey("ZNRDrawsPreview");
    return ns::Ref<ns::Object>(this);
}
