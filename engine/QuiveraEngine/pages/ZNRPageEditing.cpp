// The page's operations on its selection: structure (groups, matrices,
// moves between layers, morphing), transforms, the pasteboard, and the
// colour and text commands handed on to the selected graphics.
#include "QuiveraEngine/pages/ZNRPage.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/pages/ZNRBackgroundLayer.h"
#include "QuiveraEngine/pages/ZNRGraphicArchive.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"
#include "QuiveraEngine/pages/ZNRMarginLayer.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"

#include "appkit/Color.h"
#include "appkit/Pasteboard.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

using namespace ns;

// Structure.

Ref<ZNRGraphic> ZNRPage::groupGraphics(const ZNRGraphicList& graphics) {
    return groupGraphicsUsingClass(graphics, ZNRGraphicGroup::classObject());
}

// Gathers graphics from one layer, that of the first list entry; entries on other layers stay
// where they are. Null comes back, before anything on the page has changed, for an empty list, a
// class that is not a kind of group, or a first graphic that is on no layer.
Ref<ZNRGraphic> ZNRPage::groupGraphicsUsingClass(const ZNRGraphicList& graphics, Class* groupClass) {
    // Graphics of one layer only, kept in their stacking order.
    if (graphics.empty() || !groupClass || !groupClass->isSubclassOfClass(ZNRGraphicGroup::classObject())) return nullptr;
    ZNRLayer* layer = layerOfGraphic(graphics.front().get());
    if (!layer) return nullptr;
    ZNRGraphicList members;
    // Walking the layer and testing against this set yields the layer's order whatever order the
    // caller used, and a graphic listed twice is still taken once.
    const std::unordered_set<const ZNRGraphic*> chosen(graphics.begin(), graphics.end());
    for (const auto& graphic : layer->graphics())
        if (chosen.count(graphic.get())) members.push_back(graphic);
    if (members.empty()) return nullptr;
    auto group = dynamicCast<ZNRGraphicGroup>(groupClass->createInstance());
    if (!group) return nullptr;
    // The group goes in first, so each move into it is recorded on the document's undo manager.
    unsigned index = layer->indexOfGraphic(members.back().get());
    // One above the topmost member. With members at 1 and 3 of five graphics, the group goes in at
    // 4 and, once both members have left, ends at 2, still directly below the graphic that was
    // above the topmost member.
    layer->insertGraphic(group.get(), index + 1);
    // The group alone is selected at the end: the members leave the
    // selection at once, not one by one, each time redrawing all still in it.
    deselectAllGraphics();
    // The references in `members` keep the graphics alive between leaving the layer and joining
    // the group.
    layer->removeGraphics(members);
    group->addGraphics(members);
    setSelectedGraphic(group.get());
    return group;
}

// Dissolves each selected container in place and ends with its members selected, together with
// whatever in the selection could not be dissolved.
void ZNRPage::ungroupSelection() {
    ZNRGraphicList released;
    // The loop walks a copy, because groups leaving their layers can change selection_ on the way.
    ZNRGraphicList selection = selection_;
    for (const auto& graphic : selection) {
        // Groups give up their members, a matrix its prototype.
        ZNRContainer* group = dynamicCast<ZNRGraphicGroup>(graphic.get());
        if (!group) group = dynamicCast<ZNRMatrix>(graphic.get());
        ZNRLayer* layer = layerOfGraphic(graphic.get());
        // A graphic that is no container, or is on no layer, is left alone but stays in the final
        // selection.
        if (!group || !layer) {
            released.push_back(graphic);
            continue;
        }
        // The members are later inserted at this index, pushing the container up. A group at 2
        // with three members gives them 2 to 4 and sits at 5 until it is removed.
        unsigned index = layer->indexOfGraphic(group);
        ZNRGraphicList members = group->containedGraphics();
        // Each member keeps where it shows on the page.
        std::vector<Rect> shown;
        std::vector<float> rotations;
        for (const auto& member : members) {
            // Position and rotation on the page can be worked out only while the member is still
            // inside the container, so both are noted before the release. Rotations add up: a
            // member at 30 degrees in a group at 15 must end at 45.
            shown.push_back(group->convertRectToContainingGraphic(member->frame()));
            rotations.push_back(member->rotation() + group->rotation());
        }
        auto* graphicGroup = dynamicCast<ZNRGraphicGroup>(group);
        // Opened only for groups, since a matrix is not bracketed this way. Each begin needs its
        // end, which is why the release loop also closes it on the way out of an exception.
        if (graphicGroup) graphicGroup->beginArrangingGraphics();
        try {
            for (const auto& member : members) group->releaseGraphic(member.get());
        } catch (...) {
            if (graphicGroup) graphicGroup->endArrangingGraphics();
            throw;
        }
        if (graphicGroup) graphicGroup->endArrangingGraphics();
        // The members join the layer before they move, so every change is
        // recorded while they belong to the document.
        layer->insertGraphics(members, index);
        for (std::size_t i = 0; i < members.size(); ++i) {
            Rect frame = members[i]->frame();
            // Centres are matched rather than corners, so a difference in size between the noted
            // rectangle and the frame does not shift the member. A noted centre of (150, 80)
            // against a frame centre of (50, 30) moves it by (100, 50). The frame is read before
            // the rotation is set.
            members[i]->moveBy({MidX(shown[i]) - MidX(frame), MidY(shown[i]) - MidY(frame)});
            members[i]->setRotation(rotations[i]);
            released.push_back(members[i]);
        }
        layer->removeGraphic(group);
    }
    // Selected once for all containers, after the last one has left its layer.
    setSelectedGraphics(released);
}

