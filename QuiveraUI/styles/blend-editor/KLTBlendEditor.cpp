/*
 * Holds a blend, a row of colours with positions from 0 to 1, and edits its stops for menu
 * commands, the colour panel, the keyboard and the mouse. An edit takes nodes from the current
 * blend, changes them and has a new blend built from them; setBlend stores it, asks for a redraw,
 * sends the action and posts the notification. The highlighted stop is kept as an index beside the
 * blend, and the commands for the selected stop work on it. The layout methods put sample and
 * chips on one horizontal scale, on which hit testing relies.
 */
#include "QuiveraUI/styles/blend-editor/KLTBlendEditor.h"

#include "QuiveraUI/Support/ColorPanel+SetPanelColor.h"
#include "QuiveraUI/styles/blend-editor/KLTSimpleBlend+Variants.h"

#include "QVKApplication/controls/KLTMultipleColorWell.h"
#include "QVKBasicApplication/KLTSimpleHorizontalLinearBlend.h"
#include "QVKBasicApplication/KLTSimpleVerticalLinearBlend.h"
#include "appkit/Application.h"
#include "appkit/BezierPath.h"
#include "appkit/ColorPanel.h"
#include "appkit/CommandBinding.h"
#include "appkit/GraphicsContext.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/Window.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/SharedInstance.h"
#include "foundation/text/String.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(KLTBlendEditor)

using namespace ns;

namespace {
// `colourChipsBoundsInRect:` for callers by name: the rectangles as values.
Ref<Object> chipBoundsArray(const KLTBlendEditor* editor, Rect controlsRect) {
    // Rectangles are boxed one by one, as an Array holds objects.
    std::vector<Ref<Object>> values;
    for (Rect chip : editor->colourChipsBoundsInRect(controlsRect)) values.push_back(toObject(chip));
    return Array::with(values);
}
} // namespace

// Posted by setBlend with the editor as its object, after the action has been sent.
const char* const KLTBlendEditorDidEditBlendNotification = "KLTBlendEditorDidEditBlendNotification";

// Makes the methods callable by name. Selectors that differ from the method's name, such as those
// with two arguments or a sender, are spelled out; menuForEvent uses several of these strings, so
// both places must change together.
void KLTBlendEditor::describeClass(ClassBuilder<KLTBlendEditor>& b) {
    NS_METHODS(b, setBlend, blend, setHighlightChip, toggleHighlightChip, setHighlightChipColor,
               highlightChipColor, highlightChip, deleteChipAtIndex, addChip, deleteSelectedChip,
               deleteOptionalChips, reverseColorOrder, distributeColorsEvenly, moveSelectedChipBy,
               moveSelectedChipTo, numberOfChips, colorAtIndex, highlightNextChip, highlightPreviousChip,
               insertTab, insertBacktab, moveLeft, moveRight, centerSelectionInVisibleArea, changeColor,
               selectedCell, abortEditing, updateCell, menuForEvent, validateMenuItem, showColorPanel,
               hideColorPanel, insertNewline, draggingEntered, draggingUpdated, draggingExited,
               prepareForDragOperation, performDragOperation, concludeDragOperation, draggingEnded,
               wantsPeriodicDraggingUpdates, expandControl, contractControl, controlsRectForBounds,
               sampleRectForBounds, publishedParts)
        .method("accessibilityValue", &KLTBlendEditor::highlightedStopName)
        .classMethod("_utilitySliderCell", &KLTBlendEditor::utilitySliderCell)
        .classMethod("_utilitySliderCellDisabled", &KLTBlendEditor::utilitySliderCellDisabled)
        NS_PROPERTIES((target, setTarget), (action, setAction))
        .method("setBlendNodes:andResort:", &KLTBlendEditor::setBlendNodesAndResort)
        .method("setBlendNodes:", &KLTBlendEditor::setBlendNodes)
        .method("setChipAtIndex:color:", &KLTBlendEditor::setChipAtIndexColor)
        .method("insertChipWithColor:atPosition:", &KLTBlendEditor::insertChipWithColorAtPosition)
        .method("setHighlightChip:updateColorPanel:", &KLTBlendEditor::setHighlightChipUpdateColorPanel)
        .method("updateCellInside:", &KLTBlendEditor::updateCell)
        .method("_windowChangedKeyState", &KLTBlendEditor::windowChangedKeyState)
        .method("delete:", &KLTBlendEditor::deleteCommand)
        .method("deleteBackward:", &KLTBlendEditor::deleteCommand)
        .method("dragColor:withEvent:", &KLTBlendEditor::dragColorWithEvent)
        .method("colourChipsBoundsInRect:", &chipBoundsArray)
        .method("drawColourChipsInRect:ofBounds:", &KLTBlendEditor::drawColourChipsInRectOfBounds)
        .method("addChip:", &KLTBlendEditor::addChipCommand)
        .method("deleteSelectedChip:", &KLTBlendEditor::deleteSelectedChipCommand)
        .method("deleteOptionalChips:", &KLTBlendEditor::deleteOptionalChipsCommand)
        .method("reverseColorOrder:", &KLTBlendEditor::reverseColorOrderCommand)
        .method("distributeColorsEvenly:", &KLTBlendEditor::distributeColorsEvenlyCommand)
        .method("dragging:setHighlightChip:", &KLTBlendEditor::draggingSetHighlightChip)
        .method("blendEditorWillExpand:asBlendEditor:", &KLTBlendEditor::blendEditorWillExpandAsBlendEditor);
    // Showing and hiding the colour panel share a validator, as do adding a stop and reversing the
    // colours.
    bindCommands(b)
        .validator(kShowColorPanel, &KLTBlendEditor::validateShowColorPanel)
        .validator(kHideColorPanel, &KLTBlendEditor::validateShowColorPanel)
        .validator(kAddChip, &KLTBlendEditor::validateAddChip)
        .validator(kReverseColorOrder, &KLTBlendEditor::validateAddChip)
        .validator(kDeleteSelectedChip, &KLTBlendEditor::validateDeleteSelectedChip)
        .validator(kDeleteOptionalChips, &KLTBlendEditor::validateDeleteOptionalChips)
        .validator(kDistributeColorsEvenly, &KLTBlendEditor::validateDistributeColorsEvenly);
}

