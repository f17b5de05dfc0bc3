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
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <sstream>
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

// The newest change to the document `path` or, for a package, to any file in it (a save replaces them).
std::filesystem::file_time_type layersNewestWrite(const fs::path& path) {
    std::error_code error;
    std::filesystem::file_time_type newest = fs::last_write_time(path, error);
    if (!fs::is_directory(path, error)) return newest;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path, error))
        newest = std::max(newest, entry.last_write_time(error));
    return newest;
}

// What the program published last, for a failure to show what it found.
std::string layersPublished(const published_views::Views& views) {
    std::ifstream in(views.file());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct PanesOnDisplay : DocumentOnDisplay {
    std::optional<Frame> page;

    const published_views::Views& views() const { return program.views(); }
    // The document's page once it shows a box of each of `colours` (as wide as
    // a rectangle of the page, not the toolbar's pictures).
    bool waitForPage(const std::string& title, std::initializer_list<std::uint32_t> colours) {
        page = views().waitForControl(title, "ZNRPageEditorView", 60);
        return page && xvfb::waitFor(
                           [&] {
                               for (std::uint32_t colour : colours)
                                   if (!showsColour(colour)) return false;
                               return true;
                           },
                           60);
    }
    // Whether the page shows a rectangle of that colour.
    bool showsColour(std::uint32_t rgb) {
        for (const xvfb::ColourBox& box : xvfb::colourBoxes(*client, *page, rgb))
            if (box.right - box.left >= 50) return true;
        return false;
    }
    void shoot(const char* variable, const std::string& name) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (home / name).string();
        std::optional<inspector_panes::PublishedPanel> panel = inspector_panes::publishedPanel(views());
        const Frame f = panel ? panel->window.frame : Frame{0, 0, 1280, 800};
        EXPECT_TRUE(client->saveScreenshot(path, f.x, f.y, f.width, f.height, &error)) << error;
    }
    void clickIn(const Frame& frame) { published_views::clickIn(*client, frame); }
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
        return inspector_panes::choosePane(*client, views(), name);
    }
    // The pane's control of class or name `name` as last published.
    std::optional<published_views::Control> paneControl(const std::string& name) const {
        if (std::optional<inspector_panes::PublishedPanel> panel = inspector_panes::publishedPanel(views()))
            for (const published_views::Control& c : panel->window.controls)
                if (c.isNamed(name)) return c;
        return std::nullopt;
    }
    // Waits until the pane's control `name` is one `holds` accepts.
    bool paneControlBecomes(const std::string& name, const std::function<bool(const published_views::Control&)>& holds) {
        return views().waitUntil([&](const std::vector<published_views::Window>&) {
            std::optional<published_views::Control> c = paneControl(name);
            return c && holds(*c);
        }, 10);
    }
    // The text being edited in the pane's list `list`: the field editor over one of its rows.
    std::optional<published_views::Control> listEditor(const std::string& list) const {
        std::optional<published_views::Control> table = paneControl(list);
        std::optional<inspector_panes::PublishedPanel> panel = inspector_panes::publishedPanel(views());
        if (table && panel)
            for (const published_views::Control& c : panel->window.controls)
                if (c.className == "NSTextView" && c.frame.y >= table->frame.y &&
                    c.frame.y < table->frame.y + table->frame.height)
                    return c;
        return std::nullopt;
    }
    // Saves (Control-S) and reads the document back once the save has written it.
    ns::Ref<ZNRDocument> saved() {
        const std::filesystem::file_time_type before = layersNewestWrite(document);
        layersControl(*client, "s");
        ns::Ref<ZNRDocument> read;
        EXPECT_TRUE(xvfb::waitFor(
            [&] {
                read = ns::make<ZNRDocument>();
                return layersNewestWrite(document) > before &&
                       ZNRDocumentPackage::read(read.get(), document.string(), &error);
            },
            20))
            << "Control-S wrote no document: " << error;
        return read;
    }
};

