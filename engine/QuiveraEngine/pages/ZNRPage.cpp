/*
 * Keeps a page's geometry, its stack of layers and its selection of graphics consistent while they
 * change. Geometry and layer changes hand recordUndo a closure that calls the opposite method, or
 * the same setter with the old value, so running an undo records the way back too. Selection
 * changes end in selectionDidChange, which posts through the document. A page without a document
 * still changes, but records and posts nothing. The vector layers_ runs from bottom to top and
 * owns the layers, and adoptLayer sets each layer's link back to the page.
 */
#include "QuiveraEngine/pages/ZNRPage.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/pages/ZNRBackgroundLayer.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"
#include "QuiveraEngine/pages/ZNRMarginLayer.h"

#include "appkit/Color.h"
#include "appkit/View.h"
#include "foundation/archives/Coder.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Value.h"

#include <algorithm>
#include <unordered_set>

NS_DEFINE_CLASS(ZNRPage)

using namespace ns;

ZNRPage::ZNRPage() = default;
// Only a page wider than it is high starts as landscape, so a square one is portrait.
ZNRPage::ZNRPage(Size size) : size_(size) {
    if (size.width > size.height) orientation_ = ZNRPageOrientation::Landscape;
}

// The layers are copied, not shared. The new page starts with no document, no views, no selected
// graphics and no key graphic, and its paste offset is back at the default.
ZNRPage::ZNRPage(const ZNRPage& other)
    : Object(), size_(other.size_), orientation_(other.orientation_), forceType_(other.forceType_),
      pasteIncrement_(other.pasteIncrement_) {
    std::copy(std::begin(other.margins_), std::end(other.margins_), margins_);
    for (const auto& layer : other.layers_) {
        auto copy = dynamicCast<ZNRLayer>(layer->copy());
        adoptLayer(copy.get());
        layers_.push_back(copy);
        // The chosen layer is carried over by position: the copy selects its own counterpart,
        // since a link to the other page's layer would fail the page check in selectedLayer().
        if (other.selectedLayer_.get() == layer.get()) selectedLayer_ = copy.get();
    }
}

ZNRPage::~ZNRPage() = default;

void ZNRPage::setDocument(ZNRDocument* document) {
    document_ = document;
}

Ref<ZNRPage> ZNRPage::blankPageWithSize(Size size) {
    Ref<ZNRPage> page = make<ZNRPage>(size);
    // Listed bottom first, which is the order of layers_. The layers are pushed directly rather
    // than through insertLayer, as a page being built has no document and so nothing to undo.
    for (Ref<ZNRLayer> layer : {Ref<ZNRLayer>(make<ZNRBackgroundLayer>()), make<ZNRLayer>(std::string("Layer 1")),
                                Ref<ZNRLayer>(make<ZNRMarginLayer>()), Ref<ZNRLayer>(make<ZNRGridLayer>())}) {
        page->adoptLayer(layer.get());
        page->layers_.push_back(layer);
    }
    // Index 1 is the user layer, just above the background at index 0.
    page->selectedLayer_ = page->layers_[1].get();
    return page;
}

void ZNRPage::adoptLayer(ZNRLayer* layer) {
    layer->setPage(this);
}

UndoManager* ZNRPage::undoManager() const {
    ZNRDocument* document = document_.get();
    return document ? document->undoManager() : nullptr;
}

// The closure is dropped when there is no document or it has no undo manager. Closures that need a
// layer capture a Ref to it, so a removed layer lives on for as long as its undo step does.
void ZNRPage::recordUndo(std::function<void()> undo) {
    if (UndoManager* manager = undoManager()) manager->registerUndoWithTarget(this, std::move(undo));
}

std::string ZNRPage::localizedNameForUndo() const {
    return QuiveraEngineLocalizedString("Page", "Page");
}

unsigned ZNRPage::pageNumber() const {
    ZNRDocument* document = document_.get();
    unsigned index = document ? document->indexOfPage(this) : NotFound;
    // NotFound is passed on as it is, since adding 1 would turn it into something that no longer
    // compares equal to NotFound. The first page, index 0, answers 1.
    return index == NotFound ? NotFound : index + 1;
}