namespace {

// In points. The side margin exceeds half a chip by 2, so the chips at positions 0 and 1 stay
// inside the bounds.
constexpr float blendChipSide = 11, blendChipHalf = 5.5f, blendSideMargin = 7.5f, blendControlsHeight = 13;
// Far beyond a real distance between positions, so the first stop examined replaces it.
constexpr float blendNoDistance = 1e7f;

// The flag takes effect when the cell is made, so the enabled and the disabled cell each need a
// shared instance of their own.
KLTBlendEditorSliderCell* makeUtilityCell(SharedInstance<KLTBlendEditorSliderCell>& shared, bool enabled) {
    return shared.get([enabled] {
        Ref<KLTBlendEditorSliderCell> cell = make<KLTBlendEditorSliderCell>();
        cell->setNumberOfTickMarks(3);
        cell->setTickMarkPosition(TickMarkAbove);
        cell->setControlSize(ControlSize::Mini);
        cell->setEnabled(enabled);
        return cell;
    });
}

// Returns a sorted copy and leaves the caller's order alone, which trackStopInSample needs for its
// index. The sort is stable, so stops that compare equal do not swap places during a drag.
std::vector<Ref<KLTBlendNode>> sortedBlendNodes(const std::vector<Ref<KLTBlendNode>>& nodes) {
    std::vector<Ref<KLTBlendNode>> sorted = nodes;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Ref<KLTBlendNode>& a, const Ref<KLTBlendNode>& b) {
        return a->compare(b.get()) == ComparisonResult::Ascending;
    });
    return sorted;
}

} // namespace

KLTBlendEditorSliderCell* KLTBlendEditor::utilitySliderCell() {
    static SharedInstance<KLTBlendEditorSliderCell> shared;
    return makeUtilityCell(shared, true);
}

KLTBlendEditorSliderCell* KLTBlendEditor::utilitySliderCellDisabled() {
    static SharedInstance<KLTBlendEditorSliderCell> shared;
    return makeUtilityCell(shared, false);
}