// Replaces a graphic by a new matrix that has it as its prototype, and selects the matrix. Null
// comes back, with the page unchanged, when the matrix class is not registered with the runtime or
// the graphic is on no layer of the page.
Ref<ZNRGraphic> ZNRPage::makeMatrixOfGraphic(ZNRGraphic* graphic) {
    Class* matrixClass = Class::named("ZNRMatrix");
    ZNRLayer* layer = layerOfGraphic(graphic);
    if (!matrixClass || !layer) return nullptr;
    auto matrix = dynamicCast<ZNRMatrix>(matrixClass->createInstance());
    if (!matrix) return nullptr;
    unsigned index = layer->indexOfGraphic(graphic);
    // Holds the graphic while it belongs to neither the layer nor the matrix; without it, leaving
    // the layer could drop the last reference.
    Ref<ZNRGraphic> keep(graphic);
    // Inserted just above the graphic, the matrix drops into its old place when the graphic goes:
    // for a graphic at 4 it enters at 5 and ends at 4.
    layer->insertGraphic(matrix.get(), index + 1);
    layer->removeGraphic(graphic);
    matrix->setPrototype(graphic);
    setSelectedGraphic(matrix.get());
    return matrix;
}

// The target must belong to this page, otherwise nothing happens. Graphics are handled one at a
// time, so one that is refused does not hold back the rest.
void ZNRPage::moveGraphicsToLayer(const ZNRGraphicList& graphics, ZNRLayer* layer) {
    if (!layer || layer->page() != this) return;
    ZNRGraphicList moved;
    for (const auto& graphic : graphics) {
        // Passes over graphics that are on no layer of this page and those already in the target,
        // which therefore keep their stacking position.
        if (!layerOfGraphic(graphic.get()) || layer->containsGraphic(graphic.get())) continue;
        // The type is a property of the graphic's class, so the class object is asked rather than
        // the instance.
        if (!layer->acceptsGraphicsOfType(metaclassCast<ZNRGraphic>(graphic->isa())->graphicType())) continue;
        layer->addGraphic(graphic.get());
        moved.push_back(graphic);
    }
    // The selection follows the graphics only if something moved and the target may be the
    // selected layer.
    if (!moved.empty() && layer->canSelectLayer()) {
        setSelectedLayer(layer);
        setSelectedGraphics(moved);
    }
}

// Unlike the move, this takes graphics from anywhere, including the target layer itself, and
// leaves the selection alone. The result can be shorter than the input, since types the layer does
// not accept are skipped.
ZNRGraphicList ZNRPage::copyGraphicsToLayer(const ZNRGraphicList& graphics, ZNRLayer* layer) {
    ZNRGraphicList copies;
    if (!layer || layer->page() != this) return copies;
    for (const auto& graphic : graphics) {
        if (!layer->acceptsGraphicsOfType(metaclassCast<ZNRGraphic>(graphic->isa())->graphicType())) continue;
        auto copy = dynamicCast<ZNRGraphic>(graphic->copy());
        layer->addGraphic(copy.get());
        copies.push_back(copy);
    }
    return copies;
}

