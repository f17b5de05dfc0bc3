// The blend editor's mouse: stops dragged in the sample (alone, shifted with
// Command, stretched with Option, or pulled out by a vertical first move),
// and chips clicked, double-clicked or dragged away in the controls strip.
#include "QuiveraUI/styles/blend-editor/KLTBlendEditor.h"
#include "QuiveraUI/styles/blend-editor/KLTSimpleBlend+Variants.h"

#include "QuiveraUI/Support/ColorPanel+SetPanelColor.h"

#include "appkit/Application.h"
#include "appkit/ColorPanel.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/Color+Pasteboard.h"
#include "appkit/Window.h"
#include "foundation/files/UserDefaults.h"

#include <algorithm>
#include <cmath>

using namespace ns;

namespace {

// In points. It widens the sample sideways for the first hit test and then limits how far the
// nearest stop may be.
constexpr float stopGrabDistance = 5.5f;
// Other modifiers, such as Shift, are masked out before the comparison. Command and Option
// together match neither case and move the stop alone.
constexpr unsigned blendDragModifierKeys = ControlKeyMask | AlternateKeyMask | CommandKeyMask;

float clampedFraction(float value) { return std::clamp(value, 0.0f, 1.0f); }

float chipDoubleClickThreshold() {
    float threshold = UserDefaults::standardUserDefaults()->floatForKey("com.apple.mouse.doubleClickThreshold");
    // A default that was never set reads as 0, which would make every press too slow for a double
    // click.
    return threshold > 0 ? threshold : 0.25f;
}

Ref<Event> nextMouseUpOrDrag(Window* window) {
    return window ? window->nextEventMatchingMask(LeftMouseUpMask | LeftMouseDraggedMask) : Ref<Event>();
}

} // namespace

// Moves the stop and its movable neighbours by one shared distance, cut so that none leaves 0 to
// 1. With stops at 0.3 and 0.8, taking the first to 0.6 asks for 0.3, but the second has 0.2 left,
// so they land on 0.5 and 1.
void KLTBlendShiftNodes(std::vector<Ref<KLTBlendNode>>& nodes, unsigned index, float to) {
    if (index >= nodes.size()) return;
    float delta = to - nodes[index]->positionValue();
    // Stops that began at an end stay there, unless one of them is the stop being dragged.
    auto movable = [&](std::size_t j) { return j == index || !nodes[j]->initialPositionIsAtLimit(); };
    // The distance must be final before a stop moves, hence two passes; otherwise earlier stops
    // would go further than later ones and the spacing would change.
    for (std::size_t j = 0; j < nodes.size(); ++j) {
        if (!movable(j)) continue;
        float r = nodes[j]->positionValue();
        if (r + delta > 1) delta = std::min(delta, 1 - r);
        if (r + delta < 0) delta = std::max(delta, -r);
    }
    for (std::size_t j = 0; j < nodes.size(); ++j)
        if (movable(j)) nodes[j]->setPositionValue(nodes[j]->positionValue() + delta);
}

void KLTBlendStretchNodes(std::vector<Ref<KLTBlendNode>>& nodes, unsigned index, float to) {
    if (index >= nodes.size()) return;
    const std::size_t n = nodes.size();
    // The old position is read before the next statement overwrites it, since the neighbours'
    // moves depend on the difference.
    const float q = nodes[index]->positionValue(), v = to, delta = v - q;
    nodes[index]->setPositionValue(v);
    for (std::size_t j = index + 1; j < n; ++j) {
        KLTBlendNode* node = nodes[j].get();
        float r = node->positionValue();
        // Tested first, because the next case divides by 1 - v. The stops after a stop at the end
        // can only be at the end too.
        if (v >= 1)
            node->setPositionValue(1.0f);
        else if (r < 1)
            node->setPositionValue(r + delta * (1 - r) / (1 - v));
        else if (node->initialPositionIsAtLimit())
            node->setPositionValue(1.0f);
        else // pushed against the end earlier in the drag: spread evenly between the stop and the end
            node->setPositionValue(v + (1 - v) * static_cast<float>(j - index) / static_cast<float>(n - index));
    }
    for (std::size_t j = 0; j < index; ++j) {
        KLTBlendNode* node = nodes[j].get();
        double r = node->positionValue();
        // Mirrors the case above: it keeps the division by v away from zero.
        if (v <= 0)
            node->setPositionValue(0.0f);
        else if (r > 0 && r < 1)
            node->setPositionValue(static_cast<float>(r + static_cast<double>(delta) * r / v));
        else if (r >= 1 || node->initialPositionIsAtLimit())
            // Stacked at an end when the drag began (fresh nodes start where
            // they stand): they keep their end, as the end stops do.
            node->setPositionValue(static_cast<float>(r));
        else // squeezed to the start earlier in the drag: spread evenly between the start and the stop
            node->setPositionValue(v * static_cast<float>(j + 1) / static_cast<float>(index + 1));
    }
}

void KLTBlendEditor::mouseDown(Event* event) {
    if (!event) return;
    // Tracking sends the action over and over, and a target may let go of the editor meanwhile.
    Ref<KLTBlendEditor> keep(this);
    Point p = convertPointFromView(event->locationInWindow(), nullptr);
    Rect sample = sampleRectForBounds(bounds());
    // Widened at both sides so that the stops at 0 and 1 can be grabbed from just outside the
    // sample.
    if (mouseInRect(p, InsetRect(sample, -stopGrabDistance, 0))) {
        float distance = 0;
        unsigned index = indexOfBlendPositionNearestToMouse(fractionalPositionOfX(p.x), &distance);
        // The distance is a fraction of the width: in a sample 200 points wide, 0.02 is 4 points
        // and grabs the stop, 0.03 is 6 and clears the highlight.
        if (index == NotFound || sample.size.width * distance > stopGrabDistance) return setHighlightChip(NotFound);
        trackStopInSample(event, index);
        return;
    }
    unsigned chip = chipAtPoint(p);
    if (chip == NotFound) return setHighlightChip(NotFound);
    trackChip(event, chip);
}