KLTBlendEditor::KLTBlendEditor(Rect frame) : View(frame) {
    Ref<KLTSimpleHorizontalLinearBlend> blend =
        dynamicCast<KLTSimpleHorizontalLinearBlend>(KLTSimpleHorizontalLinearBlend::classObject()->createInstance());
    std::vector<Ref<Object>> stops{Color::redColor(),    Number::withFloat(0.0f),   Color::greenColor(),
                                   Number::withFloat(0.333f), Color::yellowColor(), Number::withFloat(0.666f),
                                   Color::blueColor(),   Number::withFloat(1.0f)};
    blend->initWithAlternatingColorsAndPositions(Array::with(stops).get());
    // Assigned directly and not through setBlend, so a new editor sends no action and posts no
    // notification.
    blend_ = Ref<KLTSimpleBlend>(blend.get());
    setHighlightChip(NotFound);
    // Without this the dragging methods would not be called for colours.
    registerForDraggedTypes({NSColorPboardType});
}

// ---- the blend ------------------------------------------------------------------

void KLTBlendEditor::setBlend(KLTSimpleBlend* blend) {
    // Stops the round trip: a target that answers the action by handing the same blend back ends
    // here, and no second action is sent.
    if (blend_ && blend && blend_->isEqual(blend)) return;
    // The action or an observer may release the last other reference to the editor.
    Ref<KLTBlendEditor> keep(this);
    blend_ = Ref<KLTSimpleBlend>(blend);
    // The horizontal copy was made from the old blend; drawEditor makes another when it finds
    // none.
    sampleBlend_ = nullptr;
    setNeedsDisplay(true);
    // Sent after the fields are updated, so the target can read the new blend from the editor.
    if (!action_.isNull()) Application::sharedApplication()->sendAction(action_, target_.get(), this);
    NotificationCenter::defaultCenter()->postNotificationName(KLTBlendEditorDidEditBlendNotification, this);
}

// Builds a blend of the same class from the nodes and sets it. Without sorting, the nodes must
// already be in order and the highlight keeps its number.
void KLTBlendEditor::setBlendNodesAndResort(const std::vector<Ref<KLTBlendNode>>& nodes, bool resort) {
    if (!blend_) return;
    std::vector<Ref<KLTBlendNode>> ordered = resort ? sortedBlendNodes(nodes) : nodes;
    setBlend(KLTBlendWithBlendNodes(blend_->isa(), blend_.get(), ordered).get());
    if (!resort) return;
    // The highlight follows the marked node: if stop 1 is dragged from 0.3 past stop 2 at 0.6, it
    // becomes stop 2 and the highlight goes with it. With no node marked the highlight stays as it
    // was.
    auto marked = std::find_if(ordered.begin(), ordered.end(), [](const Ref<KLTBlendNode>& n) { return n->isSelected(); });
    if (marked != ordered.end()) highlightChip_ = static_cast<unsigned>(marked - ordered.begin());
}

// Zero without a blend, so the range checks built on it also cover that case.
unsigned KLTBlendEditor::numberOfChips() const { return blend_ ? static_cast<unsigned>(blend_->numberOfColors()) : 0; }

// The pointer is borrowed from the current blend; a caller that changes the blend and still needs
// the colour must hold its own reference.
Color* KLTBlendEditor::colorAtIndex(unsigned index) const {
    return index < numberOfChips() ? blend_->stops()[index].color.get() : nullptr;
}

// An index out of range or a null colour changes nothing and sends no action.
void KLTBlendEditor::setChipAtIndexColor(unsigned index, Color* color) {
    std::vector<Ref<KLTBlendNode>> nodes = KLTBlendNodesOfBlend(blend_.get());
    if (index >= nodes.size() || !color) return;
    nodes[index]->setColor(color);
    setBlendNodes(nodes);
}

unsigned KLTBlendEditor::insertChipWithColorAtPosition(Color* color, float position) {
    if (!blend_ || !color) return NotFound;
    std::vector<Ref<KLTBlendNode>> nodes = KLTBlendNodesOfBlend(blend_.get());
    Ref<KLTBlendNode> added = KLTBlendNode::blendNodeWithColor(color, position);
    nodes.push_back(added);
    // Sorted here and not by setBlendNodesAndResort, because the index returned must refer to the
    // final order. In the default blend, a colour put at 0.5 lands between 0.333 and 0.666 and
    // gives 2.
    nodes = sortedBlendNodes(nodes);
    setBlendNodesAndResort(nodes, false);
    return static_cast<unsigned>(std::find(nodes.begin(), nodes.end(), added) - nodes.begin());
}

