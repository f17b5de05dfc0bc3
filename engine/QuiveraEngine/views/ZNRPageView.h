#pragma once
// Shows one page of a document and edits it. The view's bounds are the
// page's rectangle in points (y up); its frame is the page scaled by
// `viewScale`, or the rectangle a document view gives it. Selection and key
// graphic belong to the page, so every view of a page shows the same ones;
// editing goes through the page and its layers, which record the undo steps.
// The view registers itself with its page, which tells it (by selector) of
// page selection changes, orientation changes and updated rectangles.
//
// Subclasses in the UI layer (the page editor) extend the hooks at the end
// and take the events; the engine's view draws, hit-tests and edits.
#include "appkit/View.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/views/ZNRGraphicDrawingIndex.h"

#include <set>

namespace ns {
class Data;
class Image;
class Array;
class Notification;
}

class ZNRControlPoint;
class ZNRDocument;
class ZNRGraphic;
class ZNRGridManager;
class ZNRPage;

class NS_EXPORT ZNRPageView : public ns::View {
    NS_OBJECT(ZNRPageView, ns::View)
    static void describeClass(ns::ClassBuilder<ZNRPageView>& b);

    ~ZNRPageView() override;

    static ns::Ref<ZNRPageView> pageViewWithPage(ZNRPage* page);
    // Shows `page` at scale 1; answers the receiver.
    virtual ZNRPageView* initWithPage(ZNRPage* page);
    // Moves the view to another page (re-registering it) without other change.
    void _setPage(ZNRPage* page);
    void setPage(ZNRPage* page);
    ZNRPage* page() const { return page_.get(); }
    ZNRDocument* document() const;
    // The page editor answers YES.
    virtual bool isEditor() const { return false; }
    ns::UndoManager* undoManager() const;
    bool isLocked() const;
    bool isUnlocked() const { return !isLocked(); }
    ZNRLayer* selectedLayer() const;
    ZNRGridManager* currentGridManager() const;

    // Screen points per page point. A view on its own sizes its frame from
    // the page; inside a document view the document view sets it.
    float viewScale() const { return viewScale_; }
    void setViewScale(float scale);
    void setFrameSizeFromPage();

    // Selection (the page's).
    const ZNRGraphicList& selectedGraphics() const;
    void setSelectedGraphics(const ZNRGraphicList& graphics);
    ZNRGraphic* selectedGraphic() const;
    void setSelectedGraphic(ZNRGraphic* graphic);
    std::size_t numberOfSelectedGraphics() const;
    void addGraphicToSelection(ZNRGraphic* graphic);
    void addGraphicsToSelection(const ZNRGraphicList& graphics);
    void removeGraphicFromSelection(ZNRGraphic* graphic);
    void deselectAllGraphics();
    void selectAllGraphics();
    bool selectNextGraphic();
    bool selectPreviousGraphic();
    void deleteSelection();
    void scrollSelectionToVisible();

    // Key graphics: the container being edited inside, and its chain out to
    // the top-level graphic (the root).
    ZNRGraphic* keyGraphic() const;
    void setKeyGraphic(ZNRGraphic* graphic);
    std::vector<ns::Ref<ZNRGraphic>> keyGraphics() const;
    // `graphics` ordered outermost first.
    std::vector<ns::Ref<ZNRGraphic>> orderedKeyGraphics(const std::vector<ns::Ref<ZNRGraphic>>& graphics) const;
    ZNRGraphic* rootGraphic() const;
    std::vector<ns::Ref<ZNRGraphic>> rootGraphics() const;
    // The innermost graphic at `location` that can become the key graphic.
    ZNRGraphic* keyGraphicAtLocation(ns::Point location) const;
    bool setKeyGraphicAtLocation(ns::Point location);

    // Hit tests at a location of the page (the view's coordinates), topmost first.
    ZNRGraphic* graphicAtLocation(ns::Point location) const;
    ZNRGraphic* selectableGraphicAtLocation(ns::Point location) const;
    ZNRGraphic* selectedGraphicAtLocation(ns::Point location) const;
    // The topmost selectable graphic under the location that lies behind
    // every selected graphic there (for clicking through a selection).
    ZNRGraphic* graphicBehindSelectedGraphicsAtLocation(ns::Point location) const;
    // The places a person tells apart on the page by what they show, for a
    // program that looks for them by name: each table cell as
    // "<column heading> header", "... row", "... break row" and "... end
    // row". Pairs of a name and a frame in this view.
    ns::Ref<ns::Array> publishedParts() const;
    ns::Ref<ZNRControlPoint> controlPointAtLocation(ns::Point location) const;

    // Editing: through the page and layers, each an undo step of theirs.
    void addGraphic(ZNRGraphic* graphic);
    void removeGraphic(ZNRGraphic* graphic);
    void deleteGraphic(ZNRGraphic* graphic);
    void moveGraphics(const ZNRGraphicList& graphics, ns::Point delta);
    // Moves by whole grid cells (the cell at the graphic's origin).
    void moveGraphicByGrid(ZNRGraphic* graphic, ns::Point cells);
    void bringGraphicForward(ZNRGraphic* graphic);
    void sendGraphicBackward(ZNRGraphic* graphic);

