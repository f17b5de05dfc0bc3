/*
 * Holds what graphics share: bounds, rotation, styles, shadow, a cached outline, hit tests, undo,
 * drawing and archiving. Setters that change the picture first call registerUndo, which also
 * announces the coming change to the views, then store the value, invalidate the outline if it is
 * affected, and finish with didChangeDrawing. An invalid outline is rebuilt by bezierPath on the
 * next request, and the invalidation climbs through the containers. Layer, document and undo
 * manager are found by climbing the same chain. Bounds are kept unrotated; the conversion methods
 * and draw apply the turn about the centre.
 */
#include "QuiveraEngine/graphics/ZNRGraphic.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/graphics/ZNRBoundsControlPoint.h"
#include "QuiveraEngine/graphics/ZNRGeometry.h"
#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/graphics/ZNRPage+ZNRGrid.h"
#include "QuiveraEngine/graphics/ZNRPrintingCondition.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "QVKBasicApplication/KLTBezierPath.h"

#include "appkit/AffineTransform.h"
#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/FillThenStroke.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "foundation/archives/Coder.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Set.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

NS_DEFINE_STRINGS(ZNRGraphicTypeUser, ZNRGraphicTypeSystem, ZNRGraphicTypeGrid);

NS_DEFINE_CLASS(ZNRGraphic)

void ZNRGraphic::describeClass(ns::ClassBuilder<ZNRGraphic>& b) {
    b.version(1);
    NS_METHODS(b, frame, center, moveBy, rotateByDegrees, rotationFromBase, canBeRotated, limitedSizeWithSize,
               convertPointToContainingGraphic, convertPointFromContainingGraphic, convertPointToBase,
               convertPointFromBase, convertRectToContainingGraphic, convertRectToBase, containingGraphic,
               document, undoManager, isContainer, canAddGraphics, canBecomeKeyGraphic, isSelectable,
               canSelectComponents, selectNextComponent, selectPreviousComponent, componentAtLocation,
               numberOfStyles, addStyle, replaceLastStyleWithStyle, acceptsFillStyles, allowsAlphaChannelColours,
               hasFillStyle, hasStrokeStyle, maxStrokeWidth, bezierPath, controlPointForCreation, isValid,
               beginEditing, endEditing, isEditing, canSizeToFit, canShapeText, shouldShapeText,
               canBeConvertedToPath, canBeFlattenedToPath, canSetAttributedString, gridPoint, setOriginOnGrid,
               gatherColorsInto, gatherStrokeColorsInto, gatherFillColorsInto, gatherShadowColorsInto,
               gatherTextColorsInto, gatherTextBackgroundColorsInto, gatherFontsInto, gatherTextAttributesInto,
               gatherUnderlineStylesInto, gatherStrikethroughStylesInto, gatherParagraphStylesInto,
               localizedNameForUndo, summaryDescription, Meta::graphicType, Meta::isUserGraphicType,
               Meta::toolBoxClass, Meta::toolBoxClasses, Meta::toolName, Meta::graphicImage, Meta::graphicName,
               Meta::displayOrder, Meta::defaultFont, Meta::defaultTextAttributes, Meta::abstractGraphicSuperclass,
               Meta::defaultFontForegroundColour, Meta::defaultFillStyle, Meta::defaultStrokeStyle, Meta::defaultShadow,
               Meta::defaultStyles, Meta::highlightStrokeStyle, Meta::compareName, prefersFillStyles,
               setFillStyleColour, setStrokeStyleColour, gridRegion, gridManager, growToGrid, isHighlighted,
               setHighlighted, setUnhighlighted, highlightsInterior, setHighlightInterior, setNeedsDisplay, mergeTokens)
        .method("setOriginAtLocation:inPageView:", &ZNRGraphic::setOriginAtLocation)
        .method("initWithStyles:shadow:", &ZNRGraphic::initWithStylesShadow)
        NS_MEMBERS(styleAtIndex, shouldDrawShadow, setShadowColor)
        .method("insertStyle:atIndex:", &ZNRGraphic::insertStyleAtIndex)
        .method("removeStyleAtIndex:", &ZNRGraphic::removeStyleAtIndex)
        .method("replaceStyleAtIndex:withStyle:", &ZNRGraphic::replaceStyleAtIndexWithStyle)
        .method("moveStyleAtIndex:toIndex:", &ZNRGraphic::moveStyleAtIndexToIndex)
        .method("replaceMergeToken:withMergeToken:", &ZNRGraphic::replaceMergeToken)
        NS_PROPERTIES((appearance, setAppearance), (bounds, setBounds), (rotation, setRotation))
        .property("styles", &ZNRGraphic::stylesArray, &ZNRGraphic::setStylesArray)
        NS_PROPERTIES((shadow, setShadow), (selectedComponent, setSelectedComponent))
        NS_MEMBERS(setBoundsSize, setOrigin, setPathIsInvalid)
        .method("pathIsHitByPoint:viewScale:", &ZNRGraphic::pathIsHitByPoint)
        .method("strokePathIsHitByPoint:viewScale:", &ZNRGraphic::strokePathIsHitByPoint)
        NS_MEMBERS(draw, framingBox, effectiveMergeDataSource, canSetBoundsSize, canSetLength)
        NS_PROPERTIES((length, setLength), (printingCondition, setPrintingCondition));
}

// ---- class side

std::string ZNRGraphic::Meta::graphicType() const { return ZNRGraphicTypeUser; }

bool ZNRGraphic::Meta::isUserGraphicType() const { return graphicType() == ZNRGraphicTypeUser; }

ns::Class* ZNRGraphic::Meta::toolBoxClass() const { return nullptr; }

ns::Ref<ns::Array> ZNRGraphic::Meta::toolBoxClasses() const {
    std::vector<ns::Ref<ns::Object>> classes;
    // A class that overrides only toolBoxClass gets a list of one; with none the list is empty.
    if (ns::Class* cls = toolBoxClass()) classes.emplace_back(cls);
    return ns::Array::with(classes);
}

std::string ZNRGraphic::Meta::toolName() const { return "Graphic"; }