// Sets no lower limit on the number of stops; deleteSelectedChip checks for that before it calls.
void KLTBlendEditor::deleteChipAtIndex(unsigned index) {
    std::vector<Ref<KLTBlendNode>> nodes = KLTBlendNodesOfBlend(blend_.get());
    if (index >= nodes.size()) return;
    nodes.erase(nodes.begin() + index);
    setBlendNodesAndResort(nodes, false);
}

void KLTBlendEditor::addChip() {
    if (!blend_) return Beep();
    insertChipWithColorAtPosition(Color::whiteColor().get(), 0.5f);
}

bool KLTBlendEditor::deleteSelectedChip() {
    // The last test catches a highlight left over from a longer blend, since setBlend does not
    // adjust the index.
    if (highlightChip_ == NotFound || numberOfChips() <= 2 || highlightChip_ >= numberOfChips()) {
        Beep();
        return false;
    }
    // The stop goes first, as clearing the highlight would lose its index.
    deleteChipAtIndex(highlightChip_);
    setHighlightChip(NotFound);
    return true;
}

void KLTBlendEditor::deleteOptionalChips() {
    if (numberOfChips() < 3) return Beep();
    std::vector<Ref<KLTBlendNode>> nodes = KLTBlendNodesOfBlend(blend_.get());
    // Keeps the first and last nodes. The check for three stops guarantees that there is something
    // between them.
    nodes.erase(nodes.begin() + 1, nodes.end() - 1);
    setBlendNodes(nodes);
    setHighlightChip(NotFound);
}

void KLTBlendEditor::reverseColorOrder() {
    if (numberOfChips() < 2) return Beep();
    std::vector<Ref<KLTBlendNode>> nodes = KLTBlendNodesOfBlend(blend_.get());
    // The colours are collected before any is replaced; otherwise the second half would read back
    // colours the first half had just written. Positions stay: red, green, blue at 0, 0.2, 1
    // becomes blue, green, red at 0, 0.2, 1.
    std::vector<Ref<Color>> colors;
    for (const Ref<KLTBlendNode>& node : nodes) colors.emplace_back(node->color());
    for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i]->setColor(colors[nodes.size() - 1 - i].get());
    setBlendNodesAndResort(nodes, false);
}

void KLTBlendEditor::distributeColorsEvenly() {
    std::size_t n = numberOfChips();
    // Two stops are the least that give a first and a last, and they keep the division by n - 1
    // away from zero.
    if (n < 2) return Beep();
    std::vector<Ref<KLTBlendNode>> nodes = KLTBlendNodesOfBlend(blend_.get());
    float first = nodes.front()->positionValue(), last = nodes.back()->positionValue();
    // The end stops hold their places and the others are spaced between them: four stops from 0.2
    // to 0.8 put the inner ones at 0.4 and 0.6.
    for (std::size_t i = 1; i + 1 < n; ++i)
        nodes[i]->setPosition(Number::withFloat(first + (last - first) * static_cast<float>(i) / (n - 1)).get());
    setBlendNodesAndResort(nodes, true);
}

void KLTBlendEditor::moveSelectedChipBy(float delta) {
    unsigned n = numberOfChips();
    // The first and last stops cannot be moved this way, so a blend of two stops has nothing to
    // move and beeps.
    if (highlightChip_ == NotFound || highlightChip_ == 0 || highlightChip_ + 1 >= n) return Beep();
    std::vector<Ref<KLTBlendNode>> nodes = KLTBlendNodesOfBlend(blend_.get());
    KLTBlendNode* node = nodes[highlightChip_].get();
    node->setPositionValue(node->positionValue() + delta);
    // Marked so that the highlight stays with the stop if the move takes it past a neighbour.
    node->setIsSelected(true);
    setBlendNodesAndResort(nodes, true);
}

// Takes a position where moveSelectedChipBy takes a distance; the same stops are refused and the
// highlight follows in the same way.
void KLTBlendEditor::moveSelectedChipTo(float position) {
    unsigned n = numberOfChips();
    if (highlightChip_ == NotFound || highlightChip_ == 0 || highlightChip_ + 1 >= n) return Beep();
    std::vector<Ref<KLTBlendNode>> nodes = KLTBlendNodesOfBlend(blend_.get());
    nodes[highlightChip_]->setPositionValue(position);
    nodes[highlightChip_]->setIsSelected(true);
    setBlendNodesAndResort(nodes, true);
}

