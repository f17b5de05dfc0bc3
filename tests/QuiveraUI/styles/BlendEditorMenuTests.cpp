// The blend editor's context menu, colours dropped on it and its expanded
// copy in a pop-up window.
#include "BlendEditorFixture.h"

#include "QuiveraUI/styles/blend-editor/KLTBlendEditorPopUpWindow.h"

#include "appkit/Application.h"
#include "appkit/ColorPanel.h"
#include "appkit/ColorPanelViews.h"
#include "appkit/DragSession.h"
#include "appkit/Event.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"

#include <gmock/gmock.h>

using namespace ns;

namespace {

// Lists the titles in menu order with "-" for each separator, so one comparison checks wording,
// grouping and order together. A null menu gives an empty list, which fails such a comparison
// instead of crashing.
std::vector<std::string> blendMenuTitles(Menu* menu) {
    std::vector<std::string> titles;
    if (menu)
        for (const Ref<MenuItem>& item : menu->items()) titles.push_back(item->isSeparatorItem() ? "-" : item->title());
    return titles;
}

// Asks the editor for its menu anew on each call, with no event. Callers rely on this after a
// change, since the first item's title depends on whether the colour panel is showing.
Menu* blendMenuOf(KLTBlendEditor* editor) { return dynamicCast<Menu>(editor->menuForEvent(nullptr)); }

// Combines the lookup by title with the editor's own validation. A title the menu lacks also gives
// false, so an expected false means "disabled" only for titles known to be there, as the full list
// in the first test establishes.
bool blendMenuItemEnabled(KLTBlendEditor* editor, const std::string& title) {
    MenuItem* item = blendMenuOf(editor)->itemWithTitle(title);
    return item && editor->validateMenuItem(item);
}

class BlendEditorDropTest : public BlendEditorTest {
protected:
    // Drags `colour` out of a window beside the editor's and runs `script` on the drag.
    void dragColour(Color* colour, DragSession::Driver script) {
        // Spans x 500 to 600 on the screen, clear of the editor's window, which ends at 400. The
        // local reference keeps the source alive while the drag runs.
        Ref<Window> source = harness_.showWindow(MakeRect(500, 100, 100, 100));
        // The script has to be in place before dragColor starts the drag, which has run its course
        // when this method returns. That is why scripts may capture the test's locals by
        // reference.
        harness_.duringDrags(std::move(script));
        Ref<Event> event = Event::mouseEvent(EventType::LeftMouseDragged, Point{50, 50}, 0, source.get());
        ColorPanel::dragColor(colour, event.get(), source->contentView());
    }
};

TEST_F(BlendEditorTest, TheContextMenuOffersWhatTheStopsAllow) {
    show({0, 1});
    EXPECT_EQ(blendMenuTitles(blendMenuOf(editor_.get())),
              (std::vector<std::string>{"Show Colors", "-", "Add Color", "Remove Selected Color",
                                        "Remove Optional Colors", "-", "Reverse Colors", "Distribute Colors Evenly",
                                        "-", "Expand"}));
    // With a chip highlighted, the refusal of "Remove Selected Color" below can't be put down to
    // an empty selection.
    editor_->setHighlightChip(0);
    for (const char* title : {"Remove Selected Color", "Remove Optional Colors", "Distribute Colors Evenly"})
        EXPECT_FALSE(blendMenuItemEnabled(editor_.get(), title)) << title;
    for (const char* title : {"Show Colors", "Add Color", "Reverse Colors"}) EXPECT_TRUE(blendMenuItemEnabled(editor_.get(), title)) << title;
    // Sends the item's action to its target through the application, so the menu's wiring is
    // tested along with the command. The new stop lands midway between 0 and 1, at 0.5.
    MenuItem* add = blendMenuOf(editor_.get())->itemWithTitle("Add Color");
    Application::sharedApplication()->sendAction(add->action(), add->target(), add);
    EXPECT_THAT(positions(), testing::ElementsAre(0.0f, 0.5f, 1.0f));
    // A third stop is enough to turn round two of the refusals above: there is now a stop that can
    // go and one that can be spaced.
    EXPECT_TRUE(blendMenuItemEnabled(editor_.get(), "Remove Selected Color"));
    EXPECT_TRUE(blendMenuItemEnabled(editor_.get(), "Distribute Colors Evenly"));

    // Taken by index because this item's title changes with the panel. The menu is fetched again
    // after showing, to read the new title.
    MenuItem* show = blendMenuOf(editor_.get())->itemAtIndex(0);
    Application::sharedApplication()->sendAction(show->action(), show->target(), show);
    ASSERT_TRUE(ColorPanel::sharedColorPanel()->isVisible());
    MenuItem* hide = blendMenuOf(editor_.get())->itemAtIndex(0);
    EXPECT_EQ(hide->title(), "Hide Colors");
    Application::sharedApplication()->sendAction(hide->action(), hide->target(), hide);
    EXPECT_FALSE(ColorPanel::sharedColorPanel()->isVisible());
}

TEST_F(BlendEditorDropTest, AColourDroppedOnTheSampleAddsAStopAndOnAChipRecoloursIt) {
    show({0, 0.5f, 1});
    // A drop at x 27.5 + 150 = 177.5 lies between the stops at 0.5 and 1, so the new stop takes
    // index 2 and pushes the last one to 3.
    dragColour(Color::orangeColor().get(), [&](DragSession* session) {
        session->moveTo(window_.get(), Point{xOf(0.75f), sampleY});
        session->drop();
    });
    EXPECT_THAT(positions(), testing::ElementsAre(0.0f, 0.5f, 0.75f, 1.0f));
    EXPECT_TRUE(editor_->colorAtIndex(2)->isEqual(Color::orangeColor().get()));
    EXPECT_EQ(editor_->highlightChip(), 2u);

    // The same x as the stop at 0.5, but at the chips' height: the colour replaces that of stop 1
    // and the count stays at 4.
    dragColour(Color::purpleColor().get(), [&](DragSession* session) {
        session->moveTo(window_.get(), Point{xOf(0.5f), chipY});
        session->drop();
    });
    EXPECT_EQ(editor_->numberOfChips(), 4u);
    EXPECT_TRUE(editor_->colorAtIndex(1)->isEqual(Color::purpleColor().get()));
    EXPECT_EQ(editor_->highlightChip(), 1u);

    // The editor covers y 20 to 60 of the window, so a drop at 80 misses it and must leave the
    // four stops alone.
    dragColour(Color::purpleColor().get(), [&](DragSession* session) {
        session->moveTo(window_.get(), Point{xOf(0.5f), 80});
        EXPECT_EQ(session->drop(), DragOperationNone) << "above the editor";
    });
    EXPECT_EQ(editor_->numberOfChips(), 4u);
}

TEST_F(BlendEditorTest, AStopPulledOutOfTheSampleAndDroppedBackBecomesAStopWhereItLands) {
    show({0, 0.3f, 0.6f, 1});
    // Set before the mouse events, because pulling the stop 8 points up from the sample's middle
    // is what begins the drag session this script answers.
    harness_.duringDrags([&](DragSession* session) {
        session->moveTo(window_.get(), Point{xOf(0.8f), sampleY});
        EXPECT_EQ(session->drop(), DragOperationCopy);
    });
    drag(Point{xOf(0.3f), sampleY}, {Point{xOf(0.3f), sampleY + 8}});
    // The drop reports a copy, yet the stop has moved: 0.3 is gone and there are still four. Its
    // green, the palette's second colour, now sits at index 2, between 0.6 and 1.
    EXPECT_THAT(positions(), testing::ElementsAre(0.0f, 0.6f, 0.8f, 1.0f));
    EXPECT_TRUE(editor_->colorAtIndex(2)->isEqual(Color::greenColor().get()));
    EXPECT_EQ(editor_->highlightChip(), 2u);
}

TEST_F(BlendEditorDropTest, AColourHoveringOverAChipShowsThereUntilTheDragLeaves) {
    show({0, 0.5f, 1});
    // A highlight on a chip the drag never touches, so that its return at the end can be told from
    // one left behind by hovering.
    editor_->setHighlightChip(2);
    dragColour(Color::orangeColor().get(), [&](DragSession* session) {
        session->moveTo(window_.get(), Point{xOf(0.5f), chipY});
        EXPECT_EQ(editor_->highlightChip(), 1u);
        ASSERT_NE(editor_->highlightChipColor(), nullptr);
        EXPECT_TRUE(editor_->highlightChipColor()->isEqual(Color::orangeColor().get()));
        session->moveTo(window_.get(), Point{xOf(0.5f), sampleY});
        EXPECT_EQ(editor_->highlightChipColor(), nullptr);
        EXPECT_EQ(editor_->highlightChip(), NotFound);
        // Leaving the editor straight from a chip: the colour goes with the drag.
        session->moveTo(window_.get(), Point{xOf(0.5f), chipY});
        // Inside the 300 x 120 window but outside the editor, which ends at x 235 and y 60.
        session->moveTo(window_.get(), Point{280, 100});
        EXPECT_EQ(editor_->highlightChipColor(), nullptr);
        session->cancel();
    });
    EXPECT_EQ(editor_->highlightChip(), 2u) << "the highlight of the drag's entry comes back";
    EXPECT_TRUE(editor_->colorAtIndex(1)->isEqual(Color::greenColor().get())) << "hovering recolours nothing";
}

TEST_F(BlendEditorTest, ExpandingOpensACopyFourTimesAsWideThatReportsToTheSameTarget) {
    show({0, 0.5f, 1});
    editor_->expandControl(nullptr);
    auto* popUp = dynamicCast<KLTBlendEditorPopUpWindow>(app_->popUpWindow());
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->title(), "Blend Settings");
    // 231 x 56 about the editor's centre on the screen (227.5, 140), grown by 322 on each side.
    Rect original = popUp->originalFrame();
    EXPECT_EQ(original.size, (Size{231, 56}));
    EXPECT_EQ(MidX(original), 100 + 20 + 107.5f);
    // Four times 215 is 645 more, or 322.5 a side, of which the whole 322 is used. The 8-point
    // margin round the copy accounts for 231 = 215 + 16 and 56 = 40 + 16.
    EXPECT_EQ(popUp->frame().size, (Size{231 + 2 * 322, 56}));
    auto* copy = dynamicCast<KLTBlendEditor>(popUp->firstResponder());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, editor_.get());
    EXPECT_TRUE(copy->blend()->isEqual(editor_->blend()));
    EXPECT_EQ(copy->frame().origin, (Point{8, 8}));
    EXPECT_EQ(copy->autoresizingMask(), 18u);
    EXPECT_EQ(blendMenuTitles(blendMenuOf(copy)).back(), "Contract");
    EXPECT_EQ(blendMenuTitles(blendMenuOf(editor_.get())).back(), "Expand");

    target_->clear();
    copy->addChip();
    EXPECT_EQ(target_->count(SEL("blendChanged:")), 1u);
    // The sender is the copy, so a target that reads the blend from its sender gets the edited
    // one.
    EXPECT_EQ(target_->lastSender(), copy);

    // Work in the colour panel keeps the copy open; a click elsewhere closes it.
    ColorPanel* panel = ColorPanel::sharedColorPanel();
    panel->orderFront(nullptr);
    Ref<Event> inPanel = Event::mouseEvent(EventType::LeftMouseDown, Point{20, 20}, 0, panel);
    EXPECT_FALSE(popUp->shouldAnimateOutWithEventForOtherWindow(inPanel.get()));
    // The exemption depends on the kind of event as well as the window: a press in the panel is
    // spared, a dragged event there is not.
    Ref<Event> dragInPanel = Event::mouseEvent(EventType::LeftMouseDragged, Point{20, 20}, 0, panel);
    EXPECT_TRUE(popUp->shouldAnimateOutWithEventForOtherWindow(dragInPanel.get()));
    Ref<Event> inWindow = Event::mouseEvent(EventType::LeftMouseDown, Point{20, 20}, 0, window_.get());
    EXPECT_TRUE(popUp->shouldAnimateOutWithEventForOtherWindow(inWindow.get()));

    // Holds the window past its closing, so that its visibility can still be asked for afterwards.
    Ref<Window> keep(popUp);
    MenuItem* contract = blendMenuOf(copy)->itemWithTitle("Contract");
    Application::sharedApplication()->sendAction(contract->action(), contract->target(), contract);
    harness_.runUntilIdle();
    EXPECT_FALSE(keep->isVisible());
}

} // namespace