// The picture shipped under the class's name; without one the tool box titles
// the cell with the graphic's name. Looked for once per class: the morph pane
// asks every class of a family at each revert, and a class without a picture
// would search every bundle's files again each time.
ns::Ref<ns::Image> ZNRGraphic::Meta::graphicImage() const {
    static std::unordered_map<const ns::Class*, ns::Ref<ns::Image>> pictures;
    auto [found, added] = pictures.try_emplace(self());
    // An entry is added on the first request even when no picture is found, and that empty entry
    // answers later requests.
    if (added) found->second = ns::Ref<ns::Image>(ns::Image::imageNamed(name()));
    return found->second;
}

std::string ZNRGraphic::Meta::graphicName() const {
    // The key is the class name without its prefix: ZNRContainer looks up "Container".
    std::string key = name().starts_with("ZNR") ? name().substr(3) : name();
    return QuiveraEngineLocalizedString(key, key);
}

float ZNRGraphic::Meta::displayOrder() const { return 10.0f; }

ns::Ref<ns::Font> ZNRGraphic::Meta::defaultFont() const { return ns::Font::fontWithNameSize("Helvetica", 12); }

ns::Ref<ns::Color> ZNRGraphic::Meta::defaultFontForegroundColour() const { return ns::Color::blackColor(); }

ns::Ref<ZNRGraphicStyle> ZNRGraphic::Meta::defaultFillStyle() const { return ZNRGraphicFillStyle::fillStyle(); }

ns::Ref<ZNRGraphicStyle> ZNRGraphic::Meta::defaultStrokeStyle() const { return ZNRGraphicLineStyle::strokeStyle(); }

ns::Ref<ZNRSimpleShadow> ZNRGraphic::Meta::defaultShadow() const { return nullptr; }

ns::Ref<ns::Array> ZNRGraphic::Meta::defaultStyles() const {
    std::vector<ns::Ref<ZNRGraphicStyle>> styles;
    // Styles are drawn in list order, so the stroke comes after the fill and lies over it. A class
    // that answers null for either one simply goes without it.
    if (auto fill = defaultFillStyle()) styles.push_back(fill);
    if (auto stroke = defaultStrokeStyle()) styles.push_back(stroke);
    return ns::Array::with(styles);
}

ns::Ref<ZNRGraphicStyle> ZNRGraphic::Meta::highlightStrokeStyle() const {
    return ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(ns::Color::colorWithCalibratedRed(0.2, 0.4, 1.0, 1.0).get(), 2,
                                                           nullptr);
}

int ZNRGraphic::Meta::compareName(ns::Class* other) const {
    auto* meta = ns::metaclassCast<ZNRGraphic>(other);
    // A class that is not a graphic sorts by its class name, and null sorts as an empty name,
    // ahead of the rest.
    const std::string mine = graphicName(), theirs = meta ? meta->graphicName() : other ? other->name() : "";
    return mine < theirs ? -1 : mine > theirs ? 1 : 0;
}

ns::Ref<ns::Dictionary> ZNRGraphic::Meta::defaultTextAttributes() const {
    auto attributes = ns::make<ns::MutableDictionary>();
    attributes->setObjectForKey(defaultFont().get(), ns::NSFontAttributeName);
    attributes->setObjectForKey(defaultFontForegroundColour().get(), ns::NSForegroundColorAttributeName);
    return attributes;
}

ns::Class* ZNRGraphic::Meta::abstractGraphicSuperclass() const {
    // Climbs past classes that have a tool box class and stops at the first without one, which may
    // be the starting class itself, or at ZNRGraphic. That stop also keeps the cast in the loop
    // from meeting a class that is no graphic.
    ns::Class* cls = self();
    while (cls != ZNRGraphic::classObject() && ns::metaclassCast<ZNRGraphic>(cls)->toolBoxClass()) cls = cls->superclass();
    return cls;
}

// ---- life

ZNRGraphic::ZNRGraphic() = default;

ZNRGraphic::ZNRGraphic(const std::vector<ns::Ref<ZNRGraphicStyle>>& styles, ZNRSimpleShadow* shadow)
    : styles_(styles), shadow_(shadow) {}

ZNRGraphic* ZNRGraphic::initWithStylesShadow(ns::Array* styles, ZNRSimpleShadow* shadow) {
    // Goes through the setters, so the styles are type-checked; a null list means no styles. A
    // graphic with neither container nor layer has no undo manager, so nothing is recorded then.
    if (styles) setStylesArray(styles);
    else setStyles({});
    setShadow(shadow);
    return this;
}

// The layer, the cached path, the highlight and the editing depth are not carried over: a copy
// starts unattached and builds its own outline.
ZNRGraphic::ZNRGraphic(const ZNRGraphic& other)
    // Styles and shadows never change once made, so copies share them.
    : ns::Object(), bounds_(other.bounds_), rotation_(other.rotation_), styles_(other.styles_), shadow_(other.shadow_),
      printingCondition_(other.printingCondition_) {}

ZNRGraphic::~ZNRGraphic() = default;

ns::Ref<ns::Object> ZNRGraphic::copy() const { return ns::make<ZNRGraphic>(*this); }

// ---- geometry

void ZNRGraphic::setBounds(ns::Rect bounds) {
    // Equal bounds return before the undo is registered, so a drag step that changes nothing
    // leaves no empty undo step.
    if (bounds == bounds_) return;
    ns::Rect old = bounds_;
    registerUndo([this, old] { setBounds(old); });
    storeBounds(bounds);
}

void ZNRGraphic::storeBounds(ns::Rect bounds) {
    // The current bounds stand in for parts that are not numbers: a NaN width keeps the old width,
    // while an x of 5e9 becomes 1e9. No undo is registered here; that is the caller's part.
    bounds_ = znrLimitedBounds(bounds, bounds_);
    geometryDidChange();
    didChangeDrawing();
}

void ZNRGraphic::setBoundsSize(ns::Size size) { setBounds({bounds_.origin, size}); }

