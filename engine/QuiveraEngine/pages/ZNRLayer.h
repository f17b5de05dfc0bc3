#pragma once
// A layer of a page: an ordered stack of graphics (first is backmost) with a
// name and the flags that say what may be done with it. A layer belongs to
// one page (a weak back link; the page owns its layers), and reaches the
// document's undo manager through it, so every change it makes records its
// own undo step there.
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Geometry.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ns {
template <class T>
class ClassBuilder;
class Pasteboard;
class UndoManager;
} // namespace ns

class ZNRDocument;
class ZNRGraphic;
class ZNRPage;

using ZNRGraphicList = std::vector<ns::Ref<ZNRGraphic>>;

class NS_EXPORT ZNRLayer : public ns::Object {
    NS_OBJECT(ZNRLayer, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRLayer>& b);

    ~ZNRLayer() override;

    // Links up.
    ZNRPage* page() const { return page_.get(); }
    // Called by the page that takes the layer in (nil when it lets go).
    void setPage(ZNRPage* page);
    ZNRDocument* document() const;
    // The document's undo manager; nil while the layer belongs to none.
    ns::UndoManager* undoManager() const;
    ns::UndoManager* documentUndoManager() const { return undoManager(); }

    // Name and flags.
    const std::string& layerName() const { return name_; }
    void setLayerName(std::string name);
    virtual std::string localizedNameForUndo() const;
    bool isLocked() const { return locked_; }
    bool isUnlocked() const { return !locked_; }
    void setLocked(bool locked);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    bool isPrintable() const { return printable_; }
    void setPrintable(bool printable);
    // Margin, grid and background layers are permanent: a page always has them.
    virtual bool isPermanentLayer() const { return false; }
    virtual bool acceptsGraphicsOfType(std::string_view graphicType) const;
    virtual bool canSelectLayer() const { return !locked_ && visible_; }
    // Whether the user may take the layer away: a page keeps its permanent
    // layers and at least one user layer.
    bool canRemoveLayer() const;
    virtual bool canSetLayerName() const { return !isPermanentLayer(); }
    virtual bool canDisableDisplay() const { return true; }
    // The layer's place among its page's layers, bottom first; NotFound without a page.
    unsigned displayOrder() const;

    // Graphics, backmost first.
    const ZNRGraphicList& graphics() const { return graphics_; }
    std::size_t numberOfGraphics() const { return graphics_.size(); }
    ZNRGraphic* graphicAtIndex(std::size_t index) const;
    // NotFound when the graphic is not directly in this layer.
    unsigned indexOfGraphic(const ZNRGraphic* graphic) const;
    bool containsGraphic(const ZNRGraphic* graphic) const { return indexOfGraphic(graphic) != ns::NotFound; }
    void addGraphic(ZNRGraphic* graphic);
    void addGraphics(const ZNRGraphicList& graphics);
    // Refuses an index past the end with NSRangeException.
    void insertGraphic(ZNRGraphic* graphic, std::size_t index);
    // Puts `graphics` one after the other from `index` on, as insertGraphic
    // does each; NSRangeException past the end.
    void insertGraphics(const ZNRGraphicList& graphics, std::size_t index);
    void removeGraphic(ZNRGraphic* graphic);
    // Those of `graphics` in this layer leave it in one pass; undo puts each
    // back where it was.
    void removeGraphics(const ZNRGraphicList& graphics);
    // The page's key graphic when it lies in this layer.
    ZNRGraphic* keyGraphic() const;

    // Stacking. Each answers whether anything moved.
    bool sendGraphicsToBack(const ZNRGraphicList& graphics);
    bool sendGraphicsBackward(const ZNRGraphicList& graphics);
    bool bringGraphicsForward(const ZNRGraphicList& graphics);
    bool bringGraphicsToFront(const ZNRGraphicList& graphics);

    // Arrangement of several graphics, relative to the first one's frame or
    // to the group's extent; each is one undo step.
    void alignGraphicsTopInRow(const ZNRGraphicList& graphics);
    void alignGraphicsCenterInRow(const ZNRGraphicList& graphics);
    void alignGraphicsBottomInRow(const ZNRGraphicList& graphics);
    void alignGraphicsLeftInColumn(const ZNRGraphicList& graphics);
    void alignGraphicsCenterInColumn(const ZNRGraphicList& graphics);
    void alignGraphicsRightInColumn(const ZNRGraphicList& graphics);
    void distributeGraphicsWidths(const ZNRGraphicList& graphics);
    void distributeGraphicsHeights(const ZNRGraphicList& graphics);
    void centerSelectionHorizontally(const ZNRGraphicList& graphics);
    void centerSelectionVertically(const ZNRGraphicList& graphics);
    void sizeGraphicsToEqualWidth(const ZNRGraphicList& graphics);
    void sizeGraphicsToEqualHeight(const ZNRGraphicList& graphics);
    void sizeGraphicsToEqualSize(const ZNRGraphicList& graphics);
    void sizeToFitGraphics(const ZNRGraphicList& graphics);
    void sizeToGridGraphics(const ZNRGraphicList& graphics);
    void alignToGridGraphics(const ZNRGraphicList& graphics);
    // Moves graphics lying wholly outside the page back onto it.
    void moveGraphicsToVisible(const ZNRGraphicList& graphics);
    // Replaces each graphic that can become a path by a path graphic that
    // looks the same, in its place; flattening also turns curves into lines.
    // Each answers what now stands for the given graphics of this layer, in
    // their order: the new path, or the graphic itself where it stayed.
    ZNRGraphicList convertGraphicsToPaths(const ZNRGraphicList& graphics);
    ZNRGraphicList flattenGraphicsPaths(const ZNRGraphicList& graphics);
    // Replaces the graphics by one image graphic over their bounding box that
    // shows their drawing, kept as a PDF image resource of the document; drawn
    // as `pageView` (a ZNRPageView of this layer's page) draws them, or as a
    // new view of the page would. Answers the new graphic; nothing for a
    // locked layer or graphics not in it.
    ZNRGraphicList convertGraphicsToPDFClipArt(const ZNRGraphicList& graphics, ns::Object* pageView);

    // Pasteboard: the layer with its graphics, as a keyed archive.
    static bool writeLayerToPasteboard(ZNRLayer* layer, ns::Pasteboard* pasteboard);
    static ns::Ref<ZNRLayer> layerFromPasteboard(ns::Pasteboard* pasteboard);

    ns::Ref<ns::Object> copy() const override;
    NS_CODING_SUPPORTED
    std::string description() const override;

protected:
    ZNRLayer();
    explicit ZNRLayer(std::string name);
    ZNRLayer(const ZNRLayer& other);

    // Registers `undo` on the document's undo manager, with this layer as target.
    void recordUndo(std::function<void()> undo);
    // Puts `graphics` in `order` (a permutation of the layer's graphics);
    // answers whether anything moved.
    bool setGraphicsOrder(ZNRGraphicList order);
    void replaceGraphic(ZNRGraphic* graphic, ZNRGraphic* replacement);

private:
    // Graphics with the index each takes, ascending.
    using Placements = std::vector<std::pair<std::size_t, ns::Ref<ZNRGraphic>>>;
    void placeGraphics(Placements placements);
    static void registerArrangementMethods(ns::ClassBuilder<ZNRLayer>& b);
    void adopt(ZNRGraphic* graphic);
    void letGo(ZNRGraphic* graphic);

    ns::Weak<ZNRPage> page_;
    std::string name_;
    ZNRGraphicList graphics_;
    bool locked_ = false;
    bool visible_ = true;
    bool printable_ = true;
};