// ---- highlight ------------------------------------------------------------------

void KLTBlendEditor::setHighlightChipUpdateColorPanel(unsigned index, bool updateColorPanel) {
    // An unchanged index saves the redraw, but the steps below still run, so highlighting the same
    // stop again can still update the panel.
    if (index != highlightChip_) {
        highlightChip_ = index;
        setNeedsDisplay(true);
    }
    if (index == NotFound) {
        // The hovering colour belongs to the highlighted chip and must not appear on the one
        // highlighted next.
        setHighlightChipColor(nullptr);
        return;
    }
    // Drags pass false when the colour comes from the panel itself, so its colour is not
    // overwritten by the stop's.
    if (!updateColorPanel) return;
    // The colour panel now serves the editor, not a colour well.
    KLTMultipleColorWell::deactivateAllColorWells();
    // The panel is not created for this. The helper is used so that changeColor can tell this
    // change from one the user made.
    if (Color* color = colorAtIndex(index); color && ColorPanel::sharedColorPanelExists())
        QVColorPanelSetPanelColor(ColorPanel::sharedColorPanel(), color);
}

void KLTBlendEditor::toggleHighlightChip(unsigned index) { setHighlightChip(index == highlightChip_ ? NotFound : index); }

void KLTBlendEditor::setHighlightChipColor(Color* color) {
    // Compares the objects, not their colour values; an equal colour in another object costs one
    // more redraw.
    if (color == highlightChipColor_.get()) return;
    highlightChipColor_ = Ref<Color>(color);
    setNeedsDisplay(true);
}

void KLTBlendEditor::highlightNextChip() {
    unsigned n = numberOfChips();
    if (n < 2) return Beep();
    // Wraps around: with four stops, 3 leads to (3 + 1) % 4 = 0. With no highlight it starts at
    // the first stop.
    setHighlightChip(highlightChip_ == NotFound ? 0 : (highlightChip_ + 1) % n);
}

void KLTBlendEditor::highlightPreviousChip() {
    unsigned n = numberOfChips();
    if (n < 2) return Beep();
    // Adding n before taking 1 away keeps the unsigned value from dropping below zero: with four
    // stops, 0 leads to (0 + 4 - 1) % 4 = 3.
    setHighlightChip(highlightChip_ == NotFound ? n - 1 : (highlightChip_ + n - 1) % n);
}

// ---- layout ---------------------------------------------------------------------

Rect KLTBlendEditor::controlsRectForBounds(Rect b) const {
    return Rect{{b.origin.x + blendSideMargin, b.origin.y}, {b.size.width - 2 * blendSideMargin, blendControlsHeight}};
}

// Has the same left edge and width as the controls strip, so a position falls on the same x in
// both. A change to one margin must be made to the other.
Rect KLTBlendEditor::sampleRectForBounds(Rect b) const {
    return Rect{{b.origin.x + blendSideMargin, blendControlsHeight}, {b.size.width - 2 * blendSideMargin, b.size.height - blendControlsHeight}};
}

std::vector<Rect> KLTBlendEditor::colourChipsBoundsInRect(Rect c) const {
    std::vector<Rect> chips;
    if (!blend_) return chips;
    // One rectangle per stop in the blend's order, so an index here is also the stop's. Each is
    // centred on its position: 0.5 in a strip 200 wide from 7.5 starts at 7.5 + 100 - 5.5 = 102.
    for (const KLTBlendStop& stop : blend_->stops())
        chips.push_back(Rect{{c.origin.x + stop.position * c.size.width - blendChipHalf, c.origin.y + 1.0f}, {blendChipSide, blendChipSide}});
    return chips;
}

// The result is not clamped: left of the sample it is negative, right of it above 1. Tracking
// clamps it where it needs a position.
float KLTBlendEditor::fractionalPositionOfX(float x) const {
    Rect sample = sampleRectForBounds(bounds());
    // An editor too narrow to have a sample puts every point at the start.
    return sample.size.width > 0 ? (x - sample.origin.x) / sample.size.width : 0.0f;
}