void ZNRGraphic::setBoundsInPlace(ns::Rect bounds) {
    // For an unrotated graphic the new bounds can be stored as they are, since there the held side
    // does not move.
    if (rotation_ != 0) {
        // The rotation turns about the centre, which the resize moves by d;
        // shifting by R(d) - d puts the shared points back.
        const ns::Point oldCenter = center();
        const ns::Point d{bounds.origin.x + bounds.size.width / 2 - oldCenter.x,
                          bounds.origin.y + bounds.size.height / 2 - oldCenter.y};
        // Take a 10 by 10 box at the origin, turned 90 degrees and widened to 20. The centre goes
        // from (5, 5) to (10, 5), so d is (5, 0), turned is (0, 5) and the box shifts by (-5, 5).
        // Its first corner then still appears at (10, 0), as before.
        const ns::Point turned = znrRotatePointAbout(d, {0, 0}, rotation_);
        bounds = ns::OffsetRect(bounds, turned.x - d.x, turned.y - d.y);
    }
    setBounds(bounds);
}

void ZNRGraphic::setOrigin(ns::Point origin) { setBounds({origin, bounds_.size}); }

void ZNRGraphic::moveBy(ns::Point delta) {
    if (delta.x == 0 && delta.y == 0) return;
    setBounds(ns::OffsetRect(bounds_, delta.x, delta.y));
}

ns::Point ZNRGraphic::center() const {
    return {bounds_.origin.x + bounds_.size.width / 2, bounds_.origin.y + bounds_.size.height / 2};
}

ns::Rect ZNRGraphic::frame() const { return convertRectToContainingGraphic(bounds_); }

void ZNRGraphic::setRotation(float degrees) {
    // fmod keeps the sign, hence the correction: -90 becomes 270 and 450 becomes 90. A full turn
    // on an upright graphic comes out as 0 and returns without an undo step.
    float normal = std::fmod(degrees, 360.0f);
    if (normal < 0) normal += 360.0f;
    if (normal == rotation_ || !canBeRotated()) return;
    float old = rotation_;
    registerUndo([this, old] { setRotation(old); });
    // Stored only after registerUndo, which announces the change while the graphic still has its
    // old place.
    rotation_ = normal;
    geometryDidChange();
    didChangeDrawing();
}

void ZNRGraphic::rotateByDegrees(float degrees) { setRotation(rotation_ + degrees); }

float ZNRGraphic::rotationFromBase() const {
    // Each level only turns and shifts its contents, so the angles add up: 300 inside a container
    // at 90 gives 390, answered as 30.
    float total = rotation_;
    for (ZNRGraphic* g = containingGraphic(); g; g = g->containingGraphic()) total += g->rotation();
    total = std::fmod(total, 360.0f);
    return total < 0 ? total + 360.0f : total;
}

ns::Size ZNRGraphic::limitedSizeWithSize(ns::Size size) const {
    // ZNRBoundsControlPoint compares this answer with the size it asked for and reports the move
    // as refused when they differ.
    return {std::max(size.width, 0.0f), std::max(size.height, 0.0f)};
}

// ---- conversions

ns::Point ZNRGraphic::convertPointToContainingGraphic(ns::Point p) const {
    return rotation_ == 0 ? p : znrRotatePointAbout(p, center(), rotation_);
}

ns::Point ZNRGraphic::convertPointFromContainingGraphic(ns::Point p) const {
    // The centre stays where it is under the rotation, so the same centre serves both directions
    // and the opposite angle undoes the turn exactly but for rounding.
    return rotation_ == 0 ? p : znrRotatePointAbout(p, center(), -rotation_);
}

ns::Point ZNRGraphic::convertPointToBase(ns::Point p) const {
    // Works outwards from this graphic: each turn is about a centre given in the coordinates of
    // the next container.
    for (const ZNRGraphic* g = this; g; g = g->containingGraphic()) p = g->convertPointToContainingGraphic(p);
    return p;
}

ns::Point ZNRGraphic::convertPointFromBase(ns::Point p) const {
    // The reverse of convertPointToBase, so the outermost container's turn must be undone first
    // and this graphic's last. Another order would turn about the wrong centres.
    if (ZNRGraphic* container = containingGraphic()) p = container->convertPointFromBase(p);
    return convertPointFromContainingGraphic(p);
}

ns::Rect ZNRGraphic::convertRectToContainingGraphic(ns::Rect r) const {
    // The result is the upright box round the turned corners, so it can be larger than the
    // rectangle: a 10 by 10 square at 45 degrees gives about 14.14 each way. Converting that box
    // back does not restore the first one.
    std::vector<ns::Point> corners = znrRectCorners(r);
    for (auto& corner : corners) corner = convertPointToContainingGraphic(corner);
    return znrBoundingRect(corners);
}

ns::Rect ZNRGraphic::convertRectToBase(ns::Rect r) const {
    std::vector<ns::Point> corners = znrRectCorners(r);
    for (auto& corner : corners) corner = convertPointToBase(corner);
    return znrBoundingRect(corners);
}

ns::Rect ZNRGraphic::framingBoxAtScale(float pixelsPerPoint) const {
    const ns::Rect marks = marksBoxAtScale(pixelsPerPoint);
    if (!shadow_) return marks;
    return boxWithShadow(marks, shadow_->shadowOffset(), shadow_->shadowBlurRadius(), pixelsPerPoint);
}

ns::Rect ZNRGraphic::boxWithShadow(ns::Rect marks, ns::Size offset, float blurRadius, float pixelsPerPoint) {
    // The blurred mask reaches a pixel past the blur radius.
    const float perPoint = 1 / std::max(pixelsPerPoint, 1e-3f);
    // Offset and blur count in pixels and are divided by the scale. At 2 pixels per point a blur
    // of 3 reaches (3 + 1) / 2 = 2 points, and an offset of (4, -4) moves the cast by (2, -2).
    // Marks of 10 by 10 at the origin then give a box from (0, -4), 14 by 14. The floor on the
    // scale avoids a division by zero.
    const float blur = (std::ceil(std::max(blurRadius, 0.f)) + 1) * perPoint;
    const ns::Rect cast = ns::OffsetRect(marks, offset.width * perPoint, offset.height * perPoint);
    return ns::UnionRect(marks, ns::InsetRect(cast, -blur, -blur));
}

float ZNRGraphic::stylesReach() const {
    // A stroke is centred on its path, so half its width lies outside; a style with a larger
    // outset of its own takes over.
    float reach = maxStrokeWidth() / 2;
    for (const auto& style : styles_) reach = std::max(reach, style->drawingOutset());
    return reach;
}

