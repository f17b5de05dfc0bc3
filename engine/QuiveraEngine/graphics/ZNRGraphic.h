#pragma once
// The base of everything drawn on a page. A graphic keeps its bounds in its
// own coordinate space, which is its containing graphic's space (or the
// page's, at the top) turned by `rotation` degrees, counter-clockwise, about
// the centre of the bounds. So an unrotated graphic's bounds read the same in
// both spaces, moving the bounds moves the graphic whatever its rotation, and
// a graphic's children share their container's own space.
//
// Every change records how to undo it on the graphic's undo manager (the
// document's, reached through the owning layer or the containing graphic),
// so callers only name the step.
#include "appkit/BezierPath.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Geometry.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ns {
template <class T>
class ClassBuilder;
class Array;
class Color;
class Dictionary;
class Font;
class GraphicsContext;
class Image;
class MutableArray;
class MutableSet;
class UndoManager;
} // namespace ns

class ZNRControlPoint;
class ZNRDocument;
class ZNRGraphicStyle;
class ZNRGridManager;
class ZNRGridRegion;
class ZNRLayer;
class ZNRMergeToken;
class ZNRPageView;
class ZNRPrintingCondition;
class ZNRSimpleShadow;

// Graphic types: a layer accepts graphics by the type of their class.
NS_EXPORT_STRINGS(ZNRGraphicTypeUser, ZNRGraphicTypeSystem, ZNRGraphicTypeGrid);

class NS_EXPORT ZNRGraphic : public ns::Object {
    NS_OBJECT(ZNRGraphic, ns::Object)
public:
    struct NS_EXPORT Meta : ns::Object::Meta {
        virtual std::string graphicType() const;
        bool isUserGraphicType() const;
        // The class the tool box offers for this class (nil: none), and every
        // class this one puts in the tool box.
        virtual ns::Class* toolBoxClass() const;
        virtual ns::Ref<ns::Array> toolBoxClasses() const;
        // The name of the tool that edits graphics of this class.
        virtual std::string toolName() const;
        virtual ns::Ref<ns::Image> graphicImage() const;
        // The user's name for the class, from the engine's string table.
        virtual std::string graphicName() const;
        // Tool-box order, lowest first.
        virtual float displayOrder() const;
        virtual ns::Ref<ns::Font> defaultFont() const;
        virtual ns::Ref<ns::Color> defaultFontForegroundColour() const;
        virtual ns::Ref<ns::Dictionary> defaultTextAttributes() const;
        // The styles a graphic of the class is given when made for the user.
        virtual ns::Ref<ZNRGraphicStyle> defaultFillStyle() const;
        virtual ns::Ref<ZNRGraphicStyle> defaultStrokeStyle() const;
        virtual ns::Ref<ZNRSimpleShadow> defaultShadow() const;
        virtual ns::Ref<ns::Array> defaultStyles() const;
        // The stroke that outlines a highlighted graphic.
        virtual ns::Ref<ZNRGraphicStyle> highlightStrokeStyle() const;
        // Orders classes by their user's names.
        int compareName(ns::Class* other) const;
        // The nearest superclass (or the class itself) that the tool box
        // would not offer: the family a plug-in class belongs to.
        ns::Class* abstractGraphicSuperclass() const;
        ns::Class* self() const { return const_cast<ns::Class*>(static_cast<const ns::Class*>(this)); }
    };
    static void describeClass(ns::ClassBuilder<ZNRGraphic>& b);

    ~ZNRGraphic() override;