bool ZNRPage::isPageLocked() const {
    ZNRDocument* document = document_.get();
    return document && document->isLocked();
}

namespace {

// A million points (about 350 m) is far beyond any paper, and as far as page
// sizes may go before the drawing arithmetic loses its precision.
bool isPageSize(Size size) {
    constexpr float largest = 1e6f;
    // A NaN width or height fails too, because every comparison with NaN is false.
    return size.width > 0 && size.height > 0 && size.width <= largest && size.height <= largest;
}

} // namespace

void ZNRPage::setSize(Size size) {
    if (size == size_) return;
    if (!isPageSize(size))
        raise(NSInvalidArgumentException, "a page cannot be %@ points", StringFromSize(size));
    // The old size is captured before size_ changes. The orientation is left as it is here,
    // whatever the new proportions.
    recordUndo([this, old = size_] { setSize(old); });
    size_ = size;
}

void ZNRPage::setOrientation(ZNRPageOrientation orientation) {
    // Choosing the orientation the page has is still a step the user can undo.
    recordUndo([this, old = orientation_] { setOrientation(old); });
    if (orientation == orientation_) return;
    orientation_ = orientation;
    // The swap runs only when the orientation really changes, so a page of 612 by 792 becomes 792
    // by 612 and the undo, which turns it once more, brings the first size back. Swapping before
    // the early return above would turn the page without changing its orientation.
    std::swap(size_.width, size_.height);
    // pageViews() answers a fresh list, so a view that registers or unregisters itself while being
    // told does not disturb this loop. Views are plain objects here, hence the check that each
    // answers the selector.
    for (Object* view : pageViews()) {
        if (view->respondsToSelector("pageDidChangeOrientation")) view->performSelector("pageDidChangeOrientation");
    }
}

void ZNRPage::setPageForceType(int type) {
    if (type < ZNRPageForceAny || type > ZNRPageForceEven) raise(NSInvalidArgumentException, "setPageForceType: %@ is no force type", type);
    if (type == forceType_) return;
    recordUndo([this, old = forceType_] { setPageForceType(old); });
    forceType_ = type;
}

std::string ZNRPage::orientationDescription(ZNRPageOrientation orientation) {
    return orientation == ZNRPageOrientation::Landscape ? QuiveraEngineLocalizedString("Landscape", "Landscape")
                                                        : QuiveraEngineLocalizedString("Portrait", "Portrait");
}

// The index follows margins_: 0 top, 1 left, 2 bottom, 3 right. It is not checked, so callers must
// stay within 0 to 3. The value is not limited either; marginRect() copes with margins that are
// too wide.
void ZNRPage::setMargin(int which, float value) {
    if (margins_[which] == value) return;
    recordUndo([this, which, old = margins_[which]] { setMargin(which, old); });
    margins_[which] = value;
    setNeedsDisplay();
}

// The origin is the bottom-left corner, so y starts at the bottom margin. A page of 612 by 792
// with margins of 36 gives the origin 36, 36 and the size 540 by 720. Margins that add up to more
// than the page give a width or height of 0, not a negative one.
Rect ZNRPage::marginRect() const {
    return {{leftMargin(), bottomMargin()},
            {std::max(size_.width - leftMargin() - rightMargin(), 0.0f),
             std::max(size_.height - topMargin() - bottomMargin(), 0.0f)}};
}

Color* ZNRPage::backgroundColor() const {
    ZNRBackgroundLayer* layer = backgroundLayer();
    return layer ? layer->backgroundColor() : nullptr;
}

// The colour lives in the background layer; on a page without one this does nothing, and
// backgroundColor() answers null.
void ZNRPage::setBackgroundColor(Color* color) {
    if (ZNRBackgroundLayer* layer = backgroundLayer()) layer->setBackgroundColor(color);
}

// Page views.