namespace {

// Puts `in` in the place of `out`, selected when `out` was, as one undo step
// whose undo swaps them back the same way: undoing a morph gives back the
// graphic the user had selected, still selected, and redo the morphed one.
void morphSwapGraphics(ZNRPage* page, ZNRGraphic* out, ZNRGraphic* in) {
    ZNRLayer* layer = page->layerOfGraphic(out);
    if (!layer) return;
    Ref<ZNRGraphic> keepOut(out), keepIn(in);
    // Index and selection state are read first, because both are lost once `out` leaves the layer.
    const unsigned index = layer->indexOfGraphic(out);
    const bool wasSelected = page->isGraphicSelected(out);
    UndoManager* undo = page->undoManager();
    // Keeps the removal and the insertion from being recorded as steps of their own; the single
    // step registered at the end stands for both. Disabling and enabling must balance, so the
    // catch block enables again before rethrowing.
    if (undo) undo->disableUndoRegistration();
    try {
        layer->removeGraphic(out);
        layer->insertGraphic(in, index);
    } catch (...) {
        if (undo) undo->enableUndoRegistration();
        throw;
    }
    if (undo) undo->enableUndoRegistration();
    if (wasSelected) page->addGraphicToSelection(in);
    // Comes after registration is enabled again, or it would not be recorded. The closure holds
    // references to both graphics, so the one off the page lives as long as the step does. Run as
    // an undo, it calls this function with the two exchanged, which registers the opposite swap as
    // the redo.
    if (undo) undo->registerUndoWithTarget(page, [page, keepOut, keepIn] {
        morphSwapGraphics(page, keepIn.get(), keepOut.get());
    });
}

} // namespace

// Carries over bounds, rotation, styles and shadow; anything particular to the old class stays
// with the old graphic, which undo brings back. Null comes back for a graphic on no layer, a class
// that is not a graphic class, or the class it already has.
Ref<ZNRGraphic> ZNRPage::morphGraphicIntoClass(ZNRGraphic* graphic, Class* cls) {
    ZNRLayer* layer = layerOfGraphic(graphic);
    if (!layer || !cls || !cls->isSubclassOfClass(ZNRGraphic::classObject()) || graphic->isa() == cls) return nullptr;
    auto morphed = dynamicCast<ZNRGraphic>(cls->createInstance());
    if (!morphed) return nullptr;
    // The new graphic is set up while still off the page, leaving the swap as the one change to
    // undo.
    morphed->setBounds(graphic->bounds());
    morphed->setRotation(graphic->rotation());
    std::vector<Ref<ZNRGraphicStyle>> styles = graphic->styles();
    morphed->setStyles(styles);
    morphed->setShadow(graphic->shadow());
    morphSwapGraphics(this, graphic, morphed.get());
    return morphed;
}

// Transforms.

namespace {

// Turns p by the angle, counterclockwise where y points up. For (3, 1) about (1, 1) by 90 degrees,
// dx is 2 and dy is 0, which gives (1, 3). The sums are done in double and narrowed only at the
// end.
Point rotatedAbout(Point p, Point center, float degrees) {
    double radians = degrees * std::numbers::pi / 180.0;
    double c = std::cos(radians), s = std::sin(radians);
    double dx = p.x - center.x, dy = p.y - center.y;
    return {static_cast<float>(center.x + dx * c - dy * s), static_cast<float>(center.y + dx * s + dy * c)};
}

// Mirrors p in the line through center at the given angle; the matrix of a reflection uses twice
// the line's angle. For (3, 2) about (1, 1), dx is 2 and dy is 1: a line at 0 degrees gives (3,
// 0), one at 90 degrees gives (-1, 2).
Point reflectedAcross(Point p, Point center, float degrees) {
    double radians = degrees * std::numbers::pi / 180.0;
    double c = std::cos(2 * radians), s = std::sin(2 * radians);
    double dx = p.x - center.x, dy = p.y - center.y;
    return {static_cast<float>(center.x + dx * c + dy * s), static_cast<float>(center.y + dx * s - dy * c)};
}

// Target and centre are both in the containing graphic's coordinates. No move is issued when they
// are equal, as when a graphic is turned about its own centre.
void moveCenterTo(ZNRGraphic* graphic, Point target) {
    Point center = graphic->convertPointToContainingGraphic(graphic->center());
    if (target.x != center.x || target.y != center.y) graphic->moveBy({target.x - center.x, target.y - center.y});
}

} // namespace

// Each centre counts the same whatever the graphic's size: centres at (0, 0) and (10, 20) give (5,
// 10). An empty list gives the origin instead of a division by zero.
Point ZNRPage::centerOfGraphicsCenters(const ZNRGraphicList& graphics) const {
    if (graphics.empty()) return {0, 0};
    double x = 0, y = 0;
    for (const auto& graphic : graphics) {
        Point center = graphic->convertPointToContainingGraphic(graphic->center());
        x += center.x;
        y += center.y;
    }
    auto n = static_cast<double>(graphics.size());
    return {static_cast<float>(x / n), static_cast<float>(y / n)};
}