TEST(LayerAndGroupPanesOnTheDisplay, LayersAreShownRenamedAndAddedByMouseAndKeyboard) {
    PanesOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-layers-", "Layers.qvdoc", writeThreeLayers));
    xvfb::Client& client = *run.client;
    ASSERT_TRUE(run.waitForPage("Layers.qvdoc", {layersRed, layersBlue}))
        << "no document window with the red and blue rectangles appeared";
    EXPECT_FALSE(run.showsColour(layersGreen)) << "the hidden layer shows";
    // An empty spot of the page (its foot, below the rectangles), then the Layer pane.
    run.clickAt(run.page->x + 40, run.page->y + run.page->height - 40);
    ASSERT_TRUE(run.showPane("Layer")) << "Window > Inspector showed no Layer pane";
    run.shoot("QUIVERA_LAYERS_SHOT", "layers-pane.png");
    // Rows: Grid, Margins, Ink, Notes, Paper, Background; a layer's name and
    // its display switch are where its row crosses their columns.
    const std::optional<Frame> nameColumn = inspector_panes::panePart(run.views(), "NSTableHeaderView", "Name"),
                               showColumn = inspector_panes::panePart(run.views(), "NSTableHeaderView", "display");
    ASSERT_TRUE(nameColumn && showColumn) << "the layer list shows no Name and display columns\n"
                                          << layersPublished(run.views());
    auto cell = [&](const std::string& layer, const Frame& column) -> std::optional<Frame> {
        std::optional<Frame> row = inspector_panes::panePart(run.views(), "QVLayersTableView", layer);
        if (!row) return std::nullopt;
        return Frame{column.x, row->y, column.width, row->height};
    };

    // Paper hidden and Notes shown by their display switches.
    std::optional<Frame> paperShows = cell("Paper", *showColumn), notesShows = cell("Notes", *showColumn);
    ASSERT_TRUE(paperShows && notesShows) << "the layer list shows no Paper and Notes rows";
    run.clickIn(*paperShows);
    EXPECT_TRUE(xvfb::waitFor([&] { return !run.showsColour(layersRed); }, 5))
        << "the red rectangle still shows after its layer was hidden";
    // A moment between the two clicks, as a person's hand takes, so the second is not taken for a double click.
    pauseFor(600);
    run.clickIn(*notesShows);
    EXPECT_TRUE(xvfb::waitFor([&] { return run.showsColour(layersGreen); }, 5))
        << "the green rectangle does not show after its layer was shown";

    // Ink renamed: a click on its row, Return to edit, Tab on to Notes, Escape at Paper.
    std::optional<Frame> inkName = cell("Ink", *nameColumn);
    ASSERT_TRUE(inkName);
    run.clickIn(*inkName);
    ASSERT_TRUE(run.paneControlBecomes("QVLayersTableView", [](const auto& c) { return c.value == "Ink"; }))
        << "a click did not choose the Ink row";
    client.tap("Return");
    ASSERT_TRUE(run.views().waitUntil([&](const auto&) { return run.listEditor("QVLayersTableView").has_value(); }))
        << "Return did not edit the layer's name";
    run.typeWord("Top");
    client.tap("Tab");
    ASSERT_TRUE(run.views().waitUntil([&](const auto&) {
        std::optional<published_views::Control> editor = run.listEditor("QVLayersTableView");
        return inspector_panes::panePart(run.views(), "QVLayersTableView", "Top", 0) && editor && editor->value == "Notes";
    })) << "Tab did not keep Top and go on to Notes";
    run.typeWord("Middle");
    client.tap("Tab");
    ASSERT_TRUE(run.views().waitUntil([&](const auto&) {
        std::optional<published_views::Control> editor = run.listEditor("QVLayersTableView");
        return inspector_panes::panePart(run.views(), "QVLayersTableView", "Middle", 0) && editor && editor->value == "Paper";
    })) << "Tab did not keep Middle and go on to Paper";
    client.tap("Escape");
    ASSERT_TRUE(run.views().waitUntil([&](const auto&) { return !run.listEditor("QVLayersTableView"); }))
        << "Escape did not end the editing";

    // A new layer dragged from the well just above the background; its name opens for editing.
    const std::optional<Frame> well = inspector_panes::panePart(run.views(), "QVLayerDragMatrix", "<<Layer Proxy>>");
    const std::optional<Frame> background = inspector_panes::panePart(run.views(), "QVLayersTableView", "Background");
    ASSERT_TRUE(well && background) << "the Layer pane shows no well and no Background row";
    published_views::drag(client, published_views::middle(*well),
                          {published_views::middle(*nameColumn).first, background->y});
    ASSERT_TRUE(run.views().waitUntil([&](const auto&) { return run.listEditor("QVLayersTableView").has_value(); }))
        << "the dropped layer's name did not open for editing";
    run.typeWord("Base");
    client.tap("Tab");
    ASSERT_TRUE(run.views().waitUntil([&](const auto&) {
        return inspector_panes::panePart(run.views(), "QVLayersTableView", "Base", 0).has_value();
    })) << "the new layer was not named Base";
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
    run.program.endAndRemove(run.home);
}