    // Geometry of graphics in page coordinates.
    ns::Rect baseBoundingBoxForGraphic(const ZNRGraphic* graphic) const;
    ns::Rect baseBoundingBoxForGraphics(const ZNRGraphicList& graphics) const;
    // Where drawing the graphic can ink, on screen at the view's scale and
    // in print: its framing box at no more than 100 % (shadows reach further
    // the fewer pixels to a point), and two pixels for antialiased edges.
    ns::Rect drawnBoxForGraphic(const ZNRGraphic* graphic) const;
    // The graphics alone (no page, no handles) drawn into an image of `rect`
    // (page coordinates) at `viewScale` pixels per point; and into one PDF
    // page their bounding box grown by `borderWidth`.
    ns::Ref<ns::Image> imageOfGraphicsInRect(const ZNRGraphicList& graphics, ns::Rect rect, float viewScale) const;
    ns::Ref<ns::Data> PDFDataForGraphics(const ZNRGraphicList& graphics, float borderWidth) const;

    // Drawing flags. A view that shows pages rather than edits them turns
    // these hooks off in a subclass: no knobbies, no selection or drop
    // highlights, and its own choice of which layers to draw.
    virtual bool shouldDrawControlPointsForGraphics() const { return drawsControlPoints_; }
    virtual bool shouldDrawHighlightsForGraphics() const { return true; }
    // Whether `layer` of `page` is drawn on screen; the base draws the
    // layers the user left visible. Printing leaves out, besides, every
    // layer that does not print.
    virtual bool shouldDisplayLayerForPage(ZNRLayer* layer, ZNRPage* page) const;
    void setShouldDrawControlPointsForGraphics(bool flag);
    // Turns control points off (or back on) for particular graphics, such as
    // the one being dragged.
    void setShouldDrawControlPointsForGraphics(bool flag, const ZNRGraphicList& graphics);
    bool shouldDrawControlPointsForGraphic(const ZNRGraphic* graphic) const;
    bool drawingDebugging() const { return drawingDebugging_; }
    void setDrawingDebugging(bool flag);
    void toggleDrawingDebugging() { setDrawingDebugging(!drawingDebugging_); }
    bool glyphDebugging() const { return glyphDebugging_; }
    void setGlyphDebugging(bool flag);
    void toggleGlyphDebugging() { setGlyphDebugging(!glyphDebugging_); }

    // Temporary graphics: drawn over the page (a graphic being created), or
    // instead of the root graphic's stored state while it is dragged.
    ZNRGraphic* temporaryGraphic() const { return temporaryGraphic_.get(); }
    void setTemporaryGraphic(ZNRGraphic* graphic);
    void removeTemporaryGraphic();
    ZNRGraphic* temporaryRootGraphic() const { return temporaryRootGraphic_.get(); }
    void setTemporaryRootGraphic(ZNRGraphic* graphic);
    void removeTemporaryRootGraphic();

    // Rulers and ruler lines belong to the editor's scroll view; the engine's
    // view has none, so these do nothing until the editor overrides them.
    virtual void updateRulers() {}
    virtual void drawRulerlinesWithGraphic(ZNRGraphic*) {}
    virtual void updateRulerlinesWithGraphic(ZNRGraphic*) {}
    virtual void eraseRulerlines() {}

    // Hooks a subclass extends (call the base).
    virtual void documentWillDeselectPage();
    virtual void documentDidSelectPage();
    virtual void pageDidChangeOrientation();
    // Part of the page changed: redraws it (page coordinates).
    virtual void pageDidUpdateRect(ns::Rect rect);
    // A graphic of the page will change or has changed what it draws:
    // redraws `redrawAreaForGraphic`.
    void graphicNeedsDisplay(const ZNRGraphic* graphic);
    // Where a graphic's marks, shadow, highlight and knobbies reach at the
    // view's scale (its framing box as `drawnBoxForGraphic` takes it), grown
    // by the margin the view's own edits redraw with (page coordinates).
    ns::Rect redrawAreaForGraphic(const ZNRGraphic* graphic) const;
    void drawRect(ns::Rect rect) override;
    // What drawRect draws, into the current context in page coordinates:
    // the page's layers, then the temporary graphic, then (on screen) the
    // selection's highlights and control points.
    void drawPageInRect(ns::Rect rect, bool withSelection) const;
    // The page's top-level graphics a redraw of `rect` draws (those whose
    // box, grown by the reach of shadows and mitres, meets it), in drawing
    // order, found through the view's index of the page.
    ZNRGraphicList graphicsToDrawInRect(ns::Rect rect) const;
    bool shouldDelayWindowOrderingForEvent(ns::Event*) override { return false; }
    // The in-place text editor draws its letters over the graphic, with no
    // ground of its own: where it changes, the page is drawn under it again.
    bool redrawsUnderChangedSubviews() const override { return true; }
    virtual void doCommandBySelector(ns::SEL selector);

    std::optional<ns::Range> knowsPageRange() override { return ns::Range{1, 1}; }
    ns::Rect rectForPage(int) override { return bounds(); }

protected:
    ZNRPageView();

private:
    void setNeedsDisplayForGraphics(const ZNRGraphicList& graphics);
    void selectionDidChange(ns::Notification* notification);
    void observeDocument(ZNRDocument* document);

    ns::Ref<ZNRPage> page_;
    ns::Weak<ZNRDocument> observedDocument_;
    float viewScale_ = 1;
    bool drawsControlPoints_ = true;
    std::set<const ZNRGraphic*> controlPointsOff_;
    bool drawingDebugging_ = false;
    bool glyphDebugging_ = false;
    ns::Ref<ZNRGraphic> temporaryGraphic_;
    ns::Ref<ZNRGraphic> temporaryRootGraphic_;
    ZNRGraphicList lastDrawnSelection_;
    mutable ZNRGraphicDrawingIndex drawingIndex_;
};