unsigned KLTBlendEditor::indexOfBlendPositionNearestToMouse(float t, float* bestDistance) const {
    float best = blendNoDistance;
    unsigned bestIndex = NotFound;
    if (blend_) {
        const std::vector<KLTBlendStop>& stops = blend_->stops();
        for (unsigned i = 0; i < stops.size(); ++i) {
            float p = stops[i].position, d = std::fabs(t - p);
            // At equal distance a later stop wins only if it lies left of the point. With stops 1
            // and 2 both at 0.5, a point at 0.6 picks 2 and one at 0.4 picks 1, so a stack can be
            // pulled apart in either direction.
            if (d < best || (bestIndex == NotFound && d <= best) || (d == best && p < t)) {
                best = d;
                bestIndex = i;
            }
        }
    }
    // Written even when no stop was found, and then holds the large starting value.
    if (bestDistance) *bestDistance = best;
    return bestIndex;
}

unsigned KLTBlendEditor::chipAtPoint(Point point) const {
    std::vector<Rect> chips = colourChipsBoundsInRect(controlsRectForBounds(bounds()));
    // The highlighted chip is drawn over the others, so where chips overlap it gets the click even
    // if another stop is nearer.
    if (highlightChip_ < chips.size() && mouseInRect(point, chips[highlightChip_])) return highlightChip_;
    unsigned nearest = indexOfBlendPositionNearestToMouse(fractionalPositionOfX(point.x), nullptr);
    // Being nearest is not enough, the point must also be inside that chip. NotFound fails the
    // size test.
    return nearest < chips.size() && mouseInRect(point, chips[nearest]) ? nearest : NotFound;
}

// ---- first responder and colour panel -------------------------------------------

bool KLTBlendEditor::becomeFirstResponder() {
    // The sample's frame has another colour while the editor has the keyboard.
    setNeedsDisplay(true);
    return true;
}

bool KLTBlendEditor::resignFirstResponder() {
    // A highlight without the keyboard would have no use in changeColor, which asks for both.
    setHighlightChip(NotFound);
    setNeedsDisplay(true);
    return true;
}

void KLTBlendEditor::changeColor(Object* sender) {
    auto* panel = dynamicCast<ColorPanel>(sender);
    // The system showing a stop's colour in the panel is no choice of the user's.
    if (panel && QVColorPanelIsSettingPanelColor(panel)) return;
    Window* window = this->window();
    // The panel's change may reach an editor that is not being used, so just the first responder
    // with a highlighted stop takes it.
    if (!window || window->firstResponder() != this || highlightChip_ == NotFound) return;
    Ref<Color> color(panel ? panel->color() : nullptr);
    // For a sender other than the panel, such as a control with a colour of its own; the cast
    // leaves null if the answer is something else.
    if (!color && sender && sender->respondsToSelector(SEL("color")))
        color = dynamicCast<Color>(sender->performSelector(SEL("color")));
    // The highlight stays, so further choices in the panel go on recolouring the same stop.
    if (color) setChipAtIndexColor(highlightChip_, color.get());
}

// ---- keyboard -------------------------------------------------------------------

void KLTBlendEditor::keyDown(Event* event) { interpretKeyEvents({Ref<Event>(event)}); }

// Lists pairs of a name and a rectangle in the editor's coordinates, the sample first and then the
// chips in stop order.
Ref<Array> KLTBlendEditor::publishedParts() const {
    auto parts = make<MutableArray>();
    auto add = [&](const std::string& name, Rect frame) {
        parts->addObject(Array::with(std::vector<Ref<Object>>{String::with(name), toObject(frame)}).get());
    };
    add("Sample", sampleRectForBounds(bounds()));
    const std::vector<Rect> chips = colourChipsBoundsInRect(controlsRectForBounds(bounds()));
    for (std::size_t i = 0; i < chips.size(); ++i) add("Stop " + std::to_string(i + 1), chips[i]);
    return parts;
}

// Counts from 1, like the names in publishedParts, so the two can be matched: index 0 gives "Stop
// 1". With no highlight the name is empty.
std::string KLTBlendEditor::highlightedStopName() const {
    return highlightChip_ == NotFound ? std::string() : "Stop " + std::to_string(highlightChip_ + 1);
}
