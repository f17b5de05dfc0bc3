#pragma once
// A page of a document: its size, orientation and margins, its layers
// (background first, then the user's layers, then the margin and grid
// layers on top), the selection and key graphic, and the operations on the
// selection. The document owns its pages and a page its layers; the links
// back up are weak. Every change records its own undo step on the
// document's undo manager; selection changes post the document's selection
// notification.
#include "QuiveraEngine/pages/ZNRLayer.h"

#include "foundation/values/Dictionary.h"

namespace ns {
class Color;
}

class ZNRBackgroundLayer;
class ZNRGridLayer;
class ZNRMarginLayer;

enum class ZNRPageOrientation : int { Portrait = 0, Landscape = 1 };

// Which page numbers a page may print on: a page that must fall on an odd
// (right-hand) or even page is printed after a blank page when it would not.
enum ZNRPageForceType : int { ZNRPageForceAny = 0, ZNRPageForceOdd = 1, ZNRPageForceEven = 2 };

class NS_EXPORT ZNRPage : public ns::Object {
    NS_OBJECT(ZNRPage, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRPage>& b);

    ~ZNRPage() override;

    // A blank page of `size`: background, one user layer, margin and grid layers.
    static ns::Ref<ZNRPage> blankPageWithSize(ns::Size size);

    // Links up.
    ZNRDocument* document() const { return document_.get(); }
    void setDocument(ZNRDocument* document);
    ns::UndoManager* undoManager() const;
    std::string localizedNameForUndo() const;
    // 1-based place in the document; NotFound without one.
    unsigned pageNumber() const;
    bool isPageLocked() const;

    // Geometry.
    ns::Size size() const { return size_; }
    void setSize(ns::Size size);
    ns::Rect bounds() const { return {{0, 0}, size_}; }
    ZNRPageOrientation orientation() const { return orientation_; }
    // Turning the page swaps its width and height.
    void setOrientation(ZNRPageOrientation orientation);
    static std::string orientationDescription(ZNRPageOrientation orientation);
    int pageForceType() const { return forceType_; }
    // Raises NSInvalidArgumentException for an unknown type.
    void setPageForceType(int type);
    float topMargin() const { return margins_[0]; }
    float leftMargin() const { return margins_[1]; }
    float bottomMargin() const { return margins_[2]; }
    float rightMargin() const { return margins_[3]; }
    void setTopMargin(float value) { setMargin(0, value); }
    void setLeftMargin(float value) { setMargin(1, value); }
    void setBottomMargin(float value) { setMargin(2, value); }
    void setRightMargin(float value) { setMargin(3, value); }
    ns::Rect marginRect() const;
    ns::Color* backgroundColor() const;
    void setBackgroundColor(ns::Color* color);

    // Page views that show this page (weak; the UI layer registers them).
    bool hasPageView(ns::Object* view) const;
    void addPageView(ns::Object* view);
    void removePageView(ns::Object* view);
    std::vector<ns::Object*> pageViews() const;
    // Whether any view shows the page: what a change asks first, so that
    // changes no one sees cost nothing more.
    bool hasPageViews() const { return !pageViews_.empty(); }
    // Every view of the page redraws all of it: for what belongs to the
    // whole page (margins, the grid, a layer shown or hidden) rather than
    // to a graphic whose area could be marked.
    void setNeedsDisplay() const;