ns::Rect ZNRGraphic::marksBoxAtScale(float) const {
    // The bounds hold what the contents draw; each style adds its ink. A
    // line's bounds have no height: they count by their place.
    ns::Rect box = bounds_;
    // The outline is fetched only when there are styles to measure, which spares building a path
    // that nothing would use.
    const ns::BezierPath* outline = styles_.empty() ? nullptr : bezierPath();
    for (const auto& style : styles_) {
        const ns::Rect ink = style->drawnBoxOfPath(outline);
        if (ns::IsEmptyRect(ink)) continue;
        const float x0 = std::min(ns::MinX(box), ns::MinX(ink)), x1 = std::max(ns::MaxX(box), ns::MaxX(ink));
        const float y0 = std::min(ns::MinY(box), ns::MinY(ink)), y1 = std::max(ns::MaxY(box), ns::MaxY(ink));
        box = {{x0, y0}, {x1 - x0, y1 - y0}};
    }
    // Converted last, after the ink has been added in the graphic's own coordinates, so that boxes
    // of graphics at different depths can be joined.
    return convertRectToBase(box);
}

void ZNRGraphic::convertPoints(std::vector<ns::Point>& points, const ZNRGraphic* graphic) const {
    for (auto& p : points) {
        // Base coordinates are the common ground between two graphics that may sit in different
        // containers. With a null target the points stay in base coordinates.
        p = convertPointToBase(p);
        if (graphic) p = graphic->convertPointFromBase(p);
    }
}

// ---- containment

ZNRLayer* ZNRGraphic::layer() const {
    // The container is asked first, so a graphic's own layer_ counts only while it is outermost.
    if (ZNRGraphic* container = containingGraphic()) return container->layer();
    return layer_.get();
}

void ZNRGraphic::setLayer(ZNRLayer* layer) { layer_ = layer; }

ZNRDocument* ZNRGraphic::document() const {
    ZNRLayer* owner = layer();
    return owner ? owner->document() : nullptr;
}

ns::Object* ZNRGraphic::effectiveMergeDataSource() const {
    // A graphic has no data source of its own here: the question climbs the containers and ends in
    // null at the outermost.
    ZNRGraphic* container = containingGraphic();
    return container ? container->effectiveMergeDataSource() : nullptr;
}

void ZNRGraphic::setPrintingCondition(ZNRPrintingCondition* condition) {
    if (condition == printingCondition_.get()) return;
    // The closure holds a counted reference, so the old condition lives as long as the undo step
    // may need to restore it.
    registerUndo([this, old = printingCondition_] { setPrintingCondition(old.get()); });
    printingCondition_ = condition;
}

ns::UndoManager* ZNRGraphic::undoManager() const {
    // Follows the same path as layer(). A null answer means that changes are made without being
    // recorded.
    if (ZNRGraphic* container = containingGraphic()) return container->undoManager();
    ZNRLayer* owner = layer_.get();
    return owner ? owner->undoManager() : nullptr;
}

bool ZNRGraphic::isContainedIn(const ZNRGraphic* graphic) const {
    // Starts from the container, so a graphic does not count as contained in itself.
    for (ZNRGraphic* g = containingGraphic(); g; g = g->containingGraphic())
        if (g == graphic) return true;
    return false;
}

// A graphic without components ignores the selection; the polygon hits and the component lookup
// below likewise answer empty and null. Kinds with parts override them, as ZNRConditionalGroup
// does for polygon hits.
void ZNRGraphic::setSelectedComponent(ZNRGraphic*) {}

ns::Ref<ns::Array> ZNRGraphic::graphicsHitByPolygon(const std::vector<ns::Point>&) const {
    return ns::Array::with(std::vector<ns::Ref<ns::Object>>{});
}

ZNRGraphic* ZNRGraphic::componentAtLocation(ns::Point) const { return nullptr; }

// ---- styles

ns::Ref<ns::Array> ZNRGraphic::stylesArray() const { return ns::Array::with(styles_); }

void ZNRGraphic::setStyles(const std::vector<ns::Ref<ZNRGraphicStyle>>& styles) {
    // The edits of single styles below change a copy of the list and come here, so each is one
    // undo step holding the whole old list.
    auto old = styles_;
    registerUndo([this, old] { setStyles(old); });
    styles_ = styles;
    // Without this drawPlainFillAndOutline would go on painting the colours and width read from
    // the old styles.
    plainStylesRead_ = false;
    setPathIsInvalid(true);
    // A wider stroke reaches further than the old styles did.
    didChangeDrawing();
}

void ZNRGraphic::setStylesArray(ns::Array* styles) {
    std::vector<ns::Ref<ZNRGraphicStyle>> list;
    if (styles)
        for (const auto& item : *styles) {
            // The list is checked in full before setStyles is called, so a wrong item raises with
            // the graphic unchanged.
            auto style = ns::dynamicCast<ZNRGraphicStyle>(item);
            if (!style) ns::raise(ns::NSInvalidArgumentException, "setStyles: %@ is not a style", item->description());
            list.push_back(style);
        }
    setStyles(list);
}

void ZNRGraphic::addStyle(ZNRGraphicStyle* style) {
    auto list = styles_;
    list.emplace_back(style);
    setStyles(list);
}

void ZNRGraphic::replaceLastStyleWithStyle(ZNRGraphicStyle* style) {
    // With no last style to replace, the new one becomes the first.
    if (styles_.empty()) return addStyle(style);
    auto list = styles_;
    list.back() = ns::Ref<ZNRGraphicStyle>(style);
    setStyles(list);
}

namespace {
void checkGraphicStyleIndex(const char* operation, std::size_t index, std::size_t limit) {
    // The limit itself is excluded. Insertion passes the count plus one so that a style can go in
    // at the end: with two styles 0 to 2 pass, and 3 raises "beyond 2".
    if (index >= limit)
        ns::raise(ns::NSRangeException, "%s: index %lu beyond %lu styles", operation, (unsigned long)index,
                  (unsigned long)(limit ? limit - 1 : 0));
}
} // namespace

ZNRGraphicStyle* ZNRGraphic::styleAtIndex(std::size_t index) const {
    checkGraphicStyleIndex("styleAtIndex:", index, styles_.size());
    return styles_[index].get();
}

void ZNRGraphic::insertStyleAtIndex(ZNRGraphicStyle* style, std::size_t index) {
    checkGraphicStyleIndex("insertStyle:atIndex:", index, styles_.size() + 1);
    auto list = styles_;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), ns::Ref<ZNRGraphicStyle>(style));
    setStyles(list);
}

