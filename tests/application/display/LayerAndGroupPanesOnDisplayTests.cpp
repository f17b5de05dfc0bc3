// The layer and group panes in the real program on a private X server, as a
// person uses them: Window > Inspector on a page of three layers (the middle
// one hidden) shows the Layer pane, whose switches show and hide layers,
// whose names are edited with Return and Tab, and into whose list a new
// layer is dragged from the well; a group's members are reordered by
// dragging a row in the Group pane; a conditional group's condition takes
// two tokens dragged from the merge-token palette. The saved document holds
// every edit.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRConditionalGroup.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRPrintingCondition.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t layersRed = 0xCC3333, layersGreen = 0x33AA55, layersBlue = 0x3366CC;

ns::Ref<ZNRRectangle> layersShape(ns::Rect bounds, std::uint32_t rgb) {
    ns::Ref<ZNRRectangle> shape = ns::make<ZNRRectangle>();
    shape->setBounds(bounds);
    shape->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
        ns::Color::colorWithCalibratedRed(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                                          (rgb & 0xFF) / 255.0, 1)
            .get())});
    return shape;
}

// One page of three layers: "Paper" with a red rectangle, "Notes" (hidden)
// with a green one and "Ink" with a blue one.
bool writeThreeLayers(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ZNRPage* page = document->pageAtIndex(0);
    ZNRLayer* paper = page->userLayers().front().get();
    paper->setLayerName("Paper");
    ZNRLayer* notes = page->addNewLayer();
    notes->setLayerName("Notes");
    ZNRLayer* ink = page->addNewLayer();
    ink->setLayerName("Ink");
    paper->addGraphic(layersShape(ns::Rect{{80, 500}, {120, 90}}, layersRed).get());
    notes->addGraphic(layersShape(ns::Rect{{240, 500}, {120, 90}}, layersGreen).get());
    ink->addGraphic(layersShape(ns::Rect{{400, 500}, {120, 90}}, layersBlue).get());
    notes->setVisible(false);
    page->setSelectedLayer(ink);
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

void layersControl(xvfb::Client& client, const char* key) {
    client.tapWith("Control_L", key);
}

// A group of a red, a green and a blue rectangle (the blue one in front).
bool writeGroupOfThree(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ZNRPage* page = document->pageAtIndex(0);
    std::vector<ns::Ref<ZNRGraphic>> members;
    float x = 100;
    for (std::uint32_t rgb : {layersRed, layersGreen, layersBlue}) {
        members.emplace_back(layersShape(ns::Rect{{x, 500}, {90, 70}}, rgb).get());
        x += 110;
    }
    page->addGraphic(ZNRGraphicGroup::groupWithGraphics(members).get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// A conditional group of a red and a blue rectangle side by side, the red one displayed.
bool writeConditionalGroup(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRConditionalGroup> group = ns::make<ZNRConditionalGroup>();
    group->addGraphic(layersShape(ns::Rect{{100, 500}, {120, 90}}, layersRed).get());
    group->addGraphic(layersShape(ns::Rect{{260, 500}, {120, 90}}, layersBlue).get());
    group->setDisplayedGraphicIndex(0);
    document->pageAtIndex(0)->addGraphic(group.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// Points of a pane from the panel's top left, as the pane lays them out.
struct ListPanePoint {
    int x, y;
};
// The layer pane: the well; the list's rows (front first) and its columns.
constexpr ListPanePoint layerWell{28, 86};
constexpr int layerFirstRow = 137, layerRowPitch = 20, layerHandleX = 16, layerNameX = 60, layerShowX = 133;
// The group pane's list.
constexpr int groupFirstRow = 97, groupRowPitch = 20, groupHandleX = 16;
// The conditional group pane: its member list's rows, the condition switch
// (its title from the box's right edge on) and the two token wells.
constexpr int conditionalFirstRow = 97, conditionalRowPitch = 20, conditionalRowX = 120;
constexpr ListPanePoint conditionSwitch{17, 321}, leftTokenWell{125, 354}, rightTokenWell{125, 428};
constexpr int switchTitleLeft = 30;
// The merge-token palette: its source buttons along the top (52 points
// apart, the Document page first) and its list's rows (17 points apart),
// under 400 points of content at the foot of its frame.
constexpr int paletteContent = 400, paletteButtonPitch = 52, paletteFirstRow = 89, paletteRowPitch = 17;

struct PanesOnDisplay : DocumentOnDisplay {
    void clickAt(int x, int y, int clicks = 1) {
        client->moveTo(x, y);
        for (int i = 0; i < clicks; ++i) client->click();
        client->sync();
    }
    static void settle(double seconds = 0.7) { xvfb::waitFor([] { return false; }, seconds); }
    void clickPane(ListPanePoint p, int clicks = 1) { clickAt(panel->x + p.x, panel->y + p.y, clicks); }
    void shoot(const char* variable, const std::string& name) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (home / name).string();
        EXPECT_TRUE(client->saveScreenshot(path, panel->x, panel->y, panel->width, panel->height, &error)) << error;
    }
    // A press at `from`, a slow drag to `to` and a release, in panel points.
    void dragPane(ListPanePoint from, ListPanePoint to) {
        client->moveTo(panel->x + from.x, panel->y + from.y);
        client->press(1);
        for (int step = 1; step <= 12; ++step) {
            client->moveTo(panel->x + from.x + (to.x - from.x) * step / 12,
                           panel->y + from.y + (to.y - from.y) * step / 12);
            settle(0.05);
        }
        settle(0.3);
        client->release(1);
        client->sync();
        settle();
    }
    void typeWord(const std::string& word) {
        for (char c : word) {
            if (c >= 'A' && c <= 'Z') {
                client->tapWith("Shift_L", std::string(1, char(c - 'A' + 'a')));
            } else {
                client->tap(std::string(1, c));
            }
        }
        client->sync();
    }
    // Window > Inspector (Control-1), then the pane `name` by its button.
    bool showPane(const std::string& name) {
        layersControl(*client, "1");
        if (!xvfb::waitFor([&] { return look() && panel.has_value(); }, 20)) return false;
        settle();
        const bool chosen = inspector_panes::choosePaneNamed(*client, *panel, name);
        settle();
        look();
        return chosen;
    }
    ns::Ref<ZNRDocument> saved() {
        layersControl(*client, "s");
        settle(1.5);
        ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
        EXPECT_TRUE(ZNRDocumentPackage::read(document.get(), this->document.string(), &error)) << error;
        return document;
    }
};

// A rectangle of the page in that colour (the tool box's icon is smaller).
bool showsColour(xvfb::Client& client, const Frame& window, std::uint32_t rgb) {
    for (const xvfb::ColourBox& box : xvfb::colourBoxes(client, window, rgb))
        if (box.right - box.left >= 50) return true;
    return false;
}

TEST(LayerAndGroupPanesOnTheDisplay, LayersAreShownRenamedAndAddedByMouseAndKeyboard) {
    PanesOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-layers-", "Layers.qvdoc", writeThreeLayers));
    xvfb::Client& client = *run.client;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            return run.look() && showsColour(client, *run.window, layersRed) &&
                   showsColour(client, *run.window, layersBlue);
        },
        60))
        << "no document window with the red and blue rectangles appeared";
    EXPECT_FALSE(showsColour(client, *run.window, layersGreen)) << "the hidden layer shows";
    // An empty spot of the page, then the Layer pane.
    run.clickAt(run.window->x + 60, run.window->y + run.window->height - 60);
    ASSERT_TRUE(run.showPane("Layer")) << "Window > Inspector showed no Layer pane";
    run.shoot("QUIVERA_LAYERS_SHOT", "layers-pane.png");
    auto row = [](int r) { return layerFirstRow + r * layerRowPitch; };
    // Rows: Grid, Margins, Ink, Notes, Paper, Background.

    // Paper hidden and Notes shown by their display switches.
    run.clickPane({layerShowX, row(4)});
    run.settle();
    run.clickPane({layerShowX, row(3)});
    EXPECT_TRUE(xvfb::waitFor([&] { return run.look() && !showsColour(client, *run.window, layersRed); }, 5))
        << "the red rectangle still shows after its layer was hidden";
    EXPECT_TRUE(xvfb::waitFor([&] { return run.look() && showsColour(client, *run.window, layersGreen); }, 5))
        << "the green rectangle does not show after its layer was shown";

    // Ink renamed: a click on its row, Return to edit, Tab on to Notes, Escape at Paper.
    run.clickPane({layerNameX, row(2)});
    run.settle();
    client.tap("Return");
    run.settle(0.3);
    run.typeWord("Top");
    client.tap("Tab");
    run.settle(0.3);
    run.typeWord("Middle");
    client.tap("Tab");
    run.settle(0.3);
    client.tap("Escape");
    run.settle();

    // A new layer dragged from the well just above the background; its name opens for editing.
    run.dragPane(layerWell, {layerNameX, row(5) - layerRowPitch / 2});
    run.typeWord("Base");
    client.tap("Tab");
    run.settle();
    run.shoot("QUIVERA_LAYERS_LAST_SHOT", "layers-last.png");

    ns::Ref<ZNRDocument> saved = run.saved();
    std::vector<std::string> names;
    for (const auto& layer : saved->pageAtIndex(0)->userLayers()) names.push_back(layer->layerName());
    EXPECT_EQ(names, (std::vector<std::string>{"Base", "Paper", "Middle", "Top"}));
    ZNRPage* page = saved->pageAtIndex(0);
    if (ZNRLayer* paper = page->layerWithName("Paper")) {
        EXPECT_FALSE(paper->isVisible());
    }
    if (ZNRLayer* middle = page->layerWithName("Middle")) {
        EXPECT_TRUE(middle->isVisible());
    }
    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
}

TEST(LayerAndGroupPanesOnTheDisplay, AGroupsMembersAreReorderedByDraggingARow) {
    PanesOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-group-", "Group.qvdoc", writeGroupOfThree));
    xvfb::Client& client = *run.client;
    std::vector<xvfb::ColourBox> blue;
    ASSERT_TRUE(xvfb::waitFor(
        [&] { return run.look() && !(blue = xvfb::colourBoxes(client, *run.window, layersBlue)).empty(); }, 60))
        << "no document window with the group appeared";
    run.clickAt((blue[0].left + blue[0].right) / 2, (blue[0].top + blue[0].bottom) / 2);
    ASSERT_TRUE(run.showPane("Group")) << "Window > Inspector showed no Group pane";
    run.shoot("QUIVERA_GROUP_SHOT", "group-pane.png");
    // The top row (the blue front member) dragged by its handle below the last row.
    run.dragPane({groupHandleX, groupFirstRow}, {groupHandleX, groupFirstRow + 2 * groupRowPitch + groupRowPitch / 2 + 2});
    run.shoot("QUIVERA_GROUP_LAST_SHOT", "group-last.png");

    ns::Ref<ZNRDocument> saved = run.saved();
    ZNRLayer* layer = saved->pageAtIndex(0)->userLayers().front().get();
    ASSERT_EQ(layer->numberOfGraphics(), 1u);
    auto* group = ns::dynamicCast<ZNRGraphicGroup>(layer->graphicAtIndex(0));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->numberOfGraphics(), 3u);
    // The blue member went to the back.
    EXPECT_LT(group->graphicAtIndex(0)->bounds().origin.x, 400);
    EXPECT_GT(group->graphicAtIndex(0)->bounds().origin.x, 300);
    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
}