// Along the axis the result is the mean of the centres; across it, the middle of the full extent.
// At 0 degrees, graphics spanning y 0 to 10 and 20 to 60 have centres averaging 22.5, but the
// extent 0 to 60 puts the result at y 30.
Point ZNRPage::centerOfGraphicsCentersAboutRotatedAxis(const ZNRGraphicList& graphics, float degrees) const {
    if (graphics.empty()) return {0, 0};
    double radians = degrees * std::numbers::pi / 180;
    // Distances across the axis are measured along its normal.
    double nx = -std::sin(radians), ny = std::cos(radians);
    // Starting from the infinities lets the first corner set both limits.
    double low = HUGE_VAL, high = -HUGE_VAL, cx = 0, cy = 0;
    for (const auto& graphic : graphics) {
        Rect b = graphic->bounds();
        // Any of the four corners can be the outermost one once converted, so all are measured.
        for (Point corner :
             {Point{MinX(b), MinY(b)}, Point{MaxX(b), MinY(b)}, Point{MinX(b), MaxY(b)}, Point{MaxX(b), MaxY(b)}}) {
            Point p = graphic->convertPointToBase(corner);
            double across = p.x * nx + p.y * ny;
            low = std::min(low, across);
            high = std::max(high, across);
        }
        Point center = graphic->convertPointToBase(graphic->center());
        cx += center.x;
        cy += center.y;
    }
    cx /= static_cast<double>(graphics.size());
    cy /= static_cast<double>(graphics.size());
    // The correction is applied only along the normal, which leaves the position along the axis at
    // the mean. In the example above it is 30 - 22.5 = 7.5.
    double shift = (low + high) / 2 - (cx * nx + cy * ny);
    return {static_cast<float>(cx + shift * nx), static_cast<float>(cy + shift * ny)};
}

// Turns the selection as one body: each centre travels around `center`, then the graphic turns by
// the same angle in itself. A graphic that cannot be rotated is left out of both parts and stays
// put.
void ZNRPage::rotateSelectionByDegrees(float degrees, Point center) {
    for (const auto& graphic : selection_) {
        if (!graphic->canBeRotated()) continue;
        Point own = graphic->convertPointToContainingGraphic(graphic->center());
        moveCenterTo(graphic.get(), rotatedAbout(own, center, degrees));
        graphic->rotateByDegrees(degrees);
    }
}

// Sets the same absolute angle on each graphic, whatever it had before, and moves no centres.
void ZNRPage::rotateSelectionToDegrees(float degrees) {
    for (const auto& graphic : selection_)
        if (graphic->canBeRotated()) graphic->setRotation(degrees);
}

void ZNRPage::reflectSelectionAboutDegrees(float degrees) {
    // The axis runs midway between the selection's outermost corners, so the band the selection
    // fills across the axis is reflected onto itself.
    reflectSelectionAboutDegrees(degrees, centerOfGraphicsCentersAboutRotatedAxis(selection_, degrees));
}

void ZNRPage::reflectSelectionAboutDegrees(float degrees, Point center) {
    for (const auto& graphic : selection_) {
        Point own = graphic->convertPointToContainingGraphic(graphic->center());
        moveCenterTo(graphic.get(), reflectedAcross(own, center, degrees));
        // Reflection turns an angle r into twice the axis angle minus r: with the axis at 45, a
        // graphic at 30 ends at 60. A graphic that cannot be rotated still has its centre moved.
        // Only position and angle change; the content is not flipped here.
        if (graphic->canBeRotated()) graphic->setRotation(2 * degrees - graphic->rotation());
    }
}

void ZNRPage::mirrorSelectionAboutDegrees(float degrees) {
    // The axis is placed by the originals, before any copies exist.
    mirrorSelectionAboutDegrees(degrees, centerOfGraphicsCentersAboutRotatedAxis(selection_, degrees));
}

void ZNRPage::mirrorSelectionAboutDegrees(float degrees, Point center) {
    ZNRGraphicList copies;
    for (const auto& graphic : selection_) {
        ZNRLayer* layer = layerOfGraphic(graphic.get());
        if (!layer) continue;
        auto copy = dynamicCast<ZNRGraphic>(graphic->copy());
        // Each copy goes to the layer of its original, so a selection across several layers stays
        // spread over them.
        layer->addGraphic(copy.get());
        copies.push_back(copy);
    }
    // Must come before the reflection, which works on the selection: this way the copies are
    // reflected and the originals stay in place.
    setSelectedGraphics(copies);
    reflectSelectionAboutDegrees(degrees, center);
}