    // Layers, bottom first.
    const std::vector<ns::Ref<ZNRLayer>>& layers() const { return layers_; }
    std::size_t numberOfLayers() const { return layers_.size(); }
    ZNRLayer* layerAtIndex(std::size_t index) const;
    unsigned indexOfLayer(const ZNRLayer* layer) const;
    std::vector<ns::Ref<ZNRLayer>> userLayers() const;
    ZNRLayer* layerOfClass(ns::Class* cls) const;
    ZNRLayer* layerWithName(std::string_view name) const;
    unsigned indexOfLayerWithName(std::string_view name) const;
    ZNRGridLayer* gridLayer() const;
    ZNRMarginLayer* marginLayer() const;
    ZNRBackgroundLayer* backgroundLayer() const;
    ZNRLayer* selectedLayer() const;
    void setSelectedLayer(ZNRLayer* layer);
    // User layers go between the background layer and the permanent layers on top.
    bool canInsertUserLayerAtIndex(std::size_t index) const;
    ZNRLayer* addNewLayer();
    ZNRLayer* insertNewLayerAtIndex(std::size_t index);
    void insertLayer(ZNRLayer* layer, std::size_t index);
    // Permanent layers stay; answers whether the layer went.
    bool removeLayer(ZNRLayer* layer);
    void replaceLayerAtIndex(std::size_t index, ZNRLayer* layer);
    // Moves a user layer to another place among the user layers; raises
    // NSRangeException for an index outside them.
    void moveLayerAtIndex(std::size_t from, std::size_t to);
    // A copy of the layer and its graphics, named apart, just above it; nil
    // for a permanent layer.
    ZNRLayer* duplicateLayerAtIndex(std::size_t index);
    // Takes every user layer away, leaving one new empty one for new graphics.
    void removeAllUserLayers();
    // The frontmost user layer.
    ZNRLayer* topLayer() const;
    ZNRLayer* pasteLayerFromPasteboard(ns::Pasteboard* pasteboard);
    // Every graphic of every layer, bottom layer first.
    ZNRGraphicList allGraphics() const;
    // The layer holding `graphic` (or its outermost container); nil when none.
    ZNRLayer* layerOfGraphic(const ZNRGraphic* graphic) const;

    // Selection, in the order graphics were selected.
    const ZNRGraphicList& selectedGraphics() const { return selection_; }
    std::size_t numberOfSelectedGraphics() const { return selection_.size(); }
    ZNRGraphic* selectedGraphic() const { return selection_.size() == 1 ? selection_.front().get() : nullptr; }
    void setSelectedGraphic(ZNRGraphic* graphic);
    void setSelectedGraphics(const ZNRGraphicList& graphics);
    bool isGraphicSelected(const ZNRGraphic* graphic) const;
    void addGraphicToSelection(ZNRGraphic* graphic);
    void addGraphicsToSelection(const ZNRGraphicList& graphics);
    void removeGraphicFromSelection(ZNRGraphic* graphic);
    // Tells of the change once, however many leave the selection.
    void removeGraphicsFromSelection(const ZNRGraphicList& graphics);
    void deselectAllGraphics();
    void selectAllGraphics();
    // Selects the graphic after (before) the selected one in the selected layer, wrapping.
    ZNRGraphic* selectNextGraphic();
    ZNRGraphic* selectPreviousGraphic();
    ZNRGraphic* keyGraphic() const { return keyGraphic_.get(); }
    void setKeyGraphic(ZNRGraphic* graphic);
    std::vector<ns::Ref<ZNRGraphic>> keyGraphics() const;
    // The outermost container of the key graphic (the key graphic itself at top level).
    ZNRGraphic* rootGraphic() const;

    // Adding and removing graphics (to and from the selected layer).
    void addGraphic(ZNRGraphic* graphic);
    void removeGraphic(ZNRGraphic* graphic);
    void deleteSelection();

    // Structure.
    ns::Ref<ZNRGraphic> groupGraphics(const ZNRGraphicList& graphics);
    ns::Ref<ZNRGraphic> groupGraphicsUsingClass(const ZNRGraphicList& graphics, ns::Class* groupClass);
    void ungroupSelection();
    ns::Ref<ZNRGraphic> makeMatrixOfGraphic(ZNRGraphic* graphic);
    void moveGraphicsToLayer(const ZNRGraphicList& graphics, ZNRLayer* layer);
    ZNRGraphicList copyGraphicsToLayer(const ZNRGraphicList& graphics, ZNRLayer* layer);
    // Replaces `graphic` by a graphic of `cls` of the same frame and styles.
    ns::Ref<ZNRGraphic> morphGraphicIntoClass(ZNRGraphic* graphic, ns::Class* cls);