// The conditional group's Attribute pane: a click on the group's shown
// member selects the group; a click on a row of the member list shows that
// member; the condition switch turned on opens the merge-token palette,
// and its title, turned back, leaves nothing of the longer one; two tokens
// of the palette's Document page dragged onto the condition's wells become
// its left and right tokens.
TEST(LayerAndGroupPanesOnTheDisplay, AConditionalGroupsWellsTakeDocumentTokensFromThePalette) {
    PanesOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-conditional-", "Conditional.qvdoc", writeConditionalGroup));
    xvfb::Client& client = *run.client;
    // The shown (red) member on the page: as wide as a rectangle of the page,
    // not the red square of the toolbar's Tool Box picture (a click there
    // opens the tool box and selects nothing).
    std::optional<xvfb::ColourBox> red;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            red.reset();
            if (run.look())
                for (const xvfb::ColourBox& box : xvfb::colourBoxes(client, *run.window, layersRed))
                    if (box.right - box.left >= 50) red = box;
            return red.has_value();
        },
        60))
        << "no document window with the conditional group appeared";
    // One click on it selects the group.
    run.clickAt((red->left + red->right) / 2, (red->top + red->bottom) / 2);
    ASSERT_TRUE(run.showPane("Conditional Group")) << "Window > Inspector showed no Attribute pane";
    const Frame inspector = *run.panel;
    run.shoot("QUIVERA_CONDITIONAL_FIRST_SHOT", "conditional-first.png");

    // A click on the second row shows the blue member in place of the red one; the first row brings red back.
    auto memberRow = [&](int row) { return ListPanePoint{conditionalRowX, conditionalFirstRow + row * conditionalRowPitch}; };
    auto pageShows = [&](std::uint32_t shown, std::uint32_t hidden) {
        return xvfb::waitFor(
            [&] { return showsColour(client, *run.window, shown) && !showsColour(client, *run.window, hidden); }, 5);
    };
    run.clickPane(memberRow(1));
    EXPECT_TRUE(pageShows(layersBlue, layersRed)) << "a click on the second row did not show the blue member";
    run.clickPane(memberRow(0));
    EXPECT_TRUE(pageShows(layersRed, layersBlue)) << "a click on the first row did not show the red member";

    // The rightmost ink of the switch's title: "Add Condition" as first drawn.
    auto titleEnd = [&] {
        const int top = inspector.y + conditionSwitch.y - 8;
        xvfb::Client::Picture p = client.picture(inspector.x + switchTitleLeft, top, inspector.width - switchTitleLeft - 4, 16);
        int end = 0;
        for (int y = p.y; y < p.y + p.height; ++y)
            for (int x = p.x; x < p.x + p.width; ++x)
                if (std::uint32_t px = p.at(x, y); ((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF) < 3 * 100)
                    end = std::max(end, x);
        return end;
    };
    const int addConditionEnd = titleEnd();
    ASSERT_GT(addConditionEnd, 0) << "the switch shows no title";
    // The switch on: the palette comes up, a window as wide as the panel but elsewhere.
    run.clickPane(conditionSwitch);
    std::optional<Frame> palette;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            palette.reset();
            for (const Frame& f : client.viewableWindows())
                if (f.width >= 250 && f.width < 300 && f.height >= paletteContent &&
                    (f.x != inspector.x || f.y != inspector.y))
                    palette = f;
            return palette.has_value();
        },
        20))
        << "turning the condition on opened no merge-token palette";
    run.settle();
    EXPECT_GT(titleEnd(), addConditionEnd) << "the switch's title did not become the longer \"Remove Condition\"";
    // Off again: the shorter title, with nothing of the longer one beside it; then on for good.
    run.clickPane(conditionSwitch);
    EXPECT_TRUE(xvfb::waitFor([&] { return titleEnd() <= addConditionEnd + 1; }, 5))
        << "\"Add Condition\" was drawn over \"Remove Condition\": its ink reaches " << titleEnd() << ", not "
        << addConditionEnd;
    run.clickPane(conditionSwitch);
    run.settle();
    const int contentTop = palette->y + palette->height - paletteContent;
    run.clickAt(palette->x + paletteButtonPitch / 2, contentTop + paletteButtonPitch / 2);
    run.settle();
    auto tokenRow = [&](int row) { return std::pair{palette->x + 80, contentTop + paletteFirstRow + paletteRowPitch * row}; };
    auto dragToken = [&](int row, ListPanePoint to) {
        auto [x, y] = tokenRow(row);
        client.moveTo(x, y);
        client.press(1);
        const int toX = inspector.x + to.x, toY = inspector.y + to.y;
        for (int step = 1; step <= 12; ++step) {
            client.moveTo(x + (toX - x) * step / 12, y + (toY - y) * step / 12);
            run.settle(0.05);
        }
        run.settle(0.3);
        client.release(1);
        client.sync();
        run.settle();
    };
    dragToken(0, leftTokenWell);
    dragToken(1, rightTokenWell);
    run.look();
    run.panel = inspector;
    run.shoot("QUIVERA_CONDITIONAL_SHOT", "conditional-pane.png");

    ns::Ref<ZNRDocument> saved = run.saved();
    ZNRLayer* layer = saved->pageAtIndex(0)->userLayers().front().get();
    ASSERT_EQ(layer->numberOfGraphics(), 1u);
    auto* group = ns::dynamicCast<ZNRConditionalGroup>(layer->graphicAtIndex(0));
    ASSERT_NE(group, nullptr);
    ZNRPrintingCondition* condition = group->graphicAtIndex(0)->printingCondition();
    ASSERT_NE(condition, nullptr) << "the switch gave the displayed member no condition";
    EXPECT_EQ(std::string(condition->comparisonSelector().name()), "isEqualTo:");
    ASSERT_NE(condition->leftToken(), nullptr) << "the left well took no token";
    ASSERT_NE(condition->rightToken(), nullptr) << "the right well took no token";
    EXPECT_NE(condition->leftToken()->keyPath(), condition->rightToken()->keyPath());
    EXPECT_EQ(group->graphicAtIndex(1)->printingCondition(), nullptr);
    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
}

} // namespace
