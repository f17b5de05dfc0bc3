// The blend editor headless: its model and layout, stops grabbed and dragged
// in the sample (alone, shifted, stretched, pulled out), chips clicked, the
// keyboard, the stop commands and the colour panel.
#include "BlendEditorFixture.h"

#include "QuiveraUI/styles/blend-editor/KLTBlendEditorSliderCell.h"
#include "QuiveraUI/styles/blend-editor/KLTSimpleBlend+Variants.h"

#include "QVKBasicApplication/KLTSimpleHorizontalLinearBlend.h"
#include "appkit/Application.h"
#include "appkit/ColorPanel.h"
#include "appkit/DragSession.h"
#include "appkit/Event.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace ns;

namespace {

// Sizes are compared first, so the loop can index both lists by the same i. The tolerance absorbs
// the rounding of going from a blend position to window points and back. At 1e-4 it is fifty times
// finer than the closest stops these tests tell apart, 0.5 and 0.505.
MATCHER_P(PositionsNear, expected, "") {
    if (arg.size() != expected.size()) return false;
    for (std::size_t i = 0; i < arg.size(); ++i)
        if (std::fabs(arg[i] - expected[i]) > 1e-4f) return false;
    return true;
}

// Nodes come out in the order given, unsorted and all red, so only their positions can make a
// difference to a stretch.
std::vector<Ref<KLTBlendNode>> nodesAt(std::vector<float> positions) {
    std::vector<Ref<KLTBlendNode>> nodes;
    for (float p : positions) nodes.push_back(KLTBlendNode::blendNodeWithColor(Color::redColor().get(), p));
    return nodes;
}

// Reads the nodes in list order without sorting, so a node that has passed its neighbour shows up
// as a position out of order.
std::vector<float> positionsOf(const std::vector<Ref<KLTBlendNode>>& nodes) {
    std::vector<float> result;
    for (const Ref<KLTBlendNode>& node : nodes) result.push_back(node->positionValue());
    return result;
}

TEST_F(BlendEditorTest, ANewEditorShowsFourStopsAndLaysOutItsStripAndSample) {
    auto fresh = make<KLTBlendEditor>(MakeRect(0, 0, 100, 30));
    ASSERT_TRUE(ns::isa<KLTSimpleHorizontalLinearBlend>(fresh->blend()));
    const std::vector<Ref<Color>> colours{Color::redColor(), Color::greenColor(), Color::yellowColor(), Color::blueColor()};
    // The two inner positions are the literals 0.333 and 0.666, not thirds. They are compared
    // exactly below, so a default computed as 1.0f / 3 would fail.
    const float at[] = {0.0f, 0.333f, 0.666f, 1.0f};
    ASSERT_EQ(fresh->numberOfChips(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_TRUE(fresh->colorAtIndex(i)->isEqual(colours[i].get())) << i;
        EXPECT_EQ(fresh->blend()->stops()[i].position, at[i]) << i;
    }
    EXPECT_EQ(fresh->highlightChip(), NotFound);
    // Strip and sample share the bounds between them: both are inset by 7.5 at each side (100 - 2
    // * 7.5 = 85), and the heights 13 and 17 add up to 30.
    EXPECT_EQ(fresh->controlsRectForBounds(MakeRect(0, 0, 100, 30)), MakeRect(7.5f, 0, 85, 13));
    EXPECT_EQ(fresh->sampleRectForBounds(MakeRect(0, 0, 100, 30)), MakeRect(7.5f, 13, 85, 17));
    // Each chip is 11 points square and centred on its stop. The first has its middle at 2 + 5.5 =
    // 7.5, the strip's left edge, and the last at 87 + 5.5 = 92.5, its right edge. The end chips
    // therefore overhang the strip by 5.5 points, which the 7.5 point inset leaves room for.
    std::vector<Rect> chips = fresh->colourChipsBoundsInRect(MakeRect(7.5f, 0, 85, 13));
    ASSERT_EQ(chips.size(), 4u);
    EXPECT_EQ(chips[0], MakeRect(2, 1, 11, 11));
    EXPECT_EQ(chips[3], MakeRect(87, 1, 11, 11));
    EXPECT_EQ(fresh->registeredDraggedTypes(), std::vector<std::string>{NSColorPboardType});
}

TEST_F(BlendEditorTest, OnlyADifferentBlendIsSentToTheTargetAndPosted) {
    int posted = 0;
    // The observation is limited to notifications whose object is this editor, so posts by other
    // editors would not be counted.
    NotificationCenter::defaultCenter()->addObserver(target_.get(), KLTBlendEditorDidEditBlendNotification,
                                                     editor_.get(), [&](Notification*) { ++posted; });
    editor_->setBlend(blend({0, 0.5f, 1}).get());
    EXPECT_EQ(target_->count(SEL("blendChanged:")), 1u);
    EXPECT_EQ(target_->lastSender(), editor_.get());
    // The blend is built afresh with the same stops, so it is equality and not identity that must
    // stop the second message. Both the action and the notification stay at one.
    editor_->setBlend(blend({0, 0.5f, 1}).get());
    EXPECT_EQ(target_->count(SEL("blendChanged:")), 1u);
    EXPECT_EQ(posted, 1);
}

// The sample in this fixture is 200 points wide: 3 points are 0.015 of it, and 10 points are 0.05.
// The grab distance is measured in points, so 4 points hits and 6 points misses.
TEST_F(BlendEditorTest, AClickInTheSampleGrabsTheNearestStopWithinFiveAndAHalfPoints) {
    show({0, 0.5f, 1});
    harness_.click(window_.get(), Point{xOf(0.5f) + 4, sampleY});
    EXPECT_EQ(editor_->highlightChip(), 1u) << "4 points right of the stop";
    // Stop 1 is still highlighted from the click before, so this also shows that a click which
    // misses every stop clears the highlight.
    harness_.click(window_.get(), Point{xOf(0.5f) + 6, sampleY});
    EXPECT_EQ(editor_->highlightChip(), NotFound) << "6 points away";
    // The first of these two clicks highlights the end stop and the second takes the highlight off
    // again. Only the final state is checked.
    harness_.click(window_.get(), Point{xOf(1.0f), sampleY});
    harness_.click(window_.get(), Point{xOf(1.0f), sampleY});
    EXPECT_EQ(editor_->highlightChip(), NotFound) << "a second click on the highlighted stop";
    EXPECT_EQ(target_->count(SEL("blendChanged:")), 0u) << "clicks move nothing";

    // Two stops 3 points either side of the click: the left one.
    show({0, 0.485f, 0.515f, 1});
    float distance = 0;
    // The distance comes back in blend units, not in points: 0.515 - 0.5 = 0.015. A caller that
    // compares it with a reach in points has to convert one of them first.
    EXPECT_EQ(editor_->indexOfBlendPositionNearestToMouse(0.5f, &distance), 1u);
    EXPECT_NEAR(distance, 0.015f, 1e-6f);
    harness_.click(window_.get(), Point{xOf(0.5f), sampleY});
    EXPECT_EQ(editor_->highlightChip(), 1u);
    // With no blend the search still writes the distance, as the huge 1e7, so a caller that looks
    // only at the distance finds nothing within reach.
    editor_->setBlend(nullptr);
    EXPECT_EQ(editor_->indexOfBlendPositionNearestToMouse(0.5f, &distance), NotFound);
    EXPECT_EQ(distance, 1e7f);
}

TEST_F(BlendEditorTest, DraggingAStopMovesItAndTellsTheTargetAtEveryStep) {
    show({0, 0.25f, 0.5f, 1});
    // Three moves give three messages to the target; neither the press nor the release adds one.
    // Only the last move, from 0.45 to 0.75, carries the stop past its neighbour at 0.5. The stops
    // are then put in order again and the dragged one goes from index 1 to 2.
    drag(Point{xOf(0.25f), sampleY}, {Point{xOf(0.3f), sampleY}, Point{xOf(0.45f), sampleY}, Point{xOf(0.75f), sampleY}});
    EXPECT_THAT(positions(), PositionsNear(std::vector<float>{0, 0.5f, 0.75f, 1}));
    EXPECT_EQ(editor_->highlightChip(), 2u) << "the highlight follows the stop past its neighbour";
    EXPECT_EQ(target_->count(SEL("blendChanged:")), 3u);
    EXPECT_TRUE(ns::isa<KLTSimpleAngledLinearBlend>(editor_->blend()));
    // The stops have been replaced at each step, so the angle has to be carried over from the
    // blend before the edit.
    EXPECT_EQ(static_cast<KLTSimpleAngledLinearBlend*>(editor_->blend())->angle(), 30.0f) << "the kind keeps its angle";
    // Dragged beyond the sample, the stop stops at the end.
    drag(Point{xOf(0.5f), sampleY}, {Point{xOf(1.4f), sampleY}});
    // The drag starts from the result above, 0, 0.5, 0.75, 1. The target 1.4 is clamped to 1, and
    // sorting moves the 0.75 stop down to index 1. Two stops at the same position are allowed.
    EXPECT_THAT(positions(), PositionsNear(std::vector<float>{0, 0.75f, 1, 1}));
}

TEST_F(BlendEditorTest, CommandShiftsTheInnerStopsAndOptionStretchesThem) {
    show({0, 0.4f, 0.8f, 1});
    // The pointer asks for a shift of 0.3, but the stop at 0.8 has only 0.2 left before the end.
    // The whole group is held to that 0.2, so the gap between the inner stops stays 0.4: 0.4
    // becomes 0.6 and 0.8 becomes 1.0. The end stops do not take part.
    drag(Point{xOf(0.4f), sampleY}, {Point{xOf(0.7f), sampleY}}, CommandKeyMask);
    EXPECT_THAT(positions(), PositionsNear(std::vector<float>{0, 0.6f, 1.0f, 1}));

    show({0, 0.5f, 0.75f, 1});
    // The distance of a right-hand stop from the end is multiplied by 1 + (old - new) / (1 - new).
    // Here that is 1 - 0.1 / 0.4 = 0.75, so the stop at 0.75 goes to 1 - 0.25 * 0.75 = 0.8125.
    // This is not the plain proportional result, which would be 0.8.
    drag(Point{xOf(0.5f), sampleY}, {Point{xOf(0.6f), sampleY}}, AlternateKeyMask);
    EXPECT_THAT(positions(), PositionsNear(std::vector<float>{0, 0.6f, 0.8125f, 1}));

    show({0, 0.2f, 0.5f, 0.75f, 1});
    // The target 1.2 is clamped to 1. On the left the factor is 1 + (new - old) / new = 1 + 0.5 /
    // 1 = 1.5, which takes 0.2 to 0.3. On the right no room is left between the stop and the end,
    // so those stops collapse onto 1.
    drag(Point{xOf(0.5f), sampleY}, {Point{xOf(1.2f), sampleY}}, AlternateKeyMask);
    EXPECT_THAT(positions(), PositionsNear(std::vector<float>{0, 0.3f, 1, 1, 1})) << "to the end: all on its right at 1";

    show({0, 0.4f, 0.8f, 1});
    // Command and Option have an effect only in the right combination. With Command, Shift and
    // Option all held, the stop at 0.8 neither shifts nor stretches.
    drag(Point{xOf(0.4f), sampleY}, {Point{xOf(0.7f), sampleY}}, CommandKeyMask | ShiftKeyMask | AlternateKeyMask);
    EXPECT_THAT(positions(), PositionsNear(std::vector<float>{0, 0.7f, 0.8f, 1})) << "other modifiers move one stop";
}

// These call the stretch directly with an index and a target position, because the states they
// need take several moves of a single drag to reach.
TEST(BlendStretch, StopsStackedAtAnEndOrSqueezedToTheStartAreKeptInOrder) {
    // Several stops stacked at the end, the last of them dragged leftwards:
    // the others keep the end, as the end stop does.
    auto stacked = nodesAt({0, 0.5f, 1, 1});
    // The factor for the left side is 1 + (0.8 - 1) / 0.8 = 0.75, so 0.5 goes to 0.375. The stop
    // at index 2 sits on the end and is left out of the scaling. The list is not sorted here: the
    // dragged node stays at index 3 although 0.8 is less than the 1 before it.
    KLTBlendStretchNodes(stacked, 3, 0.8f);
    EXPECT_THAT(positionsOf(stacked), PositionsNear(std::vector<float>{0, 0.5f * (1 + (0.8f - 1) / 0.8f), 1, 0.8f}));

    // Left-hand stops squeezed to the start during a drag (the dragged stop
    // reached 0) spread evenly between the start and the stop when it comes back.
    auto squeezed = nodesAt({0, 0.2f, 0.4f, 0.6f, 1});
    // The target is clamped to 0. The left-hand factor divides by the new position, so at 0 it
    // cannot be used and the stops simply land on the start. Their old spacing is lost at this
    // point.
    KLTBlendStretchNodes(squeezed, 3, -0.1f);
    EXPECT_THAT(positionsOf(squeezed), PositionsNear(std::vector<float>{0, 0, 0, 0, 1}));
    // With every left-hand stop at 0, scaling would leave them there for good, so they are spread
    // out instead. The step is 0.6 / 4 = 0.15 counted back from the dragged stop, giving 0.45 and
    // 0.3, with two steps left to the start.
    KLTBlendStretchNodes(squeezed, 3, 0.6f);
    EXPECT_THAT(positionsOf(squeezed), PositionsNear(std::vector<float>{0, 0.3f, 0.45f, 0.6f, 1}));

    // Right-hand stops pushed to the end spread between the stop and the end when it comes back.
    auto pushed = nodesAt({0, 0.5f, 0.7f, 0.9f, 1});
    // The mirror image of the case above. After the return to 0.5 the step is 0.5 / 4 = 0.125,
    // giving 0.625 and 0.75, with two steps left to the end.
    KLTBlendStretchNodes(pushed, 1, 1.0f);
    KLTBlendStretchNodes(pushed, 1, 0.5f);
    EXPECT_THAT(positionsOf(pushed), PositionsNear(std::vector<float>{0, 0.5f, 0.625f, 0.75f, 1}));
}

TEST_F(BlendEditorTest, AVerticalFirstMovePullsTheStopOutAsAColourDrag) {
    std::vector<std::string> dragged;
    // The callback runs while a drag session is in progress. It notes the types on the pasteboard
    // and then cancels, so the drag ends without a drop.
    harness_.duringDrags([&](DragSession* session) {
        dragged = session->info()->draggingPasteboard()->types();
        session->cancel();
    });
    show({0, 0.3f, 0.6f, 1});
    // The first move has no horizontal part, so it decides for a pull. The later move to 0.5 no
    // longer moves any stop. Cancelling the session does not bring the stop back: 0.3 is gone from
    // the blend and its highlight with it.
    drag(Point{xOf(0.3f), sampleY}, {Point{xOf(0.3f), sampleY + 8}, Point{xOf(0.5f), sampleY + 8}});
    EXPECT_THAT(positions(), PositionsNear(std::vector<float>{0, 0.6f, 1}));
    EXPECT_EQ(dragged, std::vector<std::string>{NSColorPboardType});
    EXPECT_EQ(editor_->highlightChip(), NotFound);

    // Two stops are the least a blend keeps: the vertical move is only skipped.
    dragged.clear();
    show({0, 1});
    drag(Point{xOf(1), sampleY}, {Point{xOf(1), sampleY + 8}});
    EXPECT_THAT(positions(), PositionsNear(std::vector<float>{0, 1}));
    EXPECT_TRUE(dragged.empty());

    // A first move leftwards that also goes up is a move, not a pull.
    show({0, 0.3f, 0.6f, 1});
    // Ten points to the left are 10 / 200 = 0.05, which takes 0.6 to 0.55. The 2 points of
    // vertical movement are less than that and do not turn the drag into a pull.
    drag(Point{xOf(0.6f), sampleY}, {Point{xOf(0.6f) - 10, sampleY + 2}});
    EXPECT_THAT(positions(), PositionsNear(std::vector<float>{0, 0.3f, 0.55f, 1}));
    EXPECT_TRUE(dragged.empty());
}

TEST_F(BlendEditorTest, ChipsToggleOnClicksBringTheColourPanelOnADoubleClickAndDragTheirColour) {
    show({0, 0.5f, 1});
    harness_.click(window_.get(), Point{xOf(0.5f), chipY});
    EXPECT_EQ(editor_->highlightChip(), 1u);
    harness_.click(window_.get(), Point{xOf(0.5f), chipY});
    EXPECT_EQ(editor_->highlightChip(), NotFound);
    // A chip reaches 5.5 points to either side of its stop and the neighbouring stops are 100
    // points away, so 20 points lands between chips.
    harness_.click(window_.get(), Point{xOf(0.5f) + 20, chipY});
    EXPECT_EQ(editor_->highlightChip(), NotFound) << "the strip outside every chip";

    // The last argument is the click count. A double click must leave the chip highlighted instead
    // of toggling it twice, since the colour panel works on the highlighted stop.
    harness_.click(window_.get(), Point{xOf(1), chipY}, 0, 2);
    EXPECT_EQ(editor_->highlightChip(), 2u);
    ASSERT_TRUE(ColorPanel::sharedColorPanelExists());
    EXPECT_TRUE(ColorPanel::sharedColorPanel()->isVisible());
    EXPECT_TRUE(ColorPanel::sharedColorPanel()->color()->isEqual(Color::blueColor().get()));
    // Loading the stop's colour into the panel must not come back to the editor as if the user had
    // chosen it.
    EXPECT_EQ(target_->count(SEL("blendChanged:")), 0u) << "showing the stop's colour in the panel changes no stop";

    // The user's choice in the panel recolours the highlighted stop.
    ColorPanel::sharedColorPanel()->setColor(Color::orangeColor().get());
    EXPECT_TRUE(editor_->colorAtIndex(2)->isEqual(Color::orangeColor().get()));

    bool dragged = false;
    harness_.duringDrags([&](DragSession* session) {
        dragged = true;
        session->cancel();
    });
    harness_.drag(window_.get(), Point{xOf(0), chipY}, Point{xOf(0) + 30, chipY + 30});
    EXPECT_TRUE(dragged);
    // This differs from pulling a stop out of the sample, which removes it: a chip only hands out
    // its colour.
    EXPECT_EQ(editor_->numberOfChips(), 3u) << "a chip dragged away stays";
}

TEST_F(BlendEditorTest, TheKeyboardMovesHighlightsAndRemovesStops) {
    show({0, 0.3f, 0.995f, 1});
    harness_.typeKey(window_.get(), TabCharacter);
    EXPECT_EQ(editor_->highlightChip(), 0u);
    harness_.typeKey(window_.get(), RightArrowFunctionKey);
    EXPECT_THAT(positions(), PositionsNear(std::vector<float>{0, 0.3f, 0.995f, 1})) << "an end stop stays";
    // The count is taken after the arrow key on the end stop, so only the keys from here on are
    // measured.
    int beeps = BeepCount();
    editor_->setHighlightChip(NotFound);
    // With nothing highlighted, Tab starts at the first stop and Back Tab at the last.
    harness_.typeKey(window_.get(), BackTabCharacter);
    EXPECT_EQ(editor_->highlightChip(), 3u);
    harness_.typeKey(window_.get(), BackTabCharacter);
    EXPECT_EQ(editor_->highlightChip(), 2u);
    // An arrow key moves the stop by 0.01. From 0.995 that would be 1.005, so it is clamped to 1
    // and shares the position with the end stop.
    harness_.typeKey(window_.get(), RightArrowFunctionKey);
    EXPECT_THAT(positions(), PositionsNear(std::vector<float>{0, 0.3f, 1, 1}));
    // Two Tabs go from 2 to 3 and then round to 0. They arrive there only if the highlight stayed
    // on index 2 when the two stops came to share a position.
    harness_.typeKey(window_.get(), TabCharacter);
    harness_.typeKey(window_.get(), TabCharacter);
    EXPECT_EQ(editor_->highlightChip(), 0u) << "Tab wraps round";
    harness_.typeKey(window_.get(), LeftArrowFunctionKey);
    EXPECT_EQ(BeepCount(), beeps + 1) << "the first stop does not move";

    // Carried past its neighbour, the stop keeps the highlight.
    show({0, 0.5f, 0.505f, 1});
    editor_->setHighlightChip(1);
    // The step from 0.5 to 0.51 jumps over the neighbour at 0.505, so the moved stop becomes index
    // 2.
    harness_.typeKey(window_.get(), RightArrowFunctionKey);
    EXPECT_THAT(positions(), PositionsNear(std::vector<float>{0, 0.505f, 0.51f, 1}));
    EXPECT_EQ(editor_->highlightChip(), 2u);
    // The stop goes to 0.5, the middle of the whole blend, not midway between its neighbours. That
    // takes it back over 0.505, and the highlight returns to index 1 with it.
    editor_->centerSelectionInVisibleArea(nullptr);
    EXPECT_THAT(positions(), PositionsNear(std::vector<float>{0, 0.5f, 0.505f, 1}));
    EXPECT_EQ(editor_->highlightChip(), 1u);

    harness_.typeKey(window_.get(), BackspaceCharacter);
    EXPECT_THAT(positions(), PositionsNear(std::vector<float>{0, 0.505f, 1}));
    EXPECT_EQ(editor_->highlightChip(), NotFound);
    beeps = BeepCount();
    harness_.typeKey(window_.get(), BackspaceCharacter);
    EXPECT_EQ(BeepCount(), beeps + 1) << "nothing highlighted";

    // Nothing is highlighted any more, yet Return still brings up the colour panel.
    harness_.typeKey(window_.get(), CarriageReturnCharacter);
    ASSERT_TRUE(ColorPanel::sharedColorPanelExists());
    EXPECT_TRUE(ColorPanel::sharedColorPanel()->isVisible());

    window_->makeFirstResponder(nullptr);
    // The highlight is set while the editor is not first responder, because the resignation just
    // before would have cleared it. The editor then takes the focus and gives it up again.
    editor_->setHighlightChip(1);
    window_->makeFirstResponder(editor_.get());
    window_->makeFirstResponder(nullptr);
    EXPECT_EQ(editor_->highlightChip(), NotFound) << "resigning removes the highlight";
}

TEST_F(BlendEditorTest, StopCommandsKeepTwoStopsAndBeepWhenTheyCannotAct) {
    show({0, 0.1f, 0.2f, 0.9f});
    // The first and last stops stay where they are and the inner ones divide the span between
    // them: 0.9 / 3 = 0.3. The last stop is not moved out to 1.
    editor_->distributeColorsEvenly();
    EXPECT_THAT(positions(), PositionsNear(std::vector<float>{0, 0.3f, 0.6f, 0.9f}));

    editor_->setBlend(blend({0, 1}, {Color::redColor(), Color::blueColor()}).get());
    editor_->reverseColorOrder();
    EXPECT_TRUE(editor_->colorAtIndex(0)->isEqual(Color::blueColor().get()));
    EXPECT_TRUE(editor_->colorAtIndex(1)->isEqual(Color::redColor().get()));
    EXPECT_THAT(positions(), PositionsNear(std::vector<float>{0, 1}));

    int beeps = BeepCount();
    editor_->setHighlightChip(0);
    // With two stops left both commands refuse, and each beeps once.
    EXPECT_FALSE(editor_->deleteSelectedChip());
    editor_->deleteOptionalChips();
    EXPECT_EQ(BeepCount(), beeps + 2);
    // The new stop is white and lands at 0.5, halfway between the two.
    editor_->addChip();
    EXPECT_THAT(positions(), PositionsNear(std::vector<float>{0, 0.5f, 1}));
    EXPECT_TRUE(editor_->colorAtIndex(1)->isEqual(Color::whiteColor().get()));
    EXPECT_EQ(editor_->highlightChip(), 0u) << "adding leaves the highlight";

    show({0, 0.2f, 0.4f, 0.6f, 1});
    editor_->setHighlightChip(2);
    // Only the first and the last stop survive. The highlighted stop at 0.4 is among those
    // removed, so the highlight has to go as well.
    editor_->deleteOptionalChips();
    EXPECT_THAT(positions(), PositionsNear(std::vector<float>{0, 1}));
    EXPECT_EQ(editor_->highlightChip(), NotFound);
}

TEST_F(BlendEditorTest, ABlendOfOneStopFromADocumentOnlyBeeps) {
    auto one = dynamicCast<KLTSimpleAngledLinearBlend>(KLTSimpleAngledLinearBlend::classObject()->createInstance());
    one->initWithAngleColorsPositions(0, Array::with(std::vector<Ref<Color>>{Color::redColor()}).get(),
                                      Array::with(std::vector<Ref<Number>>{Number::withFloat(0.5f)}).get());
    editor_->setBlend(one.get());
    int beeps = BeepCount();
    // The four keys and the three commands below beep once each, which makes the seven. The casts
    // give the braced list a single element type, without which the loop would not compile.
    for (char32_t key : {char32_t(TabCharacter), char32_t(BackTabCharacter), char32_t(RightArrowFunctionKey),
                         char32_t(BackspaceCharacter)})
        harness_.typeKey(window_.get(), key);
    editor_->reverseColorOrder();
    editor_->distributeColorsEvenly();
    editor_->deleteOptionalChips();
    EXPECT_EQ(BeepCount(), beeps + 7);
    harness_.click(window_.get(), Point{xOf(0.5f), sampleY});
    // A lone stop is both first and last, but it can still be dragged: 0.5 goes to 0.6 with no
    // neighbour to limit it.
    drag(Point{xOf(0.5f), sampleY}, {Point{xOf(0.6f), sampleY}});
    EXPECT_THAT(positions(), PositionsNear(std::vector<float>{0.6f}));
    // There is no expectation on the picture. Drawing a blend of one stop just has to finish.
    window_->display();
}

TEST_F(BlendEditorTest, TheEditorDrawsItsSampleTrackAndChips) {
    show({0, 0.5f, 1});
    editor_->setHighlightChip(1);
    window_->display();
    // The cells belong to the class and not to one editor, so client() is read after this editor
    // has drawn. There is a separate cell for the disabled state. The three tick marks match the
    // three stops shown.
    KLTBlendEditorSliderCell* enabled = KLTBlendEditor::utilitySliderCell();
    EXPECT_EQ(enabled->client(), editor_.get());
    EXPECT_TRUE(enabled->isEnabled());
    EXPECT_FALSE(KLTBlendEditor::utilitySliderCellDisabled()->isEnabled());
    EXPECT_EQ(enabled->numberOfTickMarks(), 3);
    EXPECT_EQ(enabled->knobRectFlipped(false), MakeRect(0, 0, 5, 6));
    EXPECT_EQ(enabled->trackRect(), MakeRect(0, 0, 100, 5));
}

} // namespace
