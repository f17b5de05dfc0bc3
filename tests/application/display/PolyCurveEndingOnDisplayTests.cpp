// Ending a poly-curve in the real program on a private X server, as a person
// does: a press dragged to the first corner, clicks at two more, the pointer
// moved on, and the curve ended with Escape, a double-click or a click on
// the menu bar. The saved curve has the clicked corners only: the node that
// was following the pointer when the curve ended is not kept, and no node
// lies off the page.
#include "ProgramOnDisplay.h"
#include "ToolBoxByName.h"
#include "ToolBoxOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRLineNode.h"
#include "QuiveraEngine/graphics/ZNRPolyCurve.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

enum class CurveEnd { Escape, DoubleClick, MenuBarClick };

struct CurveEndCase {
    const char* name;
    CurveEnd end;
};

std::ostream& operator<<(std::ostream& out, const CurveEndCase& c) { return out << c.name; }

struct PolyCurveEnding : ::testing::TestWithParam<CurveEndCase> {
    xvfb::Server server;
    std::optional<xvfb::Client> client;
    std::filesystem::path home, document;
    Program program;
    std::optional<Frame> page;
    ns::Ref<ZNRDocument> saved;

    void SetUp() override {
        std::string error;
        XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
        client.emplace(server.name());
        ASSERT_TRUE(client->connected());
        home = freshHome("quivera-polycurve-");
        document = home / "Curve.qvdoc";
        ASSERT_TRUE(writeOnePageDocument(document));
        ASSERT_TRUE(program.start(server.name(), home, quietStart({document.string()})));
        page = program.views().waitForControl("Curve.qvdoc", "ZNRPageEditorView", 60);
        ASSERT_TRUE(page) << "no page shows";
        ASSERT_TRUE(showToolBox(*client, program.views(), *page)) << "no tool box";
    }
    void TearDown() override {
        if (!home.empty()) program.endAndRemove(home);
    }

    void moveInSteps(int fromX, int fromY, int toX, int toY) {
        for (int step = 1; step <= 8; ++step)
            client->moveTo(fromX + (toX - fromX) * step / 8, fromY + (toY - fromY) * step / 8);
        client->sync();
    }
    // The curve of the saved document, once Save has written one.
    ns::Ref<ZNRPolyCurve> savedCurve() {
        ns::Ref<ZNRPolyCurve> curve;
        xvfb::waitFor(
            [&] {
                saved = ns::make<ZNRDocument>();
                std::string error;
                if (!ZNRDocumentPackage::read(saved.get(), document.string(), &error)) return false;
                for (const auto& graphic : saved->pageAtIndex(0)->allGraphics())
                    if (auto* found = ns::dynamicCast<ZNRPolyCurve>(graphic.get())) curve = ns::Ref<ZNRPolyCurve>(found);
                return static_cast<bool>(curve);
            },
            30);
        return curve;
    }
};

TEST_P(PolyCurveEnding, KeepsTheClickedCornersAndNoNodeWhereThePointerWas) {
    const published_views::Views& views = program.views();
    ASSERT_TRUE(chooseToolCell(*client, views, toolCellName(ZNRPolyCurve::classObject())))
        << "the tool box's curve cell was not chosen";

    // The first corner by a drag, the next two by clicks, then the pointer moves on.
    const int ax = page->x + 120, ay = page->y + 160;
    const int bx = ax + 160, by = ay;
    const int cx = bx, cy = ay + 120;
    const int dx = ax + 40, dy = ay + 180;
    client->moveTo(ax, ay);
    client->press(1);
    moveInSteps(ax, ay, ax + 60, ay);
    client->release(1);
    moveInSteps(ax + 60, ay, bx, by);
    client->click();
    moveInSteps(bx, by, cx, cy);
    client->click();
    moveInSteps(cx, cy, dx, dy);
    switch (GetParam().end) {
    case CurveEnd::Escape:
        client->tap("Escape");
        break;
    case CurveEnd::DoubleClick:
        client->click();
        client->click();
        break;
    case CurveEnd::MenuBarClick: {
        const std::optional<Frame> title = views.waitForPart("", "MenuBarView", "File");
        ASSERT_TRUE(title) << "no File menu in the menu bar";
        const auto [tx, ty] = published_views::middle(*title);
        moveInSteps(dx, dy, tx, ty);
        client->click();
        client->sync();
        // The click opened the menu under it: close it.
        ASSERT_TRUE(views.waitUntil(published_views::menuShows)) << "the click on the menu bar opened no menu";
        client->tap("Escape");
        ASSERT_TRUE(views.waitUntil([](const auto& windows) { return !published_views::menuShows(windows); }))
            << "Escape left the menu open";
        break;
    }
    }
    client->sync();
    client->moveTo(published_views::middle(*page).first, published_views::middle(*page).second);
    client->tapWith("Control_L", "s");
    ns::Ref<ZNRPolyCurve> curve = savedCurve();
    std::string error;
    const char* shot = std::getenv("QUIVERA_POLYCURVE_ENDED_SHOT");
    EXPECT_TRUE(client->saveScreenshot(shot ? shot : (home / "polycurve-ended.png").string(), &error)) << error;
    ASSERT_TRUE(curve) << "no curve was saved";
    // A double-click places its corner as a click does; Escape and a click
    // elsewhere place none.
    const bool doubleClick = GetParam().end == CurveEnd::DoubleClick;
    ASSERT_EQ(curve->numberOfNodes(), doubleClick ? 4u : 3u)
        << "a node was kept where the pointer was when the curve ended";
    ZNRPage* page = saved->pageAtIndex(0);
    std::vector<ns::Point> nodes;
    for (std::size_t i = 0; i < curve->numberOfNodes(); ++i) {
        nodes.push_back(curve->convertPointToBase(curve->nodeAtIndex(i)->location()));
        EXPECT_TRUE(ns::PointInRect(nodes.back(), page->bounds()))
            << "node " << i << " lies off the page at " << nodes.back().x << ", " << nodes.back().y;
    }
    // B lies 160 pixels right of A, C 120 below B and D down left of C; the
    // zoom is the window's, so directions are compared.
    EXPECT_GT(nodes[1].x - nodes[0].x, 50) << "the second node is not at the second corner";
    EXPECT_NEAR(nodes[2].x, nodes[1].x, 2) << "the third node is not below the second corner";
    EXPECT_GT(std::abs(nodes[2].y - nodes[1].y), 50) << "the third node is not at the third corner";
    if (doubleClick) {
        EXPECT_LT(nodes[3].x, nodes[2].x - 50) << "the last node is not where the double-click was";
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, PolyCurveEnding,
                         ::testing::Values(CurveEndCase{"Escape", CurveEnd::Escape},
                                           CurveEndCase{"DoubleClick", CurveEnd::DoubleClick},
                                           CurveEndCase{"MenuBarClick", CurveEnd::MenuBarClick}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