void ZNRGraphic::removeStyleAtIndex(std::size_t index) {
    checkGraphicStyleIndex("removeStyleAtIndex:", index, styles_.size());
    auto list = styles_;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    setStyles(list);
}

void ZNRGraphic::replaceStyleAtIndexWithStyle(std::size_t index, ZNRGraphicStyle* style) {
    checkGraphicStyleIndex("replaceStyleAtIndex:withStyle:", index, styles_.size());
    auto list = styles_;
    list[index] = ns::Ref<ZNRGraphicStyle>(style);
    setStyles(list);
}

void ZNRGraphic::moveStyleAtIndexToIndex(std::size_t from, std::size_t to) {
    checkGraphicStyleIndex("moveStyleAtIndex:toIndex:", from, styles_.size());
    checkGraphicStyleIndex("moveStyleAtIndex:toIndex:", to, styles_.size());
    if (from == to) return;
    auto list = styles_;
    // The target index is the place in the finished list. Moving 0 to 2 in A, B, C erases A,
    // leaving B, C, and inserts at 2 to give B, C, A. The reference is taken first because erasing
    // destroys the slot.
    ns::Ref<ZNRGraphicStyle> moving = list[from];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), moving);
    setStyles(list);
}

void ZNRGraphic::setShadow(ZNRSimpleShadow* shadow) {
    if (shadow == shadow_.get()) return;
    ns::Ref<ZNRSimpleShadow> old = shadow_;
    registerUndo([this, old] { setShadow(old.get()); });
    // A shadow does not alter the outline, so the path stays valid and only the drawing is
    // announced.
    shadow_ = ns::Ref<ZNRSimpleShadow>(shadow);
    didChangeDrawing();
}

void ZNRGraphic::setShadowColor(ns::Color* colour) {
    // The recoloured shadow is a new object, since shadows are shared with copies and must not
    // change. Without a shadow the call does nothing.
    if (shadow_) setShadow(shadow_->shadowWithInk(colour).get());
}

ns::Ref<ns::Dictionary> ZNRGraphic::appearance() const { return ZNRMakeAppearance(styles_, shadow_.get()); }

void ZNRGraphic::setAppearance(ns::Dictionary* appearance) {
    std::vector<ns::Ref<ZNRGraphicStyle>> styles;
    ns::Ref<ZNRSimpleShadow> shadow;
    // Everything is read into locals first, so a dictionary that cannot be read raises before
    // either setter has run.
    if (!appearance || !ZNRReadAppearance(appearance, &styles, &shadow))
        ns::raise(ns::NSInvalidArgumentException, "setAppearance: not an appearance");
    setStyles(styles);
    setShadow(shadow.get());
}

void ZNRGraphic::setFillStyleColour(ns::Color* colour) {
    auto list = styles_;
    for (auto& style : list)
        if (style->isFillType()) style = style->styleWithInk(colour);
    setStyles(list);
}

void ZNRGraphic::setStrokeStyleColour(ns::Color* colour) {
    auto list = styles_;
    for (auto& style : list)
        if (style->isStrokeStyle()) style = style->styleWithInk(colour);
    setStyles(list);
}

bool ZNRGraphic::allowsAlphaChannelColours() const {
    ZNRDocument* owner = document();
    // Outside a document no rule applies, so alpha is allowed.
    return !owner || owner->allowsAlphaChannelColours();
}

bool ZNRGraphic::hasFillStyle() const {
    for (const auto& style : styles_)
        if (style->isFillType()) return true;
    return false;
}

bool ZNRGraphic::hasStrokeStyle() const {
    for (const auto& style : styles_)
        if (style->isStrokeStyle()) return true;
    return false;
}

float ZNRGraphic::maxStrokeWidth() const {
    float width = 0;
    // Only line styles count here; other styles that draw beyond the path are covered by their
    // outset in stylesReach.
    for (const auto& style : styles_) if (auto* line = ns::dynamicCast<ZNRGraphicLineStyle>(style.get())) width = std::max(width, line->width());
    return width;
}

// ---- outline and hits

ns::BezierPath* ZNRGraphic::bezierPath() const {
    // The path is cached between changes and belongs to this graphic. Code that needs to alter it
    // must copy it, as strokePathIsHitByPoint does, and a pointer kept across a rebuild may no
    // longer be valid.
    if (pathIsInvalid_ || !path_) {
        path_ = constructPath();
        pathIsInvalid_ = false;
    }
    return path_.get();
}

void ZNRGraphic::setPathIsInvalid(bool invalid) {
    pathIsInvalid_ = invalid;
    // The container is told even if this path was already invalid. Passing false only clears the
    // flag: it builds nothing and tells nobody.
    if (invalid && containingGraphic()) containingGraphic()->containedGraphicDidChange(this);
}

ns::Ref<ns::BezierPath> ZNRGraphic::constructPath() const { return ns::BezierPath::bezierPathWithRect(bounds_); }

namespace {

// Thin and hairline strokes stay easy to hit at every zoom.
float strokeHitSlack(float viewScale) { return 4.0f / (viewScale > 0 ? viewScale : 1.0f); }

// Whether `p` lies so far from the path that neither its fill nor its widest
// stroke (mitred corners included) can reach it. Most graphics of a crowded
// page are: this spares them the fill test and the stroked copy of their path.
bool outOfReach(const ns::BezierPath* path, ns::Point p, float strokeWidth) {
    // A mitred corner sticks out by up to the limit times half the width: width 4 with limit 10
    // reaches 20, and one more unit is added as margin. The control points' box encloses the
    // curve, so nothing that could be hit is rejected.
    float reach = strokeWidth / 2 * std::max(1.0f, path->miterLimit());
    return !ns::PointInRect(p, ns::InsetRect(path->controlPointBounds(), -reach - 1, -reach - 1));
}

} // namespace