namespace {

// Where the stop at t of `editor` has its chip, in its window's coordinates.
Point chipInWindow(KLTBlendEditor* editor, float t) {
    // Works from the editor's current strip, since xOf holds only for the 200-point sample of the
    // unexpanded editor. Converting to a null view gives window coordinates.
    Rect strip = editor->controlsRectForBounds(editor->bounds());
    return editor->convertPointToView(Point{strip.origin.x + t * strip.size.width, 7}, nullptr);
}

} // namespace

TEST_F(BlendEditorTest, TheExpandedCopyKeepsTheKeyboardWhileTheColourPanelBesideItRecoloursItsStop) {
    show({0, 0.5f, 1});
    editor_->expandControl(nullptr);
    Ref<KLTBlendEditorPopUpWindow> popUp(dynamicCast<KLTBlendEditorPopUpWindow>(app_->popUpWindow()));
    ASSERT_NE(popUp, nullptr);
    auto* copy = dynamicCast<KLTBlendEditor>(popUp->firstResponder());
    ASSERT_NE(copy, nullptr);

    harness_.click(popUp.get(), chipInWindow(copy, 0.5f), 0, 2);
    // Asked before sharedColorPanel(), so that the test's own call can't be what brings the panel
    // into being.
    ASSERT_TRUE(ColorPanel::sharedColorPanelExists());
    ColorPanel* panel = ColorPanel::sharedColorPanel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_FALSE(IntersectsRect(panel->frame(), popUp->frame())) << "the panel covers the copy";
    EXPECT_EQ(copy->highlightChip(), 1u);
    // The panel is showing but has not become key; the Escape at the end depends on this.
    EXPECT_EQ(app_->keyWindow(), popUp.get());
    EXPECT_EQ(popUp->firstResponder(), copy);

    // A swatch clicked in the panel: the copy stays open and its stop takes the colour.
    target_->clear();
    ColorSwatchesView* swatches = panel->swatchesView();
    Rect first = swatches->rectOfSwatch(0);
    Point swatch = swatches->convertPointToView(Point{MidX(first), MidY(first)}, nullptr);
    harness_.click(panel, swatch);
    EXPECT_TRUE(popUp->isVisible());
    EXPECT_EQ(app_->popUpWindow(), popUp.get());
    EXPECT_EQ(app_->keyWindow(), popUp.get());
    EXPECT_TRUE(copy->colorAtIndex(1)->isEqual(panel->color()));
    // Stop 1 started out green. Without this check, a panel that had merely picked up the stop's
    // colour would satisfy the line above with nothing recoloured.
    EXPECT_FALSE(copy->colorAtIndex(1)->isEqual(Color::greenColor().get()));
    EXPECT_EQ(target_->count(SEL("blendChanged:")), 1u);
    EXPECT_EQ(target_->lastSender(), copy);

    // The keyboard is still the copy's: Escape closes it.
    harness_.typeKey(popUp.get(), 0x1B);
    EXPECT_FALSE(popUp->isVisible());
}