// Pasteboard.

Rect ZNRPage::copyGraphicsToPasteboard(const ZNRGraphicList& graphics, Object*, Pasteboard* pasteboard) {
    if (graphics.empty() || !pasteboard) return ZeroRect;
    Rect united = graphics.front()->frame();
    for (const auto& graphic : graphics) united = UnionRect(united, graphic->frame());
    // Archived before the pasteboard is touched, so an exception here leaves its former contents
    // in place. Declaring the types then clears it, and must precede setting the data.
    Ref<Data> data = KeyedArchiver::archivedDataWithRootObject(ZNRArrayOfGraphics(graphics).get());
    pasteboard->declareTypes({QuiveraEngineGraphicsPasteboardType}, nullptr);
    pasteboard->setData(data.get(), QuiveraEngineGraphicsPasteboardType);
    return united;
}

bool ZNRPage::copySelectionToPasteboard(Pasteboard* pasteboard) {
    // With nothing selected the pasteboard keeps what it has.
    if (selection_.empty()) return false;
    copyGraphicsToPasteboard(selection_, nullptr, pasteboard);
    // Read after the write, which itself raises the count. The next paste then recognises the
    // contents as this page's copy and, from an offset of zero, lands one increment away from the
    // originals.
    if (pasteboard) pasteChangeCount_ = pasteboard->changeCount();
    pasteOffset_ = {0, 0};
    return true;
}

void ZNRPage::copySelection() {
    copySelectionToPasteboard(Pasteboard::generalPasteboard());
}

namespace {

// An empty list stands for every way of having no graphics under the engine's own type: no
// pasteboard, no such data, or data that does not unarchive. Callers take it as the sign to try
// foreign data.
ZNRGraphicList archivedGraphicsFromPasteboard(Pasteboard* pasteboard) {
    if (!pasteboard) return {};
    Ref<Data> data = pasteboard->dataForType(QuiveraEngineGraphicsPasteboardType);
    if (!data) return {};
    try {
        return ZNRGraphicsOfArray(KeyedUnarchiver::unarchiveObjectWithData(data.get()).get(), "pasteboard");
    } catch (const Exception&) {
        // Bytes another program put under our type: nothing to paste.
        return {};
    }
}

} // namespace

// The engine's own type wins over foreign data when both are present. The graphics are only read,
// not put on a page.
ZNRGraphicList ZNRPage::graphicsFromPasteboard(Pasteboard* pasteboard, Object*) {
    ZNRGraphicList graphics = archivedGraphicsFromPasteboard(pasteboard);
    return graphics.empty() ? foreignGraphicsFromPasteboard(pasteboard) : graphics;
}

bool ZNRPage::canPasteGraphicsFromPasteboard(Pasteboard* pasteboard, Point) const {
    // Answers for the engine's own type alone, and needs a selected, unlocked layer. Foreign data,
    // which the paste itself also accepts, does not count here.
    ZNRLayer* layer = selectedLayer();
    return pasteboard && layer && layer->isUnlocked() &&
           !pasteboard->availableTypeFromArray({QuiveraEngineGraphicsPasteboardType}).empty();
}

void ZNRPage::initializeGraphicPasteIncrement() {
    pasteOffset_ = {0, 0};
    // Matches no real change count, so the next paste starts its offsets afresh.
    pasteChangeCount_ = -1;
}