bool ZNRGraphic::pathIsHitByPoint(ns::Point p, float viewScale) const {
    ns::BezierPath* path = bezierPath();
    if (path->isEmpty()) return false;
    // The slack is included, so this early answer does not reject points that the wider band in
    // strokePathIsHitByPoint would accept.
    if (outOfReach(path, p, maxStrokeWidth() + strokeHitSlack(viewScale))) return false;
    // A graphic with no styles at all is hit inside like a filled one; one with only a stroke is
    // hit along its line.
    if ((hasFillStyle() || styles_.empty()) && path->containsPoint(p)) return true;
    return strokePathIsHitByPoint(p, viewScale);
}

bool ZNRGraphic::strokePathIsHitByPoint(ns::Point p, float viewScale) const {
    ns::BezierPath* path = bezierPath();
    if (path->isEmpty()) return false;
    const float slack = strokeHitSlack(viewScale);
    if (outOfReach(path, p, maxStrokeWidth() + slack)) return false;
    auto band = ns::dynamicCast<ns::BezierPath>(path->copy());
    // The slack is 4 / scale: at scale 2 a stroke of width 2 gets a band of 4, one unit more on
    // each side, which is two units on screen. At scale 1 the band is 6.
    band->setLineWidth(maxStrokeWidth() + slack);
    // Dashes are dropped from the copy so that a click in a gap still hits the line.
    band->setLineDash({}, 0);
    return band->strokeContainsPoint(p);
}

// ---- editing

ns::Ref<ZNRControlPoint> ZNRGraphic::controlPointForCreation() {
    // The drag that creates a graphic moves its top right handle, so the bottom left corner stays
    // where the drag began. Dragging across that corner switches the handle.
    return ns::make<ZNRBoundsControlPoint>(this, ZNRBoundsControlPoint::TopRight);
}

std::vector<ns::Ref<ZNRControlPoint>> ZNRGraphic::controlPoints() {
    std::vector<ns::Ref<ZNRControlPoint>> points;
    for (int handle = 0; handle < ZNRBoundsControlPoint::HandleCount; ++handle)
        points.push_back(ns::make<ZNRBoundsControlPoint>(this, static_cast<ZNRBoundsControlPoint::Handle>(handle)));
    return points;
}

// One side is enough, so a level or upright line with a zero height or width is valid; a graphic
// with neither is not.
bool ZNRGraphic::isValid() const { return bounds_.size.width > 0 || bounds_.size.height > 0; }

ZNRGridManager* ZNRGraphic::gridManager() const {
    ZNRLayer* owner = layer();
    // The grid belongs to the page, so a graphic outside a layer has none and gridPoint then
    // returns its point unchanged.
    return owner ? ZNRPageCurrentGridManager(owner->page()) : nullptr;
}

ns::Point ZNRGraphic::gridPoint(ns::Point p) const {
    ZNRGridManager* manager = gridManager();
    if (!manager) return p;
    // The grid lies on the page: snap there and come back.
    return convertPointFromBase(manager->gridPoint(convertPointToBase(p)));
}

void ZNRGraphic::setOriginOnGrid(ns::Point origin) { setOrigin(gridPoint(origin)); }

void ZNRGraphic::setOriginAtLocation(ns::Point location, ZNRPageView*) {
    // Page views show their page in page coordinates, the base of every graphic.
    ZNRGraphic* container = containingGraphic();
    setOriginOnGrid(container ? container->convertPointFromBase(location) : location);
}

void ZNRGraphic::growToGrid() {
    ZNRGridManager* manager = gridManager();
    // A grid that is switched off leaves the size alone.
    if (!manager || !manager->isEnabled()) return;
    const ns::Rect box = bounds();
    const ns::Point far = convertPointToBase({box.origin.x + box.size.width, box.origin.y + box.size.height});
    const ns::Size cell = manager->cellSizeAtPoint(far);
    // With cells of 10, an edge at 23 snapped to 20 moves on to 30, while one at 27 snapped to 30
    // stays. The small tolerance keeps an edge already on a line from gaining a whole cell through
    // rounding.
    ns::Point snapped = manager->gridPoint(far);
    // Rounding may land short of the edge: growing goes on to the next line.
    if (snapped.x < far.x - 1e-3f) snapped.x += cell.width;
    if (snapped.y < far.y - 1e-3f) snapped.y += cell.height;
    const ns::Point corner = convertPointFromBase(snapped);
    // The origin is kept and the larger of the old and snapped size is taken for each side, so
    // this never shrinks the graphic.
    setBounds({box.origin, {std::max(corner.x - box.origin.x, box.size.width), std::max(corner.y - box.origin.y, box.size.height)}});
}

void ZNRGraphic::setHighlight(bool highlighted, bool interior) {
    // The highlight is a state of the display: it takes no undo step and only asks for a redraw,
    // and only when something differs.
    if (highlighted == highlighted_ && interior == highlightInterior_) return;
    highlighted_ = highlighted;
    highlightInterior_ = interior;
    setNeedsDisplay();
}

void ZNRGraphic::setNeedsDisplay() const {
    ZNRLayer* owner = layer();
    ZNRPage* page = owner ? owner->page() : nullptr;
    // Without a layer, a page or a view on that page there is nothing to redraw.
    if (!page || !page->hasPageViews()) return;
    for (ns::Object* view : page->pageViews())
        if (auto* pageView = ns::dynamicCast<ZNRPageView>(view)) pageView->graphicNeedsDisplay(this);
}

// A plain graphic holds no merge tokens, which is why the replacement below answers false.
ns::Ref<ns::Array> ZNRGraphic::mergeTokens() const { return ns::make<ns::MutableArray>(); }

bool ZNRGraphic::replaceMergeToken(ZNRMergeToken*, ZNRMergeToken*) { return false; }

void ZNRGraphic::endEditing() {
    // Edits may nest, so this only closes the innermost. An end without a begin leaves the depth
    // at zero.
    if (editingDepth_ > 0) --editingDepth_;
}

// ---- hooks

void ZNRGraphic::geometryDidChange() { setPathIsInvalid(true); }

// Invalidating this path tells its own container in turn, so a change deep inside reaches the
// outermost graphic.
void ZNRGraphic::containedGraphicDidChange(ZNRGraphic*) { setPathIsInvalid(true); }