bool ZNRPage::hasPageView(Object* view) const {
    return std::any_of(pageViews_.begin(), pageViews_.end(), [view](const auto& link) { return link.get() == view; });
}

void ZNRPage::addPageView(Object* view) {
    if (view && !hasPageView(view)) pageViews_.emplace_back(view);
}

void ZNRPage::removePageView(Object* view) {
    // Links whose view is already gone are swept out at the same time, so calling this with null
    // just clears those.
    std::erase_if(pageViews_, [view](const auto& link) { return !link.get() || link.get() == view; });
}

void ZNRPage::setNeedsDisplay() const {
    // Views are kept as plain objects, and those that are not a View are passed over.
    for (Object* view : pageViews())
        if (auto* shown = dynamicCast<View>(view)) shown->setNeedsDisplay(true);
}

std::vector<Object*> ZNRPage::pageViews() const {
    std::vector<Object*> views;
    for (const auto& link : pageViews_)
        if (Object* view = link.get()) views.push_back(view);
    return views;
}

// Layers.

ZNRLayer* ZNRPage::layerAtIndex(std::size_t index) const {
    if (index >= layers_.size())
        raise(NSRangeException, "layer index %lu beyond the page's %lu layers", static_cast<unsigned long>(index),
              static_cast<unsigned long>(layers_.size()));
    return layers_[index].get();
}

unsigned ZNRPage::indexOfLayer(const ZNRLayer* layer) const {
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].get() == layer) return static_cast<unsigned>(i);
    return NotFound;
}

std::vector<Ref<ZNRLayer>> ZNRPage::userLayers() const {
    std::vector<Ref<ZNRLayer>> layers;
    for (const auto& layer : layers_)
        if (!layer->isPermanentLayer()) layers.push_back(layer);
    return layers;
}

ZNRLayer* ZNRPage::layerOfClass(Class* cls) const {
    // Compares the exact class, so a layer of a subclass is not found.
    for (const auto& layer : layers_)
        if (layer->isa() == cls) return layer.get();
    return nullptr;
}

ZNRLayer* ZNRPage::layerWithName(std::string_view name) const {
    unsigned index = indexOfLayerWithName(name);
    return index == NotFound ? nullptr : layers_[index].get();
}

// Names need not be unique: the lowest layer with the name wins.
unsigned ZNRPage::indexOfLayerWithName(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i]->layerName() == name) return static_cast<unsigned>(i);
    return NotFound;
}

ZNRGridLayer* ZNRPage::gridLayer() const {
    for (const auto& layer : layers_)
        if (auto* grid = dynamicCast<ZNRGridLayer>(layer.get())) return grid;
    return nullptr;
}

ZNRMarginLayer* ZNRPage::marginLayer() const {
    for (const auto& layer : layers_)
        if (auto* margin = dynamicCast<ZNRMarginLayer>(layer.get())) return margin;
    return nullptr;
}

ZNRBackgroundLayer* ZNRPage::backgroundLayer() const {
    for (const auto& layer : layers_)
        if (auto* background = dynamicCast<ZNRBackgroundLayer>(layer.get())) return background;
    return nullptr;
}

ZNRLayer* ZNRPage::selectedLayer() const {
    // The link is trusted only while the layer still belongs to this page; otherwise the fallback
    // below applies, as it does when nothing was chosen.
    if (ZNRLayer* layer = selectedLayer_.get(); layer && layer->page() == this) return layer;
    // Without a choice, the topmost user layer takes new graphics.
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
        if (!(*it)->isPermanentLayer()) return it->get();
    return nullptr;
}

void ZNRPage::setSelectedLayer(ZNRLayer* layer) {
    if (layer && layer->page() != this) return;
    // Compared with the stored choice, not with what selectedLayer() answers. Choosing the layer
    // that was only the fallback is therefore still a change: it is stored, and later layers on
    // top no longer take its place. Null clears the choice.
    if (layer == selectedLayer_.get()) return;
    selectedLayer_ = layer;
    selectionDidChange();
}