// Pastes onto the selected layer and selects the result. With a location, the corner of least x
// and y of the united frames goes there; without one, the graphics are offset by the running paste
// increment. Without an unlocked selected layer nothing is read.
ZNRGraphicList ZNRPage::pasteGraphicsFromPasteboard(Pasteboard* pasteboard, const Point* location) {
    ZNRLayer* layer = selectedLayer();
    if (!layer || layer->isLocked()) return {};
    ZNRGraphicList graphics = archivedGraphicsFromPasteboard(pasteboard);
    const bool foreign = graphics.empty();
    if (foreign) {
        std::string reason;
        graphics = foreignGraphicsFromPasteboard(pasteboard, &reason);
        if (graphics.empty()) {
            // The user gets a message only when the foreign reader gave a reason; a pasteboard
            // with nothing usable is passed over silently.
            if (!reason.empty() && document()) document()->documentMessage(reason);
            return {};
        }
    }
    Rect united = graphics.front()->frame();
    for (const auto& graphic : graphics) united = UnionRect(united, graphic->frame());
    Point delta{0, 0};
    if (location) {
        // United frames starting at (100, 200) and a location of (150, 180) give a delta of (50,
        // -20). The same delta applies to all, so the graphics keep their arrangement.
        delta = {location->x - MinX(united), location->y - MinY(united)};
    } else {
        if (foreign) {
            // Outside data has no place of its own on the page.
            Rect margins = marginRect();
            // Lines up the least x and greatest y of the graphics with those of the margins. For
            // margins from (36, 36) to (576, 756) and a picture of 100 by 50 at the origin, the
            // move is (36, 706). The paste increment is added on top.
            Point toMargins{MinX(margins) - MinX(united), MaxY(margins) - MaxY(united)};
            for (const auto& graphic : graphics) graphic->moveBy(toMargins);
        }
        // Each paste of the same contents lands one increment further on.
        if (pasteboard->changeCount() != pasteChangeCount_) {
            pasteChangeCount_ = pasteboard->changeCount();
            pasteOffset_ = {0, 0};
        }
        // Grows while the contents stay the same: an increment of (10, 10) gives offsets of (10,
        // 10), (20, 20) and so on.
        pasteOffset_ = {pasteOffset_.x + pasteIncrement_.x, pasteOffset_.y + pasteIncrement_.y};
        delta = pasteOffset_;
    }
    ZNRGraphicList pasted;
    for (const auto& graphic : graphics) {
        if (!layer->acceptsGraphicsOfType(metaclassCast<ZNRGraphic>(graphic->isa())->graphicType())) continue;
        if (delta.x != 0 || delta.y != 0) graphic->moveBy(delta);
        // The image of a foreign picture is handed to the document before the picture joins the
        // layer. Graphics from the engine's own archive skip this.
        if (auto* picture = dynamicCast<ZNRImageGraphic>(graphic.get()); picture && foreign && document())
            document()->addResource(picture->imageResource());
        layer->addGraphic(graphic.get());
        pasted.push_back(graphic);
    }
    setSelectedGraphics(pasted);
    return pasted;
}

void ZNRPage::pasteToSelection() {
    pasteGraphicsFromPasteboard(Pasteboard::generalPasteboard(), nullptr);
}

// Pasted into the selected container when there is one, else onto the page.
void ZNRPage::pasteIntoSelection() {
    auto* group = dynamicCast<ZNRGraphicGroup>(selectedGraphic());
    // Anything but a group that takes new graphics falls back to the ordinary paste, with its
    // offsets and its new selection.
    if (!group || !group->canAddGraphics()) {
        pasteToSelection();
        return;
    }
    Pasteboard* pasteboard = Pasteboard::generalPasteboard();
    ZNRGraphicList graphics = archivedGraphicsFromPasteboard(pasteboard);
    const bool foreign = graphics.empty();
    if (foreign) graphics = foreignGraphicsFromPasteboard(pasteboard);
    // Inside a group the graphics keep the frames they were read with: no paste offset is applied
    // or advanced, and the group stays the selection's concern rather than its new members.
    for (const auto& graphic : graphics) {
        if (auto* picture = dynamicCast<ZNRImageGraphic>(graphic.get()); picture && foreign && document())
            document()->addResource(picture->imageResource());
        group->addGraphic(graphic.get());
    }
}

// The pasted graphics take the styles of the graphic they replace.
void ZNRPage::pasteIntoSelectionAndMatchStyle() {
    // Fetched before the paste, which replaces the selection with the pasted graphics. Without a
    // selected graphic this is an ordinary paste.
    ZNRGraphic* model = selectedGraphic();
    ZNRGraphicList pasted = pasteGraphicsFromPasteboard(Pasteboard::generalPasteboard(), nullptr);
    if (!model) return;
    for (const auto& graphic : pasted) {
        graphic->setStyles(model->styles());
        graphic->setShadow(model->shadow());
    }
}

void ZNRPage::copyFont() {
    // The page only supplies the pasteboard; the graphics that answer the command do the reading
    // or writing. Fonts and rulers each have a pasteboard of their own, so copying them leaves
    // graphics on the general pasteboard alone.
    makeSelectionPerformSelector("copyFont:", Pasteboard::pasteboardWithName("NSFontPboard"));
}
void ZNRPage::pasteFont() {
    makeSelectionPerformSelector("pasteFont:", Pasteboard::pasteboardWithName("NSFontPboard"));
}
void ZNRPage::copyRuler() {
    makeSelectionPerformSelector("copyRuler:", Pasteboard::pasteboardWithName("NSRulerPboard"));
}
void ZNRPage::pasteRuler() {
    makeSelectionPerformSelector("pasteRuler:", Pasteboard::pasteboardWithName("NSRulerPboard"));
}