    // Geometry, in the graphic's own coordinates unless said otherwise.
    ns::Rect bounds() const { return bounds_; }
    virtual void setBounds(ns::Rect bounds);
    void setBoundsSize(ns::Size size);
    // New bounds for a resize: a rotated graphic moves so that the points its
    // old and new bounds share stay where they were in the containing space.
    void setBoundsInPlace(ns::Rect bounds);
    // The smallest upright rectangle around the graphic in its containing
    // graphic's coordinates.
    ns::Rect frame() const;
    ns::Point center() const;
    void setOrigin(ns::Point origin);
    virtual void moveBy(ns::Point delta);
    float rotation() const { return rotation_; }
    // Degrees, kept within [0, 360).
    virtual void setRotation(float degrees);
    void rotateByDegrees(float degrees);
    // The rotation of the graphic's own space against the page.
    float rotationFromBase() const;
    virtual bool canBeRotated() const { return true; }
    // The largest size the graphic may take near `size`.
    virtual ns::Size limitedSizeWithSize(ns::Size size) const;

    // Conversions between the own space and the containing graphic's, and the
    // page's ("base").
    ns::Point convertPointToContainingGraphic(ns::Point p) const;
    ns::Point convertPointFromContainingGraphic(ns::Point p) const;
    ns::Point convertPointToBase(ns::Point p) const;
    ns::Point convertPointFromBase(ns::Point p) const;
    ns::Rect convertRectToContainingGraphic(ns::Rect r) const;
    ns::Rect convertRectToBase(ns::Rect r) const;
    // Points in this graphic's space into `graphic`'s (the page's when nil).
    void convertPoints(std::vector<ns::Point>& points, const ZNRGraphic* graphic) const;
    // The upright box of the page that the graphic's marks can reach drawn
    // at 100 %: its bounds, its styles' ink around the outline, what it draws
    // beyond them, and what its shadow covers.
    ns::Rect framingBox() const { return framingBoxAtScale(1); }
    // The same drawn with `pixelsPerPoint` device pixels to a point. Shadows
    // are offset and blurred in device pixels, so zoomed out they reach
    // further across the page; zoomed in, less.
    ns::Rect framingBoxAtScale(float pixelsPerPoint) const;

    // Containment. The containing graphic and the layer are back links; a
    // container sets them on the graphics it adopts.
    ZNRGraphic* containingGraphic() const { return containingGraphic_.get(); }
    void setContainingGraphic(ZNRGraphic* graphic) { containingGraphic_ = graphic; }
    // The owning layer: the containing graphic's, at the top the one set here.
    ZNRLayer* layer() const;
    void setLayer(ZNRLayer* layer);
    ZNRDocument* document() const;
    virtual ns::UndoManager* undoManager() const;
    bool isContainedIn(const ZNRGraphic* graphic) const;
    virtual bool isContainer() const { return false; }
    virtual bool canAddGraphics() const { return false; }
    // The report group the graphic merges from: the nearest container's that
    // is bound to one (nil: the document's master group applies).
    virtual ns::Object* effectiveMergeDataSource() const;
    // Whether the graphic prints for a record when it is a member of a
    // conditional group (elsewhere it is kept and has no effect). Setting it
    // is one undo step; nil removes it.
    ZNRPrintingCondition* printingCondition() const { return printingCondition_.get(); }
    void setPrintingCondition(ZNRPrintingCondition* condition);
    virtual bool canBecomeKeyGraphic() const { return false; }
    virtual bool isSelectable() const { return true; }
    virtual bool canSelectComponents() const { return false; }
    virtual ZNRGraphic* selectedComponent() const { return nullptr; }
    virtual void setSelectedComponent(ZNRGraphic* component);
    virtual bool selectNextComponent() { return false; }
    virtual bool selectPreviousComponent() { return false; }
    // The graphics inside this one whose frames meet the polygon (points in
    // this graphic's own space).
    virtual ns::Ref<ns::Array> graphicsHitByPolygon(const std::vector<ns::Point>& polygon) const;
    // The component under a point of the own space (nil: none).
    virtual ZNRGraphic* componentAtLocation(ns::Point location) const;

    // Gives a graphic just made its styles and shadow (no undo step: nothing
    // was shown yet); answers the graphic, as an initialiser reached by name does.
    ZNRGraphic* initWithStylesShadow(ns::Array* styles, ZNRSimpleShadow* shadow);