bool ZNRPage::canInsertUserLayerAtIndex(std::size_t index) const {
    if (index > layers_.size()) return false;
    // Above every permanent layer at the bottom, below every one on top.
    std::size_t lowest = 0;
    // Both bounds are places to insert at, so the upper one is included. With a background, one
    // user layer and permanent margin and grid layers on top, lowest is 1 and highest is 2: the
    // new layer may go below or above the user layer, while 0 and 3 are refused.
    while (lowest < layers_.size() && layers_[lowest]->isPermanentLayer() &&
           ns::isa<ZNRBackgroundLayer>(layers_[lowest].get()))
        ++lowest;
    std::size_t highest = layers_.size();
    while (highest > lowest && layers_[highest - 1]->isPermanentLayer()) --highest;
    return index >= lowest && index <= highest;
}

ZNRLayer* ZNRPage::addNewLayer() {
    std::size_t index = layers_.size();
    // Walks down past the permanent layers on top but stops at a background layer, so that even
    // without user layers the new one lands above the background.
    while (index > 0 && layers_[index - 1]->isPermanentLayer() && !ns::isa<ZNRBackgroundLayer>(layers_[index - 1].get()))
        --index;
    return insertNewLayerAtIndex(index);
}

ZNRLayer* ZNRPage::insertNewLayerAtIndex(std::size_t index) {
    if (!canInsertUserLayerAtIndex(index)) return nullptr;
    // The first free "Layer n".
    std::string name;
    // Counting starts one past the number of user layers. With "Layer 1" and "Layer 3" present, n
    // starts at 3, finds that name taken and gives "Layer 4"; the gap at 2 is not filled.
    for (unsigned n = static_cast<unsigned>(userLayers().size()) + 1;; ++n) {
        name = format("%@ %u", QuiveraEngineLocalizedString("Layer", "Layer"), n);
        if (indexOfLayerWithName(name) == NotFound) break;
    }
    Ref<ZNRLayer> layer = make<ZNRLayer>(name);
    insertLayer(layer.get(), index);
    return layer.get();
}

