/*
 * Keeps a page's graphics in drawing order, from the back at index 0 to the front, and makes the
 * changes to that list undoable. An edit records a closure that calls the opposite method, which
 * records in its turn, so undo and redo run through the same code as the first change. Methods for
 * one graphic and for many keep the same links: a graphic in the list points back to this layer,
 * and one taken out leaves the page's selection first. The undo manager is reached through page
 * and document, so a layer outside a page changes without undo.
 */
#include "QuiveraEngine/pages/ZNRLayer.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/pages/ZNRGraphicArchive.h"

#include "appkit/Pasteboard.h"
#include "foundation/archives/Coder.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

#include <algorithm>
#include <unordered_set>

NS_DEFINE_CLASS(ZNRLayer)

using namespace ns;

void ZNRLayer::describeClass(ClassBuilder<ZNRLayer>& b) {
    b.version(1);
    NS_METHODS(b, page, document, undoManager, documentUndoManager, localizedNameForUndo, isLocked,
               isUnlocked, isPermanentLayer, canSelectLayer, canRemoveLayer, canSetLayerName, canDisableDisplay,
               displayOrder, numberOfGraphics, keyGraphic,
               addGraphic, removeGraphic)
        .property("layerName", &ZNRLayer::layerName, &ZNRLayer::setLayerName)
        .property("locked", &ZNRLayer::isLocked, &ZNRLayer::setLocked)
        .property("visible", &ZNRLayer::isVisible, &ZNRLayer::setVisible)
        .property("printable", &ZNRLayer::isPrintable, &ZNRLayer::setPrintable)
        NS_MEMBERS(acceptsGraphicsOfType, graphicAtIndex)
        .classMethod("writeLayer:toPasteboard:", &ZNRLayer::writeLayerToPasteboard)
        .method("insertGraphic:atIndex:", &ZNRLayer::insertGraphic);
    registerArrangementMethods(b);
}

// The graphics are copied too, since a graphic lives in one layer and could not be shared. The
// page is not taken over, and nothing is recorded for undo.
ZNRLayer::ZNRLayer(const ZNRLayer& other)
    : Object(), name_(other.name_), locked_(other.locked_), visible_(other.visible_), printable_(other.printable_) {
    for (const auto& graphic : other.graphics_) {
        auto copy = dynamicCast<ZNRGraphic>(graphic->copy());
        copy->setLayer(this);
        graphics_.push_back(copy);
    }
}

ZNRLayer::ZNRLayer() = default;
ZNRLayer::ZNRLayer(std::string name) : name_(std::move(name)) {}
ZNRLayer::~ZNRLayer() = default;

void ZNRLayer::setPage(ZNRPage* page) {
    page_ = page;
}

ZNRDocument* ZNRLayer::document() const {
    ZNRPage* page = page_.get();
    return page ? page->document() : nullptr;
}

UndoManager* ZNRLayer::undoManager() const {
    ZNRDocument* document = this->document();
    return document ? document->undoManager() : nullptr;
}

// Does nothing without a manager, so setters can call it whether or not the layer is in a page.
void ZNRLayer::recordUndo(std::function<void()> undo) {
    if (UndoManager* manager = undoManager()) manager->registerUndoWithTarget(this, std::move(undo));
}

std::string ZNRLayer::localizedNameForUndo() const {
    return QuiveraEngineLocalizedString("Layer", "Layer");
}

void ZNRLayer::setLayerName(std::string name) {
    if (name == name_) return;
    // The closure takes the old name before the line below overwrites it. Setters return early on
    // an equal value so that no step without effect is recorded.
    recordUndo([this, old = name_] { setLayerName(old); });
    name_ = std::move(name);
}

void ZNRLayer::setLocked(bool locked) {
    if (locked == locked_) return;
    recordUndo([this, old = locked_] { setLocked(old); });
    locked_ = locked;
    // A locked layer's graphics cannot stay selected.
    if (locked && page()) {
        // Undoing the lock does not select these graphics again.
        for (const auto& graphic : graphics_) page()->removeGraphicFromSelection(graphic.get());
    }
}