    // Styles: drawn in order, fills first by convention.
    const std::vector<ns::Ref<ZNRGraphicStyle>>& styles() const { return styles_; }
    ns::Ref<ns::Array> stylesArray() const;
    virtual void setStyles(const std::vector<ns::Ref<ZNRGraphicStyle>>& styles);
    void setStylesArray(ns::Array* styles);
    std::size_t numberOfStyles() const { return styles_.size(); }
    void addStyle(ZNRGraphicStyle* style);
    void replaceLastStyleWithStyle(ZNRGraphicStyle* style);
    // Each edit of the list below is one undo step; an index out of range
    // raises NSRangeException and changes nothing.
    ZNRGraphicStyle* styleAtIndex(std::size_t index) const;
    // `index` may be the count (appends).
    void insertStyleAtIndex(ZNRGraphicStyle* style, std::size_t index);
    void removeStyleAtIndex(std::size_t index);
    void replaceStyleAtIndexWithStyle(std::size_t index, ZNRGraphicStyle* style);
    // The style at `from` ends up at `to`; the others keep their order.
    void moveStyleAtIndexToIndex(std::size_t from, std::size_t to);
    ZNRSimpleShadow* shadow() const { return shadow_.get(); }
    virtual void setShadow(ZNRSimpleShadow* shadow);
    // Whether the graphic draws a shadow at all (every kind does unless it says otherwise).
    virtual bool shouldDrawShadow() const { return true; }
    // The shadow drawn in `colour`, one undo step; nothing without a shadow.
    void setShadowColor(ns::Color* colour);
    virtual bool acceptsFillStyles() const { return true; }
    virtual bool prefersFillStyles() const { return acceptsFillStyles(); }
    // The styles and shadow as one dictionary (the appearance on pasteboards),
    // and both set in one undo step; NSInvalidArgumentException for a
    // dictionary that is no appearance.
    ns::Ref<ns::Dictionary> appearance() const;
    void setAppearance(ns::Dictionary* appearance);
    // Every fill (or every stroke) of the graphic in the colour.
    void setFillStyleColour(ns::Color* colour);
    void setStrokeStyleColour(ns::Color* colour);
    virtual bool allowsAlphaChannelColours() const;
    bool hasFillStyle() const;
    bool hasStrokeStyle() const;
    float maxStrokeWidth() const;

    // The outline, in the own space: built by `constructPath` on first use
    // after `setPathIsInvalid(true)`, and used to draw, to hit-test and to
    // convert the graphic to a path.
    ns::BezierPath* bezierPath() const;
    void setPathIsInvalid(bool invalid);
    bool pathIsInvalid() const { return pathIsInvalid_; }
    // A point of the own space on or inside the outline; the tolerance of a
    // hit widens as the view zooms out.
    virtual bool pathIsHitByPoint(ns::Point p, float viewScale) const;
    bool strokePathIsHitByPoint(ns::Point p, float viewScale) const;

    // Creation and editing sessions.
    virtual ns::Ref<ZNRControlPoint> controlPointForCreation();
    virtual std::vector<ns::Ref<ZNRControlPoint>> controlPoints();
    virtual bool isValid() const;
    void beginEditing() { ++editingDepth_; }
    void endEditing();
    bool isEditing() const { return editingDepth_ > 0; }

    // Capabilities.
    virtual bool canSizeToFit() const { return false; }
    virtual bool canShapeText() const { return false; }
    virtual bool shouldShapeText() const { return false; }
    virtual bool canBeConvertedToPath() const { return true; }
    virtual bool canBeFlattenedToPath() const { return false; }
    virtual bool canSetAttributedString() const { return false; }
    // What the metrics inspector may change: the bounds' size, or instead a
    // length along the graphic (a line's).
    virtual bool canSetBoundsSize() const { return true; }
    virtual bool canSetLength() const { return false; }
    // 0 for graphics without a length; setting it is one undo step.
    virtual float length() const { return 0; }
    virtual void setLength(float) {}