void ZNRPage::makeSelectionPerformSelector(SEL selector, Object* object) {
    makeGraphicsPerformSelector(selection_, selector, object);
}

void ZNRPage::makeGraphicsPerformSelector(const ZNRGraphicList& graphics, SEL selector, Object* object) {
    // A copy, because the list passed in can be selection_ itself, and a command may change the
    // selection while the loop runs.
    ZNRGraphicList targets = graphics;
    // A trailing colon marks a command that takes an argument; for the others `object` is ignored.
    bool takesArgument = selector.name().ends_with(':');
    for (const auto& graphic : targets) {
        // A mixed selection is normal, so graphics that do not know the command are skipped
        // without complaint.
        if (!graphic->respondsToSelector(selector)) continue;
        if (takesArgument) graphic->performSelector(selector, object);
        else graphic->performSelector(selector);
    }
}

namespace {

// Colour and text commands: the page hands each to the selected graphics
// that answer it.
constexpr const char* forwardedCommands[] = {
    "changeColor:", "changeStrokeColor:", "changeFillColor:", "changeShadowColor:", "changeTextColor:",
    "changeTextBackgroundColor:", "changeTextStrokeColor:", "changeTextUnderlineColor:",
    "changeTextStrikethroughColor:", "changeFont:", "changeAttributes:", "setTextPosition:", "setShouldShapeText:",
    "alignCenter", "alignLeft", "alignNatural", "alignRight", "alignJustified", "turnOffKerning", "tightenKerning",
    "loosenKerning", "useStandardKerning", "turnOffLigatures", "useStandardLigatures", "useAllLigatures",
    "turnOffUnderline", "underline", "underlineAll", "doubleUnderlineAll", "underlineWords", "doubleUnderlineWords",
    "turnOffStrikethrough", "strikethrough", "strikethroughAll", "doubleStrikethroughAll", "strikethroughWords",
    "doubleStrikethroughWords", "subscript", "superscript", "unscript", "raiseBaseline", "lowerBaseline",
    "toggleBaseWritingDirection"};

} // namespace

// Gives the page class one instance method for each name in the table, so a command sent to the
// page reaches its selection. A new command needs only a new entry there.
void ZNRPage::initializeClass() {
    for (const char* name : forwardedCommands) {
        SEL selector(name);
        // "changeFont:" gets one argument, "alignLeft" none. This is the same colon test
        // makeGraphicsPerformSelector uses, so both agree on whether an argument is passed on.
        int arity = selector.name().ends_with(':') ? 1 : 0;
        // The selector is captured by value, since the loop's own is gone by the time the method
        // runs.
        classObject()->addInstanceMethod(Method{selector, arity, [selector](Object* self, Object* const* args) {
            static_cast<ZNRPage*>(self)->makeSelectionPerformSelector(selector, args ? args[0] : nullptr);
            return Ref<Object>();
        }});
    }
}

namespace {

// Adapts a member that takes a graphic list to callers that pass an Array. With the member as a
// template argument, each use is a plain function whose address can be registered.
template <class R, R (ZNRPage::*Member)(const ZNRGraphicList&)>
R pageEditingArrayWith(ZNRPage* page, Array* graphics) {
    return (page->*Member)(ZNRGraphicListFromArray(graphics));
}

} // namespace

