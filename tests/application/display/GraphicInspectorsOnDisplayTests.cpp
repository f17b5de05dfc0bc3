// The program's own graphic inspectors in the real program on a private X
// server: a rotated rectangle is clicked and Window > Inspector shows its
// metrics pane, whose field, dial and stacking button are used; its
// attribute pane takes the maximum radius and bevelled corners; a matrix's
// pane takes the even-odd rule, undone and redone from the keyboard.
// The document saved afterwards holds every edit.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t metricsBlue = 0x3366CC, metricsOrange = 0xEE8822;

ns::Ref<ZNRRectangle> metricsShape(ns::Rect bounds, double red, double green, double blue) {
    ns::Ref<ZNRRectangle> shape = ns::make<ZNRRectangle>();
    shape->setBounds(bounds);
    shape->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(red, green, blue, 1).get())});
    return shape;
}

// A green rectangle under a blue one turned by 30 degrees, and an orange
// rectangle made into a one-cell matrix.
bool writeRotatedRectangle(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ZNRPage* page = document->pageAtIndex(0);
    page->addGraphic(metricsShape(ns::Rect{{300, 420}, {120, 80}}, 0.2, 0.667, 0.333).get());
    ns::Ref<ZNRRectangle> blue = metricsShape(ns::Rect{{100, 500}, {160, 100}}, 0.2, 0.4, 0.8);
    blue->setRotation(30);
    page->addGraphic(blue.get());
    ns::Ref<ZNRRectangle> orange = metricsShape(ns::Rect{{100, 250}, {60, 40}}, 0.933, 0.533, 0.133);
    page->addGraphic(orange.get());
    page->addGraphic(ZNRMatrix::matrixWithGraphic(orange.get()).get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

void typeIntoField(xvfb::Client& client, const std::string& text) {
    for (char c : text) {
        if (c == ' ') client.tap("space");
        else if (c == '.') client.tap("period");
        else client.tap(std::string(1, c));
    }
}

// Panes lie below the panel's button row; points are from the panel's top left.
struct InspectorPanePoint {
    int x, y;
};
constexpr InspectorPanePoint widthField{78, 163}, dialLeftEdge{99, 209}, toBackButton{37, 261};
constexpr InspectorPanePoint maximumSwitch{170, 149}, bevelCell{133, 180};
constexpr InspectorPanePoint evenOddCell{200, 175};

TEST(GraphicInspectorsOnTheDisplay, EachPaneEditsItsGraphicByMouseAndKeyboard) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-metrics-", "Rotated.qvdoc", writeRotatedRectangle));
    xvfb::Client& client = *run.client;
    const fs::path& home = run.home;
    Program& program = run.program;
    const fs::path& document = run.document;
    std::string& error = run.error;
    std::optional<Frame>&window = run.window, &panel = run.panel;
    auto look = [&] { return run.look(); };
    std::vector<xvfb::ColourBox> blue, orange;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            if (!look()) return false;
            blue = xvfb::colourBoxes(client, *window, metricsBlue);
            orange = xvfb::colourBoxes(client, *window, metricsOrange);
            return !blue.empty() && !orange.empty();
        },
        60))
        << "no document window with the blue and orange rectangles appeared";
    auto clickPane = [&](InspectorPanePoint p) { run.clickAt(panel->x + p.x, panel->y + p.y); };
    auto choosePane = [&](const char* name) {
        EXPECT_TRUE(inspector_panes::choosePaneNamed(client, *panel, name))
            << "no pane " << name << "; the panel shows " << inspector_panes::panelTitle(client, *panel);
        run.settle();
        look();
    };
    auto shoot = [&](const char* variable, const std::string& name) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (home / name).string();
        EXPECT_TRUE(client.saveScreenshot(path, panel->x, panel->y, panel->width, panel->height, &error)) << error;
    };

    // The blue rectangle by a click in its middle, then Window > Inspector (Command-1).
    run.clickAt((blue[0].left + blue[0].right) / 2, (blue[0].top + blue[0].bottom) / 2);
    client.tapWith("Control_L", "1");
    ASSERT_TRUE(xvfb::waitFor([&] { return look() && panel.has_value(); }, 20)) << "Window > Inspector showed no panel";
    run.settle();
    choosePane("Metrics");
    shoot("QUIVERA_METRICS_SHOT", "metrics-pane.png");

    // Width typed and committed with Tab; the dial clicked at its left edge (90 degrees);
    // the rectangle sent to the back.
    clickPane(widthField);
    client.tapWith("Control_L", "a");
    typeIntoField(client, "200 pt");
    client.tap("Tab");
    run.settle();
    clickPane(dialLeftEdge);
    run.settle();
    clickPane(toBackButton);
    run.settle();
    shoot("QUIVERA_METRICS_EDITED_SHOT", "metrics-edited.png");

    // The attribute pane: the maximum-radius switch, then bevelled corners.
    choosePane("Attribute");
    shoot("QUIVERA_ATTRIBUTE_SHOT", "attribute-pane.png");
    clickPane(maximumSwitch);
    run.settle();
    clickPane(bevelCell);
    run.settle();

    // The matrix: a click selects it, and its pane takes the even-odd rule.
    run.clickAt((orange[0].left + orange[0].right) / 2, (orange[0].top + orange[0].bottom) / 2);
    run.settle();
    look();
    choosePane("Matrix");
    clickPane(evenOddCell);
    run.settle();
    shoot("QUIVERA_MATRIX_SHOT", "matrix-pane.png");
    // Below the smaller matrix pane nothing of the metrics pane's stacking buttons stays.
    EXPECT_TRUE(xvfb::near(client.pixel(panel->x + toBackButton.x, panel->y + toBackButton.y),
                           client.pixel(panel->x + 4, panel->y + 300), 8))
        << "the last pane's drawing stayed under the new one";
    // Edit > Undo takes the rule back; Edit > Redo makes it again.
    client.tapWith("Control_L", "z");
    run.settle();
    client.keyDown("Shift_L");
    client.tapWith("Control_L", "z");
    client.keyUp("Shift_L");
    run.settle();

    client.tapWith("Control_L", "s");
    run.settle();
    ns::Ref<ZNRDocument> saved = ns::make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::read(saved.get(), document.string(), &error)) << error;
    ZNRLayer* layer = saved->pageAtIndex(0)->userLayers().front().get();
    ASSERT_EQ(layer->numberOfGraphics(), 3u);
    auto* sentBack = ns::dynamicCast<ZNRRectangle>(layer->graphicAtIndex(0));
    ASSERT_NE(sentBack, nullptr) << "the blue rectangle went to the back";
    EXPECT_FLOAT_EQ(sentBack->bounds().size.width, 200);
    EXPECT_FLOAT_EQ(sentBack->rotation(), 90);
    EXPECT_TRUE(sentBack->hasMaxCornerRadius());
    EXPECT_EQ(sentBack->cornerType(), ZNRRectangleCornerBevelled);
    auto* matrix = ns::dynamicCast<ZNRMatrix>(layer->graphicAtIndex(2));
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->winding(), ns::EvenOddWindingRule);

    EXPECT_TRUE(program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    fs::remove_all(home);
}

} // namespace