TEST(LayerAndGroupPanesOnTheDisplay, AGroupsMembersAreReorderedByDraggingARow) {
    PanesOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-group-", "Group.qvdoc", writeGroupOfThree));
    xvfb::Client& client = *run.client;
    ASSERT_TRUE(run.waitForPage("Group.qvdoc", {layersBlue})) << "no document window with the group appeared";
    std::vector<xvfb::ColourBox> blue = xvfb::colourBoxes(client, *run.page, layersBlue);
    ASSERT_FALSE(blue.empty());
    run.clickAt((blue[0].left + blue[0].right) / 2, (blue[0].top + blue[0].bottom) / 2);
    ASSERT_TRUE(run.showPane("Group")) << "Window > Inspector showed no Group pane";
    run.shoot("QUIVERA_GROUP_SHOT", "group-pane.png");
    // The members front first; a row is dragged by its handle, left of its first column.
    std::optional<published_views::Control> members;
    ASSERT_TRUE(run.paneControlBecomes("KLTDragInsertionTableView", [&](const published_views::Control& c) {
        return c.parts.size() == 3 && (members = c).has_value();
    })) << "the Group pane does not list three members\n" << layersPublished(run.views());
    const std::optional<Frame> kind = inspector_panes::panePart(run.views(), "NSTableHeaderView", "Kind");
    ASSERT_TRUE(kind) << "the member list shows no Kind column";
    const int handleX = (members->frame.x + kind->x) / 2;
    // The top row (the blue front member) dragged by its handle below the last row.
    const Frame top = members->parts[0].frame, last = members->parts[2].frame;
    published_views::drag(client, {handleX, published_views::middle(top).second}, {handleX, last.y + last.height + 2});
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
    run.program.endAndRemove(run.home);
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
    const published_views::Views& views = run.views();
    // The shown (red) member on the page.
    ASSERT_TRUE(run.waitForPage("Conditional.qvdoc", {layersRed})) << "no document window with the conditional group appeared";
    std::optional<xvfb::ColourBox> red;
    for (const xvfb::ColourBox& box : xvfb::colourBoxes(client, *run.page, layersRed))
        if (box.right - box.left >= 50) red = box;
    ASSERT_TRUE(red);
    // One click on it selects the group.
    run.clickAt((red->left + red->right) / 2, (red->top + red->bottom) / 2);
    ASSERT_TRUE(run.showPane("Conditional Group")) << "Window > Inspector showed no Attribute pane";
    run.shoot("QUIVERA_CONDITIONAL_FIRST_SHOT", "conditional-first.png");

    // A click on the second row shows the blue member in place of the red one; the first row brings red back.
    std::optional<published_views::Control> members;
    ASSERT_TRUE(run.paneControlBecomes("KLTDragInsertionTableView", [&](const published_views::Control& c) {
        return c.parts.size() == 2 && (members = c).has_value();
    })) << "the pane does not list the two members\n" << layersPublished(views);
    auto pageShows = [&](std::uint32_t shown, std::uint32_t hidden) {
        return xvfb::waitFor([&] { return run.showsColour(shown) && !run.showsColour(hidden); }, 5);
    };
    run.clickIn(members->parts[1].frame);
    EXPECT_TRUE(pageShows(layersBlue, layersRed)) << "a click on the second row did not show the blue member";
    // A person's moment between the clicks: the second is no double click.
    pauseFor(600);
    run.clickIn(members->parts[0].frame);
    EXPECT_TRUE(pageShows(layersRed, layersBlue)) << "a click on the first row did not show the red member";

    // The condition switch, by its action; its title says what a click does.
    std::optional<published_views::Control> switchControl = run.paneControl("addOrRemoveCondition:");
    ASSERT_TRUE(switchControl) << "the pane shows no condition switch";
    const Frame conditionSwitch = switchControl->frame;
    auto titled = [&](const char* title) {
        return run.paneControlBecomes("addOrRemoveCondition:", [&](const auto& c) { return c.title == title; });
    };
    // The rightmost ink of the switch's title (past its box): "Add Condition" as first drawn.
    auto titleEnd = [&] {
        xvfb::Client::Picture p =
            client.picture(conditionSwitch.x + 22, conditionSwitch.y + 1, conditionSwitch.width - 26, 16);
        int end = 0;
        for (int y = p.y; y < p.y + p.height; ++y)
            for (int x = p.x; x < p.x + p.width; ++x)
                if (std::uint32_t px = p.at(x, y); ((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF) < 3 * 100)
                    end = std::max(end, x);
        return end;
    };
    ASSERT_TRUE(titled("Add Condition")) << "the switch is not titled Add Condition";
    int addConditionEnd = 0;
    ASSERT_TRUE(xvfb::waitFor([&] { return (addConditionEnd = titleEnd()) > 0; }, 10)) << "the switch shows no title";
    // The switch on: the palette comes up.
    run.clickIn(conditionSwitch);
    ASSERT_TRUE(views.waitForWindow("Merge Tokens")) << "turning the condition on opened no merge-token palette";
    ASSERT_TRUE(titled("Remove Condition")) << "the switch's title did not become \"Remove Condition\"";
    EXPECT_TRUE(xvfb::waitFor([&] { return titleEnd() > addConditionEnd; }, 10))
        << "the switch's title was not drawn longer as \"Remove Condition\"";
    // Off again: the shorter title, with nothing of the longer one beside it; then on for good.
    run.clickIn(conditionSwitch);
    ASSERT_TRUE(titled("Add Condition")) << "the switch did not turn back";
    EXPECT_TRUE(xvfb::waitFor([&] { return titleEnd() <= addConditionEnd + 1; }, 5))
        << "\"Add Condition\" was drawn over \"Remove Condition\": its ink reaches " << titleEnd() << ", not "
        << addConditionEnd;
    run.clickIn(conditionSwitch);
    ASSERT_TRUE(titled("Remove Condition")) << "the switch did not turn on again";
    // The palette's Document page, then two of its tokens dragged onto the wells.
    std::optional<Frame> documentPage = views.waitForPart("Merge Tokens", "chooseMergeTokenSource:", "Document Tokens");
    ASSERT_TRUE(documentPage) << "the palette has no Document page\n" << layersPublished(views);
    run.clickIn(*documentPage);
    const std::optional<Frame> date = views.waitForPart("Merge Tokens", "QVMergeTokenMatrix", "Date"),
                               description = views.waitForPart("Merge Tokens", "QVMergeTokenMatrix", "Document Description");
    ASSERT_TRUE(date && description) << "the palette's Document page shows no Date and Document Description\n"
                                     << layersPublished(views);
    std::vector<published_views::Control> wells;
    if (std::optional<inspector_panes::PublishedPanel> panel = inspector_panes::publishedPanel(views))
        for (const published_views::Control& c : panel->window.controls)
            if (c.className == "QVInspectorMergeTokenTextView") wells.push_back(c);
    ASSERT_EQ(wells.size(), 2u) << "the condition shows no two token wells";
    auto dragToken = [&](const Frame& token, const Frame& well) {
        published_views::drag(client, {token.x + 40, published_views::middle(token).second}, published_views::middle(well));
    };
    dragToken(*date, wells[0].frame);
    dragToken(*description, wells[1].frame);
    ASSERT_TRUE(views.waitUntil([&](const auto&) {
        std::size_t filled = 0;
        if (std::optional<inspector_panes::PublishedPanel> panel = inspector_panes::publishedPanel(views))
            for (const published_views::Control& c : panel->window.controls)
                if (c.className == "QVInspectorMergeTokenTextView" && !c.value.empty()) ++filled;
        return filled == 2;
    })) << "the wells did not both take a token\n" << layersPublished(views);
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
    run.program.endAndRemove(run.home);
}

} // namespace