// Publishes the page's methods to the runtime under their selector names. Callers find them by
// these exact strings, so a changed spelling cuts them off. Overloaded members need overload<...>
// to say which one is meant.
void ZNRPage::describeClass(ClassBuilder<ZNRPage>& b) {
    // The initialize hook is what adds the forwarded colour and text commands, which is why they
    // do not appear in the list below.
    b.version(1).initialize(&ZNRPage::initializeClass);
    NS_METHODS(b, document, undoManager, localizedNameForUndo, pageNumber, isPageLocked, marginRect,
               hasPageView, addPageView, removePageView, numberOfLayers, layerAtIndex, indexOfLayer,
               layerOfClass, gridLayer, marginLayer, backgroundLayer, addNewLayer, insertNewLayerAtIndex,
               canInsertUserLayerAtIndex, removeLayer, pasteLayerFromPasteboard, numberOfSelectedGraphics,
               setSelectedGraphic, addGraphicToSelection, removeGraphicFromSelection, deselectAllGraphics,
               selectAllGraphics, selectNextGraphic, selectPreviousGraphic, rootGraphic, addGraphic,
               removeGraphic, deleteSelection, ungroupSelection, makeMatrixOfGraphic,
               rotateSelectionToDegrees, copySelection, copySelectionToPasteboard, pasteToSelection,
               pasteIntoSelection, pasteIntoSelectionAndMatchStyle, initializeGraphicPasteIncrement, copyFont,
               pasteFont, copyRuler, pasteRuler)
        NS_PROPERTIES((size, setSize), (orientation, setOrientation), (pageForceType, setPageForceType),
                      (topMargin, setTopMargin), (leftMargin, setLeftMargin), (bottomMargin, setBottomMargin),
                      (rightMargin, setRightMargin), (backgroundColor, setBackgroundColor),
                      (selectedLayer, setSelectedLayer), (keyGraphic, setKeyGraphic),
                      (pasteIncrement, setPasteIncrement), (selectedGraphics), (selectedGraphic), (layers),
                      (userLayers), (keyGraphics))
        NS_MEMBERS(layerWithName, indexOfLayerWithName)
        .method("insertLayer:atIndex:", &ZNRPage::insertLayer)
        .method("replaceLayerAtIndex:withLayer:", &ZNRPage::replaceLayerAtIndex)
        .method("moveLayerAtIndex:toIndex:", &ZNRPage::moveLayerAtIndex)
        NS_MEMBERS(duplicateLayerAtIndex, removeAllUserLayers)
        .property("topLayer", &ZNRPage::topLayer)
        .method("setSelectedGraphics:", &pageEditingArrayWith<void, &ZNRPage::setSelectedGraphics>)
        .method("addGraphicsToSelection:", &pageEditingArrayWith<void, &ZNRPage::addGraphicsToSelection>)
        .method("groupGraphics:", &pageEditingArrayWith<Ref<ZNRGraphic>, &ZNRPage::groupGraphics>)
        .method("groupGraphics:usingClass:", &ZNRPage::groupGraphicsUsingClass)
        .method("moveGraphics:toLayer:", &ZNRPage::moveGraphicsToLayer)
        .method("copyGraphics:toLayer:", &ZNRPage::copyGraphicsToLayer)
        .method("morphGraphic:intoClass:", &ZNRPage::morphGraphicIntoClass)
        .method("rotateSelectionByDegrees:aboutCenter:", &ZNRPage::rotateSelectionByDegrees)
        .method("centerOfGraphicsCenters:aboutRotatedAxisOfRelection:",
                &ZNRPage::centerOfGraphicsCentersAboutRotatedAxis)
        .method("reflectSelectionAboutDegrees:", overload<float>(&ZNRPage::reflectSelectionAboutDegrees))
        .method("reflectSelectionAboutDegrees:aboutCenter:",
                overload<float, Point>(&ZNRPage::reflectSelectionAboutDegrees))
        .method("mirrorSelectionAboutDegrees:", overload<float>(&ZNRPage::mirrorSelectionAboutDegrees))
        .method("mirrorSelectionAboutDegrees:aboutCenter:",
                overload<float, Point>(&ZNRPage::mirrorSelectionAboutDegrees))
        .method("copyGraphics:contextInfo:toPasteboard:", &ZNRPage::copyGraphicsToPasteboard)
        .method(
            "graphicsFromPasteboard:contextInfo:",
            +[](ZNRPage*, Pasteboard* pasteboard, Object* info) {
                // Wrapped by hand because the member is static and its list has to go back as an
                // Array; the page argument is not needed.
                return Array::with(ZNRPage::graphicsFromPasteboard(pasteboard, info));
            })
        .method("canPasteQuiveraEngineGraphicsPasteboardTypeFromPasteboard:location:",
                &ZNRPage::canPasteGraphicsFromPasteboard)
        .method(
            "pasteQuiveraEngineGraphicsPasteboardTypeFromPasteboard:location:",
            +[](ZNRPage* page, Pasteboard* pasteboard, Point location) {
                // The member reads a null pointer as "no location", so passing the address of the
                // argument selects placement at that point, without the paste increment.
                return Array::with(page->pasteGraphicsFromPasteboard(pasteboard, &location));
            })
        .method("makeSelectionPerformSelector:withObject:", &ZNRPage::makeSelectionPerformSelector)
        .method("makeGraphics:performSelector:withObject:", &ZNRPage::makeGraphicsPerformSelector);
}