    // Grid snapping through the page's grid manager, when the document's grid is on.
    virtual ns::Point gridPoint(ns::Point p) const;
    void setOriginOnGrid(ns::Point origin);
    // The origin at a location of the page view (page coordinates), on the grid.
    void setOriginAtLocation(ns::Point location, ZNRPageView* pageView);
    // Widens and heightens the bounds, keeping the origin, until the far
    // corner lies on grid lines (nothing while the grid is off).
    void growToGrid();

    // Highlights show where a drag would drop: page views draw them on screen
    // over the graphic. They are not saved, copied or undone.
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted() { setHighlight(true, highlightInterior_); }
    void setUnhighlighted() { setHighlight(false, highlightInterior_); }
    bool highlightsInterior() const { return highlightInterior_; }
    void setHighlightInterior(bool flag) { setHighlight(highlighted_, flag); }
    // Asks the page views showing the graphic's page to draw it again where
    // its marks, shadow, highlight and handles reach. Costs a few loads while
    // no view shows the page (a merge binding records, a document opening).
    void setNeedsDisplay() const;
    // What the graphic draws, or where, is about to change / has changed:
    // the views redraw the area before and after, drawn together at the next
    // event step, whoever made the change (a tool, an inspector, a script, an
    // undo, a merge). Every change recorded for undo (`registerUndo`) tells
    // the first, new bounds and rotation (`storeBounds`, `setRotation`) the
    // second; a subclass whose drawing grows beyond its old area without new
    // bounds tells the second itself.
    void willChangeDrawing() const { setNeedsDisplay(); }
    void didChangeDrawing() const { setNeedsDisplay(); }

    // The merge tokens the graphic shows, each once, in the order they appear.
    virtual ns::Ref<ns::Array> mergeTokens() const;
    // Puts `replacement` where the graphic shows `token` (that very token,
    // else tokens equal to it), as one undo step; false when it shows none.
    virtual bool replaceMergeToken(ZNRMergeToken* token, ZNRMergeToken* replacement);
    // The grid region a grid graphic stands for (nil for every other graphic).
    virtual ZNRGridRegion* gridRegion() const { return nullptr; }
    // The grid manager this graphic's placement answers to (nil: none).
    ZNRGridManager* gridManager() const;

    // Gatherers add what the graphic uses to a set, for the panels that show
    // the selection's colours, fonts and attributes.
    virtual void gatherColorsInto(ns::MutableSet* set) const;
    virtual void gatherStrokeColorsInto(ns::MutableSet* set) const;
    virtual void gatherFillColorsInto(ns::MutableSet* set) const;
    virtual void gatherShadowColorsInto(ns::MutableSet* set) const;
    virtual void gatherTextColorsInto(ns::MutableSet*) const {}
    virtual void gatherTextBackgroundColorsInto(ns::MutableSet*) const {}
    virtual void gatherFontsInto(ns::MutableSet*) const {}
    virtual void gatherTextAttributesInto(ns::MutableSet*) const {}
    virtual void gatherUnderlineStylesInto(ns::MutableSet*) const {}
    virtual void gatherStrikethroughStylesInto(ns::MutableSet*) const {}
    virtual void gatherParagraphStylesInto(ns::MutableSet*) const {}

    // Names for menus, undo steps and logs.
    virtual std::string localizedNameForUndo() const;
    virtual std::string summaryDescription() const;
    std::string description() const override;

    // Draws the styles over the outline, then what a subclass adds, into the
    // current graphics context, whose coordinates are the containing graphic's.
    void draw() const;