    // Transforms of the selection.
    // Turns the rotatable selected graphics about `center` (page coordinates).
    void rotateSelectionByDegrees(float degrees, ns::Point center);
    // Sets each rotatable selected graphic's own rotation.
    void rotateSelectionToDegrees(float degrees);
    // Reflects the selection across the axis at `degrees` through `center`
    // (the default axis point for the angle when not given): centres mirror
    // across the axis and orientations turn to their reflection.
    void reflectSelectionAboutDegrees(float degrees);
    void reflectSelectionAboutDegrees(float degrees, ns::Point center);
    // Adds a reflected copy of the selection beside it and selects the copy.
    void mirrorSelectionAboutDegrees(float degrees);
    void mirrorSelectionAboutDegrees(float degrees, ns::Point center);
    ns::Point centerOfGraphicsCenters(const ZNRGraphicList& graphics) const;
    // The default point of a reflection axis at `degrees` for `graphics`: the
    // centre of their centres moved across the axis to the middle of their
    // extent across it, so reflecting about the line through it keeps the
    // selection where it was (page coordinates).
    ns::Point centerOfGraphicsCentersAboutRotatedAxis(const ZNRGraphicList& graphics, float degrees) const;

    // Pasteboard.
    void copySelection();
    bool copySelectionToPasteboard(ns::Pasteboard* pasteboard);
    // Writes the graphics as a keyed archive; answers their united frame.
    ns::Rect copyGraphicsToPasteboard(const ZNRGraphicList& graphics, ns::Object* contextInfo,
                                      ns::Pasteboard* pasteboard);
    // The engine's own graphics when the pasteboard holds them, else what
    // `foreignGraphicsFromPasteboard` makes of other programs' data.
    static ZNRGraphicList graphicsFromPasteboard(ns::Pasteboard* pasteboard, ns::Object* contextInfo);
    // Image files by name and image or PDF bytes become image graphics over
    // new (unstored) image resources, rich or plain text a paragraph text.
    // Nothing, with the reason in `error`, when no offered type gives any.
    static ZNRGraphicList foreignGraphicsFromPasteboard(ns::Pasteboard* pasteboard, std::string* error = nullptr);
    bool canPasteGraphicsFromPasteboard(ns::Pasteboard* pasteboard, ns::Point location) const;
    // Adds copies of the pasteboard's graphics to the selected layer, offset
    // by the paste increment (or placed at `location` when given), and selects
    // them. Other programs' data comes in at the margins' top-left corner; its
    // new image resources join the document, and data that gives nothing
    // posts the reason as a document message.
    ZNRGraphicList pasteGraphicsFromPasteboard(ns::Pasteboard* pasteboard, const ns::Point* location);
    void pasteToSelection();
    void pasteIntoSelection();
    void pasteIntoSelectionAndMatchStyle();
    ns::Point pasteIncrement() const { return pasteIncrement_; }
    void setPasteIncrement(ns::Point increment) { pasteIncrement_ = increment; }
    ns::Point pasteOffset() const { return pasteOffset_; }
    void setPasteOffset(ns::Point offset) { pasteOffset_ = offset; }
    void initializeGraphicPasteIncrement();
    void copyFont();
    void pasteFont();
    void copyRuler();
    void pasteRuler();

    // Sends `selector` with `object` to every selected graphic that answers
    // it; the graphics record their own undo steps.
    void makeSelectionPerformSelector(ns::SEL selector, ns::Object* object);
    void makeGraphicsPerformSelector(const ZNRGraphicList& graphics, ns::SEL selector, ns::Object* object);

    ns::Ref<ns::Object> copy() const override;
    NS_CODING_SUPPORTED

protected:
    ZNRPage();
    explicit ZNRPage(ns::Size size);
    ZNRPage(const ZNRPage& other);

private:
    static void initializeClass();
    void setMargin(int which, float value);
    void recordUndo(std::function<void()> undo);
    void selectionDidChange();
    void adoptLayer(ZNRLayer* layer);

    ns::Weak<ZNRDocument> document_;
    ns::Size size_{612, 792};
    ZNRPageOrientation orientation_ = ZNRPageOrientation::Portrait;
    int forceType_ = ZNRPageForceAny;
    float margins_[4] = {36, 36, 36, 36};
    std::vector<ns::Ref<ZNRLayer>> layers_;
    ns::Weak<ZNRLayer> selectedLayer_;
    ZNRGraphicList selection_;
    ns::Weak<ZNRGraphic> keyGraphic_;
    std::vector<ns::Weak<ns::Object>> pageViews_;
    ns::Point pasteIncrement_{10, -10};
    ns::Point pasteOffset_{0, 0};
    int pasteChangeCount_ = -1;
};