void ZNRLayer::setVisible(bool visible) {
    if (visible == visible_) return;
    recordUndo([this, old = visible_] { setVisible(old); });
    // Shown or hidden, from the layers' panel, a script or an undo: the area
    // is marked while the graphics show, since a hidden one marks none.
    for (const auto& graphic : graphics_) graphic->setNeedsDisplay();
    visible_ = visible;
    // The pass above counts when the layer is being hidden, this one when it is being shown.
    for (const auto& graphic : graphics_) graphic->setNeedsDisplay();
    // The page's own layers (margins, grid, background) draw over the page
    // what no graphic of theirs covers.
    if (ZNRPage* owner = page(); owner && isPermanentLayer()) owner->setNeedsDisplay();
}

void ZNRLayer::setPrintable(bool printable) {
    if (printable == printable_) return;
    recordUndo([this, old = printable_] { setPrintable(old); });
    printable_ = printable;
}

bool ZNRLayer::acceptsGraphicsOfType(std::string_view graphicType) const {
    return graphicType == ZNRGraphicTypeUser;
}

// A page keeps at least one user layer: with two, either may go; with one, 1 > 1 is false and it
// stays. A layer outside a page is not bound by this.
bool ZNRLayer::canRemoveLayer() const {
    ZNRPage* page = page_.get();
    return !isPermanentLayer() && (!page || page->userLayers().size() > 1);
}

unsigned ZNRLayer::displayOrder() const {
    ZNRPage* page = page_.get();
    return page ? page->indexOfLayer(this) : NotFound;
}

ZNRGraphic* ZNRLayer::graphicAtIndex(std::size_t index) const {
    if (index >= graphics_.size())
        raise(NSRangeException, "graphic index %lu beyond the layer's %lu graphics", static_cast<unsigned long>(index),
              static_cast<unsigned long>(graphics_.size()));
    return graphics_[index].get();
}

// Compares by identity, from the back, and gives NotFound for a graphic that is not directly in
// the list.
unsigned ZNRLayer::indexOfGraphic(const ZNRGraphic* graphic) const {
    for (std::size_t i = 0; i < graphics_.size(); ++i) {
        if (graphics_[i].get() == graphic) return static_cast<unsigned>(i);
    }
    return NotFound;
}

// The key graphic belongs to the page, so it is reported only by the layer that holds it.
ZNRGraphic* ZNRLayer::keyGraphic() const {
    ZNRPage* page = page_.get();
    ZNRGraphic* key = page ? page->keyGraphic() : nullptr;
    return key && key->layer() == this ? key : nullptr;
}

// Clears the containing graphic as well, because placeGraphics tells a direct member from one
// inside a group by these two links together.
void ZNRLayer::adopt(ZNRGraphic* graphic) {
    graphic->setContainingGraphic(nullptr);
    graphic->setLayer(this);
}

// A graphic that already names another layer keeps that link.
void ZNRLayer::letGo(ZNRGraphic* graphic) {
    if (graphic->layer() == this) graphic->setLayer(nullptr);
}

void ZNRLayer::addGraphic(ZNRGraphic* graphic) {
    insertGraphic(graphic, graphics_.size());
}

void ZNRLayer::addGraphics(const ZNRGraphicList& graphics) {
    for (const auto& graphic : graphics) addGraphic(graphic.get());
}