    // Archives hold the bounds, rotation, styles and shadow; the containing
    // graphic and layer are set by whoever holds the graphic.
    NS_CODING_SUPPORTED
    // A copy has the same geometry, styles and shadow, and no containing
    // graphic or layer.
    ns::Ref<ns::Object> copy() const override;

protected:
    ZNRGraphic();
    ZNRGraphic(const std::vector<ns::Ref<ZNRGraphicStyle>>& styles, ZNRSimpleShadow* shadow);
    ZNRGraphic(const ZNRGraphic& other);

    // Builds the outline in the own space; the base gives the bounds' rectangle.
    virtual ns::Ref<ns::BezierPath> constructPath() const;
    // Draws what lies over the styles (text, images, children).
    virtual void drawContents() const;
    // The upright box of the page that `draw` inks before its shadow, with
    // `pixelsPerPoint` device pixels to a point: the bounds with each style's
    // box for the outline. A kind that draws beyond them adds that.
    virtual ns::Rect marksBoxAtScale(float pixelsPerPoint) const;
    // How far the styles draw past the outline.
    float stylesReach() const;
    // `marks` with the shadow they cast, offset (y up) and blurred in device
    // pixels whatever the current transform.
    static ns::Rect boxWithShadow(ns::Rect marks, ns::Size offset, float blurRadius, float pixelsPerPoint);
    // The styles, then the contents. A graphic that takes more room for one
    // draw (a merge's longer value) draws its styles over that room instead.
    virtual void drawStylesAndContents() const;
    // Draws the styles over `outline`: the graphic's own, or one made for a
    // single draw.
    void drawStyles(const ns::BezierPath* outline) const;
    // Told after the geometry changed, so caches and containers follow.
    virtual void geometryDidChange();
    // Told by a contained graphic after its geometry changed.
    virtual void containedGraphicDidChange(ZNRGraphic* graphic);
    // Records `undo` on the undo manager (nothing while there is none), and
    // announces the change about to be made (`willChangeDrawing`).
    void registerUndo(std::function<void()> undo);
    // Records `undo` alone: for a change made among many whose whole area the
    // caller redraws once before and once after, on doing and undoing alike.
    void recordUndo(std::function<void()> undo);
    // The bounds without recording undo, for subclasses that keep related
    // state in step (a container moving its children); announces the new area.
    void storeBounds(ns::Rect bounds);
    // Exact text for floats in summaries.
    static std::string numberText(double value);

private:
    ns::Rect bounds_{};
    float rotation_ = 0;
    ns::Weak<ZNRGraphic> containingGraphic_;
    ns::Weak<ZNRLayer> layer_;
    std::vector<ns::Ref<ZNRGraphicStyle>> styles_;
    ns::Ref<ZNRSimpleShadow> shadow_;
    ns::Ref<ZNRPrintingCondition> printingCondition_;
    mutable ns::Ref<ns::BezierPath> path_;
    mutable bool pathIsInvalid_ = true;
    int editingDepth_ = 0;
    bool highlighted_ = false;
    bool highlightInterior_ = false;

    // What a plain fill followed by a plain solid outline (most shapes)
    // draws with, read from the two styles once until they change: a page
    // of them draws without visiting a style, dash or colour per graphic.
    struct PlainFillAndOutline {
        ns::RGBA fill;
        ns::RGBA line;
        float width;
        ns::LineCapStyle cap;
        ns::LineJoinStyle join;
        ns::WindingRule windingRule;
    };
    mutable std::optional<PlainFillAndOutline> plainStyles_;
    mutable bool plainStylesRead_ = false;

    void setHighlight(bool highlighted, bool interior);
    // The settings of `styles` when they are one plain fill and one solid
    // outline in single colours, not clipping; nothing for any other list.
    static std::optional<PlainFillAndOutline> readPlainFillAndOutline(const std::vector<ns::Ref<ZNRGraphicStyle>>& styles);
    // Draws `outline` from `plainStyles_` on plain pixels; whether it did.
    bool drawPlainFillAndOutline(const ns::BezierPath* outline) const;
};