void ZNRGraphic::registerUndo(std::function<void()> undo) {
    // Every change records its undo first: what the graphic draws is about to change.
    willChangeDrawing();
    // Looked up after the announcement, so views are told of the change even when there is nobody
    // to record it.
    ns::UndoManager* manager = undoManager();
    if (!manager) return;
    // An undo may restore state that no setter announces (a table's layout
    // stored as it was): the views show where the graphic was and where it goes.
    manager->registerUndoWithTarget(this, [this, undo = std::move(undo)] {
        // The undo step may drop the last other reference to this graphic; holding one here keeps
        // it alive until didChangeDrawing has returned.
        ns::Ref<ZNRGraphic> keep(this);
        willChangeDrawing();
        undo();
        didChangeDrawing();
    });
}

void ZNRGraphic::recordUndo(std::function<void()> undo) {
    // Unlike registerUndo this announces nothing to the views, neither now nor when the step is
    // undone, so the step itself must see to any redraw.
    if (ns::UndoManager* manager = undoManager()) manager->registerUndoWithTarget(this, std::move(undo));
}

void ZNRGraphic::drawContents() const {}

void ZNRGraphic::draw() const {
    ns::GraphicsContext::saveGraphicsState();
    // The turn is set before anything is drawn, so styles and contents can use the unrotated
    // bounds. It and the shadow belong to the saved graphics state, and restoring that keeps them
    // from reaching the next graphic.
    if (rotation_ != 0) ns::make<ns::AffineTransform>(znrRotationAbout(center(), rotation_))->concat();
    if (shadow_) shadow_->set();
    drawStylesAndContents();
    ns::GraphicsContext::restoreGraphicsState();
}

void ZNRGraphic::drawStylesAndContents() const {
    // The styles come first, so the contents lie on top of them.
    drawStyles(bezierPath());
    drawContents();
}

namespace {

// A plain fill followed by a plain outline of the same path (most shapes)
// draws through one path built once; whether it did.
bool drawFillThenOutline(const ZNRGraphicStyle& first, const ZNRGraphicStyle& second, const ns::BezierPath* outline) {
    // The classes must match exactly: a subclass may draw in its own way, which the joint path
    // would bypass.
    if (first.isa() != ZNRGraphicFillStyle::classObject() || second.isa() != ZNRGraphicLineStyle::classObject())
        return false;
    const auto& fill = static_cast<const ZNRGraphicFillStyle&>(first);
    const auto& line = static_cast<const ZNRGraphicLineStyle&>(second);
    // A clipping line cuts to the path's inside; a fill of another winding rule fills a copy.
    if (!outline || outline->isEmpty() || line.clip() ||
        fill.windingRule() != static_cast<int>(outline->windingRule()) || !ns::GraphicsContext::currentContext())
        return false;
    // This path carries only stroke settings, never points, and serves every call. Whatever the
    // stroke reads must therefore be set anew each time, or it would come from the graphic drawn
    // before.
    static ns::BezierPath* const settings = ns::make<ns::BezierPath>().detach();
    settings->setMiterLimit(outline->miterLimit());
    settings->setFlatness(outline->flatness());
    // A width of 0 asks for the thinnest line the device can draw.
    line.configurePathWithWidth(settings, line.width() > 0 ? line.width() : KLTBezierPath::deviceHairlineWidth());
    ns::FillThenStrokePath(*outline, *settings, *fill.ink(), *line.ink());
    return true;
}

} // namespace

std::optional<ZNRGraphic::PlainFillAndOutline>
ZNRGraphic::readPlainFillAndOutline(const std::vector<ns::Ref<ZNRGraphicStyle>>& styles) {
    // Only a list of exactly one plain fill followed by one plain line qualifies. Their values are
    // copied out, so they hold only until the styles change.
    if (styles.size() != 2 || styles[0]->isa() != ZNRGraphicFillStyle::classObject() ||
        styles[1]->isa() != ZNRGraphicLineStyle::classObject())
        return std::nullopt;
    const auto& fill = static_cast<const ZNRGraphicFillStyle&>(*styles[0]);
    const auto& line = static_cast<const ZNRGraphicLineStyle&>(*styles[1]);
    // Named colours follow the system's catalog, and patterns are images: both are read when drawn.
    auto single = [](const ns::Color* colour) {
        return colour && !colour->isPatternColor() && colour->colorSpaceName() != ns::NSNamedColorSpace;
    };
    // A clipped or dashed line, or one without a dash object, needs the style's own drawing and is
    // turned down here.
    if (line.clip() || !line.dash() || !line.dash()->isSolid() || !single(fill.ink()) || !single(line.ink()))
        return std::nullopt;
    return PlainFillAndOutline{fill.ink()->rgba(),
                               line.ink()->rgba(),
                               line.width(),
                               static_cast<ns::LineCapStyle>(line.cap()),
                               static_cast<ns::LineJoinStyle>(line.join()),
                               static_cast<ns::WindingRule>(fill.windingRule())};
}

bool ZNRGraphic::drawPlainFillAndOutline(const ns::BezierPath* outline) const {
    // The flag is separate from the result because "does not qualify" is worth remembering too: it
    // leaves plainStyles_ empty without reading the styles at each draw.
    if (!plainStylesRead_) {
        plainStyles_ = readPlainFillAndOutline(styles_);
        plainStylesRead_ = true;
    }
    // The winding rule is compared at each draw because the outline can be rebuilt while the
    // styles stay the same.
    if (!plainStyles_ || !outline || outline->isEmpty() || plainStyles_->windingRule != outline->windingRule())
        return false;
    // Solid lines only: the settings' dash stays empty.
    static ns::BezierPath* const settings = ns::make<ns::BezierPath>().detach();
    settings->setLineWidth(plainStyles_->width > 0 ? plainStyles_->width : KLTBezierPath::deviceHairlineWidth());
    settings->setLineCapStyle(plainStyles_->cap);
    settings->setLineJoinStyle(plainStyles_->join);
    settings->setMiterLimit(outline->miterLimit());
    settings->setFlatness(outline->flatness());
    return ns::FillThenStrokePlainPath(*outline, *settings, plainStyles_->fill, plainStyles_->line);
}

void ZNRGraphic::drawStyles(const ns::BezierPath* outline) const {
    // The quickest way comes first: the cached pair, then neighbouring pairs, then one style at a
    // time.
    if (drawPlainFillAndOutline(outline)) return;
    for (std::size_t k = 0; k < styles_.size(); ++k) {
        if (k + 1 < styles_.size() && drawFillThenOutline(*styles_[k], *styles_[k + 1], outline)) {
            // Skips the line just drawn with its fill. For fill, line, fill the first pass draws
            // two styles, and the next goes on with the third.
            ++k;
            continue;
        }
        styles_[k]->drawPath(outline, const_cast<ZNRGraphic*>(this));
    }
}

