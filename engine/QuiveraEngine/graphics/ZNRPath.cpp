/*
 * Holds an outline in the graphic's own space next to the bounds kept by the base class. A new
 * outline sets the bounds through storeOutline(), while new bounds stretch the outline in
 * setBounds(). Changes replace outline_ with another path instead of editing it, so undo steps can
 * keep the old one without copying it.
 */
#include "QuiveraEngine/graphics/ZNRPath.h"

#include "QuiveraEngine/graphics/ZNRPathCoding.h"

#include "appkit/AffineTransform.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRPath)

void ZNRPath::describeClass(ns::ClassBuilder<ZNRPath>& b) {
    NS_METHODS(b, setBezierPath, flattenPath, pathWithBezierPath, pathWithGraphic);
}

ZNRPath::ZNRPath() : outline_(ns::BezierPath::bezierPath()) {}

// The copy gets its own outline, so the two graphics share no path.
ZNRPath::ZNRPath(const ZNRPath& other)
    : ZNRGraphic(other), outline_(ns::dynamicCast<ns::BezierPath>(other.outline_->copy())) {}

ns::Ref<ZNRPath> ZNRPath::pathWithBezierPath(const ns::BezierPath* path) {
    auto graphic = ns::make<ZNRPath>();
    graphic->setBezierPath(path);
    return graphic;
}

ns::Ref<ZNRPath> ZNRPath::pathWithGraphic(const ZNRGraphic* graphic) {
    auto path = pathWithBezierPath(graphic->bezierPath());
    // The path's own space turns about its bounds' centre, which may differ
    // from the graphic's: place it so that every point lands where it was.
    path->setRotation(graphic->rotation());
    // With equal rotations the two spaces differ only by a shift, so comparing where (0, 0) lands
    // is enough: (5, 2) here and (8, 1) there means moving by (3, -1).
    ns::Point mine = path->convertPointToContainingGraphic({0, 0});
    ns::Point theirs = graphic->convertPointToContainingGraphic({0, 0});
    path->moveBy({theirs.x - mine.x, theirs.y - mine.y});
    path->setStyles(graphic->styles());
    path->setShadow(graphic->shadow());
    return path;
}

void ZNRPath::storeOutline(ns::Ref<ns::BezierPath> path) {
    outline_ = std::move(path);
    storeBounds(outline_->isEmpty() ? ns::Rect{} : outline_->bounds());
}

void ZNRPath::setBezierPath(const ns::BezierPath* path) {
    ns::Ref<ns::BezierPath> old = outline_;
    // Undo comes back through this method, which registers the redo.
    registerUndo([this, old] { setBezierPath(old.get()); });
    storeOutline(ns::dynamicCast<ns::BezierPath>(path->copy()));
}

void ZNRPath::setBounds(ns::Rect bounds) {
    const ns::Rect old = this->bounds();
    if (bounds == old) return;
    // Stretch the outline from the old bounds onto the new.
    ns::AffineTransformStruct m;
    // An outline without width, such as a vertical line, can't be scaled across and is only
    // shifted. Going from x 10, width 20 to x 50, width 40 gives a factor of 2 and a shift of 30,
    // so 10 maps to 50 and 30 to 90.
    m.m11 = old.size.width > 0 ? double(bounds.size.width) / old.size.width : 1;
    m.m22 = old.size.height > 0 ? double(bounds.size.height) / old.size.height : 1;
    m.tX = bounds.origin.x - old.origin.x * m.m11;
    m.tY = bounds.origin.y - old.origin.y * m.m22;
    auto path = ns::dynamicCast<ns::BezierPath>(outline_->copy());
    path->transformUsingAffineTransform(ns::make<ns::AffineTransform>(m).get());
    ns::Ref<ns::BezierPath> oldPath = outline_;
    registerUndo([this, oldPath, old] {
        setBezierPath(oldPath.get());
        // Must follow setBezierPath(), which sets the bounds from the outline; these may differ
        // from the old ones.
        storeBounds(old);
    });
    outline_ = path;
    storeBounds(bounds);
}

void ZNRPath::flattenPath() { setBezierPath(outline_->bezierPathByFlatteningPath().get()); }

ns::Ref<ns::BezierPath> ZNRPath::constructPath() const { return ns::dynamicCast<ns::BezierPath>(outline_->copy()); }

void ZNRPath::encodeWithCoder(ns::Coder* coder) const {
    ZNRGraphic::encodeWithCoder(coder);
    znrEncodePath(coder, outline_.get(), "ZNROutline");
}

ns::Ref<ns::Object> ZNRPath::initWithCoder(ns::Coder* coder) {
    ns::Rect bounds = (ZNRGraphic::initWithCoder(coder), this->bounds());
    outline_ = znrDecodePath(coder, "ZNROutline");
    // Keeps the archived bounds instead of measuring the outline, as setBounds() can leave the two
    // different.
    storeBounds(bounds);
    return ns::Ref<ns::Object>(this);
}