// Runs its own event loop until the button is released. The same nodes serve the whole drag, so
// they remember where they began, which shifting and stretching ask for. The index must be that of
// an existing stop.
void KLTBlendEditor::trackStopInSample(Event* event, unsigned index) {
    std::vector<Ref<KLTBlendNode>> nodes = KLTBlendNodesOfBlend(blend_.get());
    const unsigned wasHighlighted = highlightChip_;
    const std::size_t count = nodes.size();
    // The mark lets setBlendNodesAndResort move the highlight along when the stop passes another.
    nodes[index]->setIsSelected(true);
    setHighlightChip(index);
    KLTBlendEditorSliderCell* cell = utilitySliderCell();
    cell->setClient(this);
    cell->startTrackingAt(Point{0, 0}, this);

    // Mouse events here carry no movement of their own: it is measured from the previous event.
    Point previous = event->locationInWindow(), last = previous;
    bool moved = false, first = true;
    for (;;) {
        Ref<Event> next = nextMouseUpOrDrag(window());
        if (!next || next->type() == EventType::LeftMouseUp) break;
        Point at = next->locationInWindow();
        float dx = at.x - previous.x, dy = at.y - previous.y;
        previous = last = at;
        // Only the first movement can pull a stop out: less than half a point across, some
        // movement up or down, and more than two stops. Nothing has been reordered yet, so the
        // highlight that deleteSelectedChip uses is still this stop.
        if (first) {
            first = false;
            // Vertical, whichever way the pointer went across: the stop leaves the blend as a colour drag.
            if (count > 2 && dy != 0 && std::fabs(2 * dx) < 1.0f) {
                Ref<Color> color(nodes[index]->color());
                deleteSelectedChip();
                dragColorWithEvent(color.get(), next.get());
                break;
            }
        }
        if (dx == 0) continue;
        // Taken from the pointer's place and not by adding up movements, so a pointer that left
        // the sample and came back meets the stop again.
        float to = clampedFraction(fractionalPositionOfX(convertPointFromView(at, nullptr).x));
        unsigned modifiers = next->modifierFlags() & blendDragModifierKeys;
        if (modifiers == CommandKeyMask)
            KLTBlendShiftNodes(nodes, index, to);
        else if (modifiers == AlternateKeyMask)
            KLTBlendStretchNodes(nodes, index, to);
        else
            nodes[index]->setPositionValue(to);
        // Sorting is done on a copy, so the index still names the dragged stop in these nodes even
        // after the highlight has moved to another number.
        setBlendNodesAndResort(nodes, true);
        moved = true;
    }
    cell->stopTracking(last, last, this, true);
    // A plain click on the stop that was already highlighted turns the highlight off.
    if (!moved && wasHighlighted == index && highlightChip_ == index) setHighlightChip(NotFound);
}

// The next event decides: a drag carries off a copy of the chip's colour and leaves the blend
// alone, a release counts as a click.
void KLTBlendEditor::trackChip(Event* event, unsigned index) {
    Ref<Event> next = nextMouseUpOrDrag(window());
    if (!next) return;
    if (next->type() == EventType::LeftMouseDragged) {
        ColorPanel::dragColor(colorAtIndex(index), next.get(), this);
        return;
    }
    if (next->type() != EventType::LeftMouseUp) return;
    int clicks = event->clickCount();
    // The time runs from press to release, so a press held too long acts as a single click
    // whatever its click count.
    if (clicks <= 1 || next->timestamp() - event->timestamp() > chipDoubleClickThreshold()) {
        toggleHighlightChip(index);
    } else if (clicks == 2) {
        // The panel must exist before the highlight is set, as the colour is handed only to an
        // existing panel. The highlight is set and not toggled, because the first click of the
        // pair may have just turned it off.
        ColorPanel::sharedColorPanel();
        setHighlightChip(index);
        showColorPanel(nullptr);
    } else if (Window* window = this->window(); window && window->isKeyWindow() && ColorPanel::sharedColorPanelExists()) {
        // Reached from the third click on.
        if (Color* color = colorAtIndex(index)) QVColorPanelSetPanelColor(ColorPanel::sharedColorPanel(), color);
    }
}

void KLTBlendEditor::dragColorWithEvent(Color* color, Event* event) {
    if (!color || !event) return;
    constexpr float side = 12;
    Ref<Image> image = make<Image>(Size{side, side});
    image->lockFocus();
    Color::redColor()->setFill();
    RectFill(Rect{{0, 0}, {side, side}});
    color->drawSwatchInRect(Rect{{0, 0}, {side, side}});
    Color::blackColor()->setFill();
    FrameRect(Rect{{0, 0}, {side, side}});
    image->unlockFocus();
    // The pasteboard is filled before the drag starts, since the destination reads the colour from
    // there while the drag is over it.
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
    pasteboard->declareTypes({NSColorPboardType}, nullptr);
    ColorWriteToPasteboard(color, pasteboard);
    Point at = convertPointFromView(event->locationInWindow(), nullptr);
    // Half a side is taken off to centre the picture under the pointer. The last argument keeps it
    // from sliding back after a refused drop.
    dragImage(image.get(), Point{at.x - side / 2, at.y - side / 2}, Size{0, 0}, event, pasteboard, this, false);
}