// ---- gatherers

void ZNRGraphic::gatherColorsInto(ns::MutableSet* set) const {
    // All parts add to one set, so a colour used by both a fill and a stroke is gathered once.
    gatherStrokeColorsInto(set);
    gatherFillColorsInto(set);
    gatherShadowColorsInto(set);
    gatherTextColorsInto(set);
}

void ZNRGraphic::gatherStrokeColorsInto(ns::MutableSet* set) const {
    for (const auto& style : styles_)
        if (style->isStrokeStyle())
            if (ns::Color* colour = style->ink()) set->addObject(colour);
}

void ZNRGraphic::gatherFillColorsInto(ns::MutableSet* set) const {
    for (const auto& style : styles_)
        if (style->isFillType())
            if (ns::Color* colour = style->ink()) set->addObject(colour);
}

void ZNRGraphic::gatherShadowColorsInto(ns::MutableSet* set) const {
    if (shadow_)
        if (ns::Color* colour = shadow_->ink()) set->addObject(colour);
}

// ---- names

std::string ZNRGraphic::localizedNameForUndo() const {
    return ns::metaclassCast<ZNRGraphic>(isa())->graphicName();
}

std::string ZNRGraphic::numberText(double value) {
    char text[32];
    // Six significant digits without trailing zeros, so 45.5 reads "45.5" and 90 reads "90"; the
    // buffer has ample room for that format.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string ZNRGraphic::summaryDescription() const {
    std::string text = isa()->name() + " " + ns::StringFromRect(bounds_);
    // An upright graphic leaves the angle out.
    if (rotation_ != 0) text += " rotated " + numberText(rotation_);
    return text;
}

std::string ZNRGraphic::description() const { return "<" + summaryDescription() + ">"; }

// ---- archives

void ZNRGraphic::encodeWithCoder(ns::Coder* coder) const {
    if (!coder->allowsKeyedCoding()) ns::raise(ns::NSInvalidArgumentException, "%@ needs a keyed archiver", isa()->name());
    coder->encodeFloat(bounds_.origin.x, "ZNRBoundsX");
    coder->encodeFloat(bounds_.origin.y, "ZNRBoundsY");
    coder->encodeFloat(bounds_.size.width, "ZNRBoundsWidth");
    coder->encodeFloat(bounds_.size.height, "ZNRBoundsHeight");
    // Zero rotation, empty styles and absent objects are not written. initWithCoder asks whether
    // the objects are there but reads the rotation directly, counting on 0 for a missing key.
    if (rotation_ != 0) coder->encodeFloat(rotation_, "ZNRRotation");
    if (!styles_.empty()) coder->encodeObject(stylesArray().get(), "ZNRStyles");
    if (shadow_) coder->encodeObject(shadow_.get(), "ZNRShadow");
    if (printingCondition_) coder->encodeObject(printingCondition_.get(), "ZNRPrintingCondition");
}

ns::Ref<ns::Object> ZNRGraphic::initWithCoder(ns::Coder* coder) {
    if (!coder->allowsKeyedCoding()) ns::raise(ns::NSInvalidArgumentException, "%@ needs a keyed archive", isa()->name());
    bounds_ = {{coder->decodeFloatForKey("ZNRBoundsX"), coder->decodeFloatForKey("ZNRBoundsY")},
               {coder->decodeFloatForKey("ZNRBoundsWidth"), coder->decodeFloatForKey("ZNRBoundsHeight")}};
    // Checked before anything is computed from the bounds: a NaN or infinity would spread through
    // the centre into each conversion.
    if (!std::isfinite(bounds_.origin.x) || !std::isfinite(bounds_.origin.y) || !std::isfinite(bounds_.size.width) ||
        !std::isfinite(bounds_.size.height) || bounds_.size.width < 0 || bounds_.size.height < 0)
        ns::raise(ns::NSInvalidArgumentException, "%@: the archived bounds are not a rectangle", isa()->name());
    float rotation = coder->decodeFloatForKey("ZNRRotation");
    // fmod of an infinite angle is NaN, so this must be ruled out before the angle is reduced.
    if (!std::isfinite(rotation)) ns::raise(ns::NSInvalidArgumentException, "%@: the archived rotation is not a number", isa()->name());
    rotation_ = std::fmod(rotation, 360.0f) + (rotation < 0 ? 360.0f : 0.0f);
    if (coder->containsValueForKey("ZNRStyles")) {
        auto list = ns::dynamicCast<ns::Array>(coder->decodeObjectForKey("ZNRStyles"));
        if (!list) ns::raise(ns::NSInvalidArgumentException, "%@: the archived styles are not a list", isa()->name());
        for (const auto& item : *list) {
            auto style = ns::dynamicCast<ZNRGraphicStyle>(item);
            if (!style) ns::raise(ns::NSInvalidArgumentException, "%@: an archived style is not a style", isa()->name());
            // Added straight to the list, without setStyles, so reading an archive registers no
            // undo; the flag below is then cleared by hand.
            styles_.push_back(style);
        }
        plainStylesRead_ = false;
    }
    if (coder->containsValueForKey("ZNRShadow")) {
        shadow_ = ns::dynamicCast<ZNRSimpleShadow>(coder->decodeObjectForKey("ZNRShadow"));
        // A wrong class makes the cast null, so an archive naming some other object here raises
        // and does not lose the shadow silently.
        if (!shadow_) ns::raise(ns::NSInvalidArgumentException, "%@: the archived shadow is not a shadow", isa()->name());
    }
    if (coder->containsValueForKey("ZNRPrintingCondition")) {
        printingCondition_ = ns::dynamicCast<ZNRPrintingCondition>(coder->decodeObjectForKey("ZNRPrintingCondition"));
        if (!printingCondition_)
            ns::raise(ns::NSInvalidArgumentException, "%@: the archived printing condition is not one", isa()->name());
    }
    // An outline built before decoding would show the old bounds.
    pathIsInvalid_ = true;
    return ns::Ref<ns::Object>(this);
}