void ZNRLayer::insertGraphic(ZNRGraphic* graphic, std::size_t index) {
    if (!graphic) raise(NSInvalidArgumentException, "no graphic to insert into layer %@", name_);
    if (index > graphics_.size())
        raise(NSRangeException, "index %lu beyond the layer's %lu graphics", static_cast<unsigned long>(index),
              static_cast<unsigned long>(graphics_.size()));
    // Leaving the previous layer may drop the last other reference, so this one keeps the graphic
    // alive until the list holds it.
    Ref<ZNRGraphic> keep(graphic);
    // A graphic lives in one layer: taking it in moves it.
    if (ZNRLayer* previous = graphic->layer(); previous && previous != this && previous->containsGraphic(graphic))
        previous->removeGraphic(graphic);
    // A graphic already here keeps its place; changing the order is the work of setGraphicsOrder.
    if (containsGraphic(graphic)) return;
    graphics_.insert(graphics_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    adopt(graphic);
    // The page's views show it wherever the change came from: a tool, a paste, an undo.
    graphic->setNeedsDisplay();
    // If the graphic came from another layer, that layer's removeGraphic has already recorded a
    // step of its own. Undone in reverse order, the graphic leaves here first and then returns
    // there.
    recordUndo([this, keep] { removeGraphic(keep.get()); });
}

void ZNRLayer::removeGraphic(ZNRGraphic* graphic) {
    unsigned index = indexOfGraphic(graphic);
    if (index == NotFound) return;
    // The erase below may drop the last other reference, and letGo and the undo step still need
    // the graphic.
    Ref<ZNRGraphic> keep(graphic);
    if (ZNRPage* page = page_.get()) {
        page->removeGraphicFromSelection(graphic);
        // The page must not go on pointing to a graphic that is no longer on it.
        if (page->keyGraphic() == graphic) page->setKeyGraphic(nullptr);
    }
    graphic->setNeedsDisplay(); // while the page still knows it
    graphics_.erase(graphics_.begin() + index);
    letGo(graphic);
    // The layer may be shorter when this is undone: an old index of 7 in a layer of 5 becomes 5,
    // which is the end.
    recordUndo([this, keep, index] { insertGraphic(keep.get(), std::min<std::size_t>(index, graphics_.size())); });
}

// Many graphics come and go in one pass each way: one at a time searched and
// shifted the whole layer for each (grouping a thousand of a page's five
// thousand graphics, and undoing it).
void ZNRLayer::insertGraphics(const ZNRGraphicList& graphics, std::size_t index) {
    if (index > graphics_.size())
        raise(NSRangeException, "index %lu beyond the layer's %lu graphics", static_cast<unsigned long>(index),
              static_cast<unsigned long>(graphics_.size()));
    Placements placements;
    for (const auto& graphic : graphics) {
        if (!graphic) raise(NSInvalidArgumentException, "no graphic to insert into layer %@", name_);
        // The index is the place in the finished list: three graphics inserted at 2 get 2, 3 and
        // 4. All are checked for null before placeGraphics changes anything.
        placements.emplace_back(index + placements.size(), graphic);
    }
    placeGraphics(std::move(placements));
}

// Takes pairs of final index and graphic in ascending order of index, as insertGraphics and
// removeGraphics build them, and merges them with the present list in one pass.
void ZNRLayer::placeGraphics(Placements placements) {
    // A graphic lives in one layer: taking it in moves it; one already here stays.
    std::unordered_set<const ZNRGraphic*> taken;
    // The test also does the moving, taking each graphic out of its previous layer. It then drops
    // repeats and direct members of this layer; a graphic inside a group of this layer passes and
    // is taken out to the top level.
    std::erase_if(placements, [this, &taken](const auto& placement) {
        ZNRGraphic* graphic = placement.second.get();
        if (ZNRLayer* previous = graphic->layer(); previous && previous != this && previous->containsGraphic(graphic))
            previous->removeGraphic(graphic);
        return !taken.insert(graphic).second || (graphic->layer() == this && !graphic->containingGraphic());
    });
    if (placements.empty()) return;
    ZNRGraphicList merged;
    merged.reserve(graphics_.size() + placements.size());
    auto next = placements.begin();
    // With A, B, C in the layer and X for 1 and Y for 3, A goes first, X at size 1, B, then Y at
    // size 3, and C last: A, X, B, Y, C.
    for (std::size_t from = 0; from < graphics_.size() || next != placements.end();) {
        // Once the old graphics run out, the remaining placements are appended even if their index
        // lies further on, so the loop ends.
        if (next != placements.end() && (next->first <= merged.size() || from == graphics_.size()))
            merged.push_back((next++)->second);
        else
            merged.push_back(graphics_[from++]);
    }
    graphics_ = std::move(merged);
    ZNRGraphicList placed;
    for (const auto& [index, graphic] : placements) {
        adopt(graphic.get());
        graphic->setNeedsDisplay();
        placed.push_back(graphic);
    }
    recordUndo([this, placed] { removeGraphics(placed); });
}

void ZNRLayer::removeGraphics(const ZNRGraphicList& graphics) {
    // A set makes each lookup cheap, so one pass over the layer is enough however many graphics
    // are chosen.
    const std::unordered_set<const ZNRGraphic*> chosen(graphics.begin(), graphics.end());
    Placements removed;
    ZNRGraphicList kept;
    // Records the index before anything is removed, which is the final index placeGraphics expects
    // on undo. Taking X and Y out of A, X, B, Y, C gives 1 and 3.
    for (std::size_t index = 0; index < graphics_.size(); ++index)
        if (chosen.count(graphics_[index].get())) removed.emplace_back(index, graphics_[index]);
        else kept.push_back(graphics_[index]);
    // None of the graphics is in this layer, so there is nothing to undo.
    if (removed.empty()) return;
    ZNRGraphicList leaving;
    for (const auto& placement : removed) leaving.push_back(placement.second);
    if (ZNRPage* page = page_.get()) {
        page->removeGraphicsFromSelection(leaving);
        if (chosen.count(page->keyGraphic())) page->setKeyGraphic(nullptr);
    }
    for (const auto& graphic : leaving) graphic->setNeedsDisplay(); // while the page still knows them
    graphics_ = std::move(kept);
    for (const auto& graphic : leaving) letGo(graphic.get());
    // Moved into the closure only now, after its last use here; it keeps the removed graphics
    // alive for as long as the step exists.
    recordUndo([this, removed = std::move(removed)] { placeGraphics(removed); });
}

// Expects the graphics already in the layer, in another order, as it touches neither their links
// nor the selection. Returns whether the order changed, so sending the backmost graphic to the
// back gives false and records nothing.
bool ZNRLayer::setGraphicsOrder(ZNRGraphicList order) {
    if (order == graphics_) return false;
    recordUndo([this, old = graphics_] { setGraphicsOrder(old); });
    graphics_ = std::move(order);
    return true;
}

namespace {

// One mark for each graphic of `all`; chosen graphics from elsewhere have no effect. The marks are
// chars because chosenStepped swaps them by reference, which the packed elements of vector<bool>
// do not allow.
std::vector<char> membership(const ZNRGraphicList& all, const ZNRGraphicList& chosen) {
    std::vector<char> marks(all.size(), 0);
    for (std::size_t i = 0; i < all.size(); ++i)
        marks[i] = std::find(chosen.begin(), chosen.end(), all[i]) != chosen.end();
    return marks;
}

// `all` with the chosen graphics at the back (first) or at the front, each
// part in its own order.
ZNRGraphicList chosenAtEnd(const ZNRGraphicList& all, const ZNRGraphicList& chosen, bool atBack) {
    const auto marks = membership(all, chosen);
    ZNRGraphicList order;
    // With A, B, C, D and B and D chosen, the back gives B, D, A, C and the front A, C, B, D.
    for (std::size_t i = 0; i < all.size(); ++i) if (bool(marks[i]) == atBack) order.push_back(all[i]);
    for (std::size_t i = 0; i < all.size(); ++i) if (bool(marks[i]) != atBack) order.push_back(all[i]);
    return order;
}

// `all` with each chosen graphic one step past its nearest unchosen
// neighbour, below it (backward) or above it.
ZNRGraphicList chosenStepped(const ZNRGraphicList& all, const ZNRGraphicList& chosen, bool backward) {
    auto marks = membership(all, chosen);
    ZNRGraphicList order = all;
    auto step = [&](std::size_t i) { // i - 1 and i: the lower and the upper of a neighbouring pair
        // Swaps only a chosen graphic with an unchosen one, so chosen neighbours keep their order
        // and a block already at the end stays. The marks move along, since the next pair must see
        // the new arrangement.
        if (marks[backward ? i : i - 1] && !marks[backward ? i - 1 : i]) {
            std::swap(order[i], order[i - 1]);
            std::swap(marks[i], marks[i - 1]);
        }
    };
    // Walks away from the end the graphics move towards, so each moves one step at most; the other
    // way round, one graphic would be carried through the whole list. Backward with C and D
    // chosen, A, B, C, D becomes A, C, B, D and then A, C, D, B.
    if (backward)
        for (std::size_t i = 1; i < order.size(); ++i) step(i);
    else
        for (std::size_t i = order.size(); i-- > 1;) step(i);
    return order;
}

} // namespace

bool ZNRLayer::sendGraphicsToBack(const ZNRGraphicList& graphics) {
    return setGraphicsOrder(chosenAtEnd(graphics_, graphics, true));
}

bool ZNRLayer::bringGraphicsToFront(const ZNRGraphicList& graphics) {
    return setGraphicsOrder(chosenAtEnd(graphics_, graphics, false));
}

bool ZNRLayer::sendGraphicsBackward(const ZNRGraphicList& graphics) {
    return setGraphicsOrder(chosenStepped(graphics_, graphics, true));
}

bool ZNRLayer::bringGraphicsForward(const ZNRGraphicList& graphics) {
    return setGraphicsOrder(chosenStepped(graphics_, graphics, false));
}

bool ZNRLayer::writeLayerToPasteboard(ZNRLayer* layer, Pasteboard* pasteboard) {
    if (!layer || !pasteboard) return false;
    // Archived before the pasteboard is touched, so if archiving raises, the pasteboard keeps what
    // it had.
    Ref<Data> data = KeyedArchiver::archivedDataWithRootObject(layer);
    pasteboard->declareTypes({QuiveraEngineLayerPasteboardType}, nullptr);
    return pasteboard->setData(data.get(), QuiveraEngineLayerPasteboardType);
}

Ref<ZNRLayer> ZNRLayer::layerFromPasteboard(Pasteboard* pasteboard) {
    if (!pasteboard) return nullptr;
    Ref<Data> data = pasteboard->dataForType(QuiveraEngineLayerPasteboardType);
    if (!data) return nullptr;
    try {
        // An archive whose root is some other object gives null as well.
        return dynamicCast<ZNRLayer>(KeyedUnarchiver::unarchiveObjectWithData(data.get()));
    } catch (const Exception&) {
        // Another program's bytes under our type: nothing to paste.
        return nullptr;
    }
}

Ref<Object> ZNRLayer::copy() const {
    return make<ZNRLayer>(*this);
}

// The page is not written. Visible and printable are stored as their opposites, and initWithCoder
// turns them round again, so the two methods have to change together.
void ZNRLayer::encodeWithCoder(Coder* coder) const {
    coder->encodeObject(String::with(name_).get(), "ZNRLayerName");
    coder->encodeBool(locked_, "ZNRLayerLocked");
    coder->encodeBool(!visible_, "ZNRLayerHidden");
    coder->encodeBool(!printable_, "ZNRLayerNotPrintable");
    coder->encodeObject(ZNRArrayOfGraphics(graphics_).get(), "ZNRLayerGraphics");
}

Ref<Object> ZNRLayer::initWithCoder(Coder* coder) {
    // Without a string under the key, the layer keeps the name it was constructed with.
    if (auto* name = dynamicCast<String>(coder->decodeObjectForKey("ZNRLayerName").get())) name_ = name->string();
    locked_ = coder->decodeBoolForKey("ZNRLayerLocked");
    visible_ = !coder->decodeBoolForKey("ZNRLayerHidden");
    printable_ = !coder->decodeBoolForKey("ZNRLayerNotPrintable");
    // Raises when the array holds anything but graphics; layerFromPasteboard turns that into null.
    graphics_ = ZNRGraphicsOfArray(coder->decodeObjectForKey("ZNRLayerGraphics").get(), "layer");
    // Sets the link directly rather than through insertGraphic, as decoding is no edit and must
    // record no undo step.
    for (const auto& graphic : graphics_) graphic->setLayer(this);
    return this;
}

std::string ZNRLayer::description() const {
    return format("<%@ %@: %lu graphics>", isa()->name(), name_, static_cast<unsigned long>(graphics_.size()));
}