// Checks the range but not the place among permanent layers; callers that need that ask
// canInsertUserLayerAtIndex first. A layer already on this page stays where it is, and no undo
// step is recorded.
void ZNRPage::insertLayer(ZNRLayer* layer, std::size_t index) {
    if (!layer) raise(NSInvalidArgumentException, "no layer to insert");
    if (index > layers_.size())
        raise(NSRangeException, "layer index %lu beyond the page's %lu layers", static_cast<unsigned long>(index),
              static_cast<unsigned long>(layers_.size()));
    if (indexOfLayer(layer) != NotFound) return;
    Ref<ZNRLayer> keep(layer);
    layers_.insert(layers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    adoptLayer(layer);
    recordUndo([this, keep] { removeLayer(keep.get()); });
}

bool ZNRPage::removeLayer(ZNRLayer* layer) {
    unsigned index = indexOfLayer(layer);
    if (index == NotFound || layer->isPermanentLayer()) return false;
    // A page keeps one user layer for new graphics.
    if (userLayers().size() <= 1) return false;
    // The page's reference may be the last one, and the layer is still used after the erase and by
    // the undo step.
    Ref<ZNRLayer> keep(layer);
    // Its graphics must leave the selection first, or selection_ would go on holding graphics of a
    // layer that is no longer on the page.
    for (const auto& graphic : layer->graphics()) removeGraphicFromSelection(graphic.get());
    layers_.erase(layers_.begin() + index);
    layer->setPage(nullptr);
    if (selectedLayer_.get() == layer) selectedLayer_ = nullptr;
    // The index is limited when the undo runs, not now, because the page may hold fewer layers by
    // then and insertLayer raises for an index past the end.
    recordUndo([this, keep, index] { insertLayer(keep.get(), std::min<std::size_t>(index, layers_.size())); });
    selectionDidChange();
    return true;
}

void ZNRPage::replaceLayerAtIndex(std::size_t index, ZNRLayer* layer) {
    // An index out of range raises here, before anything changes. Unlike removeLayer, this also
    // replaces permanent layers and the last user layer, since another layer takes the place at
    // once.
    ZNRLayer* old = layerAtIndex(index);
    if (!layer || old == layer) return;
    Ref<ZNRLayer> keepOld(old);
    Ref<ZNRLayer> keepNew(layer);
    for (const auto& graphic : old->graphics()) removeGraphicFromSelection(graphic.get());
    layers_[index] = keepNew;
    old->setPage(nullptr);
    adoptLayer(layer);
    // A choice of the old layer passes to its replacement, so new graphics keep going to the same
    // place in the stack.
    if (selectedLayer_.get() == old) selectedLayer_ = layer;
    recordUndo([this, keepOld, index] { replaceLayerAtIndex(index, keepOld.get()); });
}

// Both numbers are indexes into layers_, permanent layers included, not into userLayers().
void ZNRPage::moveLayerAtIndex(std::size_t from, std::size_t to) {
    const auto isUser = [this](std::size_t index) {
        return index < layers_.size() && !layers_[index]->isPermanentLayer();
    };
    if (!isUser(from) || !isUser(to))
        raise(NSRangeException, "moveLayerAtIndex:toIndex: %lu or %lu is no user layer of %lu",
              static_cast<unsigned long>(from), static_cast<unsigned long>(to),
              static_cast<unsigned long>(layers_.size()));
    if (from == to) return;
    Ref<ZNRLayer> layer = layers_[from];
    layers_.erase(layers_.begin() + static_cast<std::ptrdiff_t>(from));
    // After the erase, `to` is where the layer ends up. Moving 1 to 3 in background, A, B, C,
    // margin, grid first leaves background, B, C, margin, grid and then puts A at 3, above C. The
    // undo, 3 to 1, restores the first order.
    layers_.insert(layers_.begin() + static_cast<std::ptrdiff_t>(to), layer);
    // The layer's graphics may now be covered or uncovered by others, so their areas are redrawn.
    for (const auto& graphic : layer->graphics()) graphic->setNeedsDisplay();
    recordUndo([this, from, to] { moveLayerAtIndex(to, from); });
}

ZNRLayer* ZNRPage::duplicateLayerAtIndex(std::size_t index) {
    ZNRLayer* original = layerAtIndex(index);
    if (original->isPermanentLayer()) return nullptr;
    Ref<ZNRLayer> duplicate = dynamicCast<ZNRLayer>(original->copy());
    std::string name = format("%@ %@", original->layerName(), QuiveraEngineLocalizedString("copy", "copy"));
    // Copies of "Layer 1" are named "Layer 1 copy", then "Layer 1 copy 2", "Layer 1 copy 3" and so
    // on, up to the first free name.
    for (unsigned n = 2; indexOfLayerWithName(name) != NotFound; ++n)
        name = format("%@ %@ %u", original->layerName(), QuiveraEngineLocalizedString("copy", "copy"), n);
    duplicate->setLayerName(name);
    insertLayer(duplicate.get(), index + 1);
    return duplicate.get();
}

void ZNRPage::removeAllUserLayers() {
    std::vector<Ref<ZNRLayer>> old = userLayers();
    if (old.empty()) return;
    // The new empty layer goes in first, where the bottom one was, since a
    // page refuses to give up its last user layer.
    ZNRLayer* fresh = insertNewLayerAtIndex(indexOfLayer(old.front().get()));
    for (const auto& layer : old) removeLayer(layer.get());
    if (!fresh) return;
    // Renamed only now, because an old layer may have held this name. With "Layer 1" and "Layer 2"
    // on the page, the new layer is "Layer 3" until both are gone, then becomes "Layer 1".
    fresh->setLayerName(format("%@ 1", QuiveraEngineLocalizedString("Layer", "Layer")));
    setSelectedLayer(fresh);
}

ZNRLayer* ZNRPage::topLayer() const {
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
        if (!(*it)->isPermanentLayer()) return it->get();
    return nullptr;
}

ZNRLayer* ZNRPage::pasteLayerFromPasteboard(Pasteboard* pasteboard) {
    Ref<ZNRLayer> layer = ZNRLayer::layerFromPasteboard(pasteboard);
    if (!layer || layer->isPermanentLayer()) return nullptr;
    if (indexOfLayerWithName(layer->layerName()) != NotFound)
        layer->setLayerName(format("%@ %@", layer->layerName(), QuiveraEngineLocalizedString("copy", "copy")));
    std::size_t index = layers_.size();
    // The pasted layer goes just above the selected one. When that place lies among the permanent
    // layers, nothing is pasted and null is answered.
    if (ZNRLayer* selected = selectedLayer()) index = indexOfLayer(selected) + 1;
    if (!canInsertUserLayerAtIndex(index)) return nullptr;
    insertLayer(layer.get(), index);
    setSelectedLayer(layer.get());
    return layer.get();
}

ZNRGraphicList ZNRPage::allGraphics() const {
    ZNRGraphicList graphics;
    for (const auto& layer : layers_) graphics.insert(graphics.end(), layer->graphics().begin(), layer->graphics().end());
    return graphics;
}

ZNRLayer* ZNRPage::layerOfGraphic(const ZNRGraphic* graphic) const {
    ZNRLayer* layer = graphic ? graphic->layer() : nullptr;
    // A graphic in a layer of another page, or in a layer that has been taken off its page,
    // answers null.
    return layer && layer->page() == this ? layer : nullptr;
}

// Selection.

void ZNRPage::selectionDidChange() {
    ZNRDocument* document = document_.get();
    if (!document) return;
    Ref<MutableDictionary> info = make<MutableDictionary>();
    info->setObjectForKey(this, ZNRDocumentSelectedPageKey);
    info->setObjectForKey(Array::with(selection_).get(), ZNRDocumentSelectedGraphicsKey);
    document->postDidChangeSelectionNotificationWithUserInfo(info.get());
}

bool ZNRPage::isGraphicSelected(const ZNRGraphic* graphic) const {
    return std::any_of(selection_.begin(), selection_.end(), [graphic](const auto& g) { return g.get() == graphic; });
}

void ZNRPage::setSelectedGraphic(ZNRGraphic* graphic) {
    setSelectedGraphics(graphic ? ZNRGraphicList{Ref<ZNRGraphic>(graphic)} : ZNRGraphicList{});
}

// The other methods that set or add to the selection come through here, so its filter holds for
// them too: graphics of other pages, of layers that cannot be selected, or that are not selectable
// themselves are left out. The first of any repeats keeps its place, so the order of selecting is
// preserved.
void ZNRPage::setSelectedGraphics(const ZNRGraphicList& graphics) {
    ZNRGraphicList selection;
    // A rubber band sets thousands at each move: repeats are found by hashing.
    std::unordered_set<const ZNRGraphic*> taken;
    for (const auto& graphic : graphics) {
        ZNRLayer* layer = layerOfGraphic(graphic.get());
        if (!layer || !layer->canSelectLayer() || !graphic->isSelectable()) continue;
        if (taken.insert(graphic.get()).second) selection.push_back(graphic);
    }
    // Compared after filtering, and order counts. Setting the same selection again posts nothing.
    if (selection == selection_) return;
    selection_ = std::move(selection);
    selectionDidChange();
}

void ZNRPage::addGraphicToSelection(ZNRGraphic* graphic) {
    if (!graphic || isGraphicSelected(graphic)) return;
    ZNRGraphicList selection = selection_;
    selection.emplace_back(graphic);
    setSelectedGraphics(selection);
}

void ZNRPage::addGraphicsToSelection(const ZNRGraphicList& graphics) {
    ZNRGraphicList selection = selection_;
    selection.insert(selection.end(), graphics.begin(), graphics.end());
    setSelectedGraphics(selection);
}

void ZNRPage::removeGraphicFromSelection(ZNRGraphic* graphic) {
    auto it = std::find_if(selection_.begin(), selection_.end(), [graphic](const auto& g) { return g.get() == graphic; });
    if (it == selection_.end()) return;
    selection_.erase(it);
    selectionDidChange();
}

void ZNRPage::removeGraphicsFromSelection(const ZNRGraphicList& graphics) {
    if (selection_.empty() || graphics.empty()) return;
    // Hashing the leaving graphics keeps this to one pass over the selection, even when both lists
    // are long.
    const std::unordered_set<const ZNRGraphic*> leaving(graphics.begin(), graphics.end());
    if (std::erase_if(selection_, [&leaving](const auto& g) { return leaving.count(g.get()) != 0; }) > 0)
        selectionDidChange();
}

void ZNRPage::deselectAllGraphics() {
    setSelectedGraphics({});
}

void ZNRPage::selectAllGraphics() {
    ZNRLayer* layer = selectedLayer();
    // Takes the graphics of the selected layer alone, not of the whole page.
    setSelectedGraphics(layer ? layer->graphics() : ZNRGraphicList{});
}

namespace {

ZNRGraphic* stepSelection(ZNRPage* page, int step) {
    ZNRLayer* layer = page->selectedLayer();
    if (!layer || layer->numberOfGraphics() == 0) return nullptr;
    auto count = static_cast<long>(layer->numberOfGraphics());
    // With nothing selected, the start lies just outside the list: -1 going forward leads to the
    // first graphic, count going back leads to the last. The same start serves when the last
    // selected graphic is not in this layer.
    long index = step > 0 ? -1 : count;
    if (!page->selectedGraphics().empty()) {
        unsigned current = layer->indexOfGraphic(page->selectedGraphics().back().get());
        if (current != ns::NotFound) index = current;
    }
    // Adding count before the second remainder is needed because % keeps the sign in C++. With 3
    // graphics, going back from index 0 gives -1 % 3 = -1, then 2, the last one.
    long next = ((index + step) % count + count) % count;
    ZNRGraphic* graphic = layer->graphicAtIndex(static_cast<std::size_t>(next));
    page->setSelectedGraphic(graphic);
    // Asks the page again instead of answering `graphic`, since setSelectedGraphics may have
    // refused it; the answer is then null.
    return page->selectedGraphic();
}

} // namespace

ZNRGraphic* ZNRPage::selectNextGraphic() { return stepSelection(this, 1); }
ZNRGraphic* ZNRPage::selectPreviousGraphic() { return stepSelection(this, -1); }

void ZNRPage::setKeyGraphic(ZNRGraphic* graphic) {
    // Null passes this check and clears the key graphic. Any other graphic must be able to become
    // key and lie on this page.
    if (graphic && (!graphic->canBecomeKeyGraphic() || !layerOfGraphic(graphic))) return;
    if (graphic == keyGraphic_.get()) return;
    keyGraphic_ = graphic;
    selectionDidChange();
}

std::vector<Ref<ZNRGraphic>> ZNRPage::keyGraphics() const {
    // The key graphic and every container it lies in, outermost first.
    std::vector<Ref<ZNRGraphic>> chain;
    for (ZNRGraphic* graphic = keyGraphic_.get(); graphic; graphic = graphic->containingGraphic())
        chain.insert(chain.begin(), Ref<ZNRGraphic>(graphic));
    return chain;
}

ZNRGraphic* ZNRPage::rootGraphic() const {
    ZNRGraphic* graphic = keyGraphic_.get();
    while (graphic && graphic->containingGraphic()) graphic = graphic->containingGraphic();
    return graphic;
}

// Adding and removing.

void ZNRPage::addGraphic(ZNRGraphic* graphic) {
    ZNRLayer* layer = selectedLayer();
    // A page without any user layer, and with none chosen, has nowhere to put the graphic.
    if (!layer) raise(NSInternalInconsistencyException, "page %u has no layer to take a graphic", pageNumber());
    layer->addGraphic(graphic);
}

void ZNRPage::removeGraphic(ZNRGraphic* graphic) {
    if (ZNRLayer* layer = layerOfGraphic(graphic)) layer->removeGraphic(graphic);
}

void ZNRPage::deleteSelection() {
    // Works from a copy, so the loop stays valid if taking a graphic out of its layer changes
    // selection_.
    ZNRGraphicList selection = selection_;
    for (const auto& graphic : selection) removeGraphic(graphic.get());
}

// Archiving.

Ref<Object> ZNRPage::copy() const {
    return make<ZNRPage>(*this);
}

// Selected graphics, the key graphic, views and paste settings are not archived. The keys and the
// order of the margins must match initWithCoder.
void ZNRPage::encodeWithCoder(Coder* coder) const {
    coder->encodeObject(Value::with(size_).get(), "ZNRPageSize");
    coder->encodeInt(static_cast<int>(orientation_), "ZNRPageOrientation");
    // Written only when it differs from ZNRPageForceAny, so reading relies on a missing key giving
    // 0.
    if (forceType_ != ZNRPageForceAny) coder->encodeInt(forceType_, "ZNRPageForceType");
    coder->encodeFloat(margins_[0], "ZNRPageTopMargin");
    coder->encodeFloat(margins_[1], "ZNRPageLeftMargin");
    coder->encodeFloat(margins_[2], "ZNRPageBottomMargin");
    coder->encodeFloat(margins_[3], "ZNRPageRightMargin");
    coder->encodeObject(Array::with(layers_).get(), "ZNRPageLayers");
    // Saved as an index into layers_. Without a chosen layer this is NotFound, which the bounds
    // check on reading turns back into no choice.
    coder->encodeInt(static_cast<int>(indexOfLayer(selectedLayer_.get())), "ZNRPageSelectedLayer");
}

Ref<Object> ZNRPage::initWithCoder(Coder* coder) {
    auto* size = dynamicCast<Value>(coder->decodeObjectForKey("ZNRPageSize").get());
    if (!size) raise("NSInvalidUnarchiveOperationException", "a page without a size");
    // Reading sets the fields directly and bypasses setSize and setPageForceType, so their limits
    // are checked again here and below, with an unarchiving error instead.
    if (!isPageSize(size->sizeValue()))
        raise("NSInvalidUnarchiveOperationException", "a page cannot be %@ points",
              StringFromSize(size->sizeValue()));
    size_ = size->sizeValue();
    // Only 1 means landscape; any other number reads as portrait. The size is stored as already
    // turned, so it must not be swapped here.
    orientation_ = coder->decodeIntForKey("ZNRPageOrientation") == 1 ? ZNRPageOrientation::Landscape
                                                                      : ZNRPageOrientation::Portrait;
    forceType_ = coder->decodeIntForKey("ZNRPageForceType");
    if (forceType_ < ZNRPageForceAny || forceType_ > ZNRPageForceEven)
        raise("NSInvalidUnarchiveOperationException", "a page forced to page numbers of kind %@", forceType_);
    margins_[0] = coder->decodeFloatForKey("ZNRPageTopMargin");
    margins_[1] = coder->decodeFloatForKey("ZNRPageLeftMargin");
    margins_[2] = coder->decodeFloatForKey("ZNRPageBottomMargin");
    margins_[3] = coder->decodeFloatForKey("ZNRPageRightMargin");
    auto* layers = dynamicCast<Array>(coder->decodeObjectForKey("ZNRPageLayers").get());
    if (!layers) raise("NSInvalidUnarchiveOperationException", "a page without layers");
    for (const auto& element : layers->items()) {
        auto* layer = dynamicCast<ZNRLayer>(element.get());
        if (!layer) raise("NSInvalidUnarchiveOperationException", "a page holds a %@ among its layers",
                          element ? element->isa()->name() : std::string("nil"));
        adoptLayer(layer);
        layers_.emplace_back(layer);
    }
    // The cast to unsigned makes a negative index very large, so one comparison rejects it along
    // with indexes past the end.
    auto selected = static_cast<unsigned>(coder->decodeIntForKey("ZNRPageSelectedLayer"));
    if (selected < layers_.size()) selectedLayer_ = layers_[selected].get();
    return this;
}
