// The program's own graphic inspectors in the real program on a private X
// server: a rotated rectangle is clicked and Window > Inspector shows its
// metrics pane, whose field, dial and stacking button are used; its
// attribute pane takes the maximum radius and bevelled corners; a matrix's
// pane takes the even-odd rule, undone and redone from the keyboard.
// The document saved afterwards holds every edit.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "tools/published_views.h"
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

// The document as Command-S writes it next: read once its contents file is
// written again after `before`, within `seconds`; nothing if it never is.
ns::Ref<ZNRDocument> metricsSavedAfter(const fs::path& document, fs::file_time_type before, double seconds = 20) {
    ns::Ref<ZNRDocument> saved;
    xvfb::waitFor(
        [&] {
            std::error_code unread;
            if (fs::last_write_time(document / "Contents.archive", unread) == before || unread) return false;
            ns::Ref<ZNRDocument> read = ns::make<ZNRDocument>();
            std::string error;
            if (!ZNRDocumentPackage::read(read.get(), document.string(), &error)) return false;
            saved = read;
            return true;
        },
        seconds);
    return saved;
}

TEST(GraphicInspectorsOnTheDisplay, EachPaneEditsItsGraphicByMouseAndKeyboard) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-metrics-", "Rotated.qvdoc", writeRotatedRectangle));
    xvfb::Client& client = *run.client;
    const fs::path& home = run.home;
    Program& program = run.program;
    const published_views::Views& views = program.views();
    const fs::path& document = run.document;
    std::string& error = run.error;
    std::optional<Frame>& window = run.window;
    std::vector<xvfb::ColourBox> blue, orange;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            if (!run.look()) return false;
            blue = xvfb::colourBoxes(client, *window, metricsBlue);
            orange = xvfb::colourBoxes(client, *window, metricsOrange);
            return !blue.empty() && !orange.empty();
        },
        60))
        << "no document window with the blue and orange rectangles appeared";
    // The pane's control named `name` (tools/published_views.h), once it shows.
    auto paneControl = [&](const char* name) {
        std::optional<Frame> found = inspector_panes::paneControl(views, name);
        EXPECT_TRUE(found.has_value()) << "the pane shows no " << name;
        return found;
    };
    auto clickInPane = [&](const char* name) {
        if (std::optional<Frame> found = paneControl(name)) published_views::clickIn(client, *found);
    };
    // The value the pane's control `name` shows once it is `wanted`, else the last one read.
    auto paneValue = [&](const char* name, const std::string& wanted) {
        std::string value;
        xvfb::waitFor(
            [&] {
                std::optional<inspector_panes::PublishedPanel> panel = inspector_panes::publishedPanel(views);
                value.clear();
                if (panel)
                    for (const published_views::Control& control : panel->window.controls)
                        if (control.isNamed(name)) {
                            value = control.value;
                            break;
                        }
                return value == wanted;
            },
            10);
        return value;
    };
    auto choosePane = [&](const char* name) {
        ASSERT_TRUE(inspector_panes::choosePane(client, views, name)) << "the panel offered no " << name << " pane";
    };
    auto shoot = [&](const char* variable, const std::string& name) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (home / name).string();
        std::optional<inspector_panes::PublishedPanel> panel = inspector_panes::publishedPanel(views);
        ASSERT_TRUE(panel.has_value());
        const Frame& f = panel->window.frame;
        EXPECT_TRUE(client.saveScreenshot(path, f.x, f.y, f.width, f.height, &error)) << error;
    };

    // The blue rectangle by a click in its middle, then Window > Inspector (Command-1).
    run.clickAt((blue[0].left + blue[0].right) / 2, (blue[0].top + blue[0].bottom) / 2);
    // Typed once the document window has the keyboard: keys typed before go astray.
    ASSERT_TRUE(views.waitForKeyWindow("Rotated.qvdoc")) << "the document window did not take the keyboard";
    client.tapWith("Control_L", "1");
    ASSERT_NO_FATAL_FAILURE(choosePane("Metrics"));
    shoot("QUIVERA_METRICS_SHOT", "metrics-pane.png");

    // Width typed and committed with Tab; the dial clicked at its left edge (90 degrees);
    // the rectangle sent to the back.
    clickInPane("setWidth:");
    client.tapWith("Control_L", "a");
    typeIntoField(client, "200 pt");
    client.tap("Tab");
    std::optional<Frame> dial = paneControl("setRotation:");
    ASSERT_TRUE(dial.has_value());
    // The dial's ring is as wide as the control is high, around its middle; a
    // point just inside its left edge is 90 degrees.
    const auto [dialX, dialY] = published_views::middle(*dial);
    run.clickAt(dialX - dial->height / 2 + 4, dialY);
    EXPECT_EQ(paneValue("setRotation:", "90"), "90") << "the click at the dial's left edge did not turn it to 90 degrees";
    std::optional<Frame> toBack = paneControl("To Back");
    ASSERT_TRUE(toBack.has_value());
    published_views::clickIn(client, *toBack);
    shoot("QUIVERA_METRICS_EDITED_SHOT", "metrics-edited.png");

    // The attribute pane: the maximum-radius switch, then bevelled corners.
    ASSERT_NO_FATAL_FAILURE(choosePane("Attribute"));
    shoot("QUIVERA_ATTRIBUTE_SHOT", "attribute-pane.png");
    clickInPane("Maximum");
    EXPECT_EQ(paneValue("Maximum", "1"), "1") << "the Maximum switch did not come on";
    std::optional<Frame> bevel = inspector_panes::panePart(views, "setCornerType:", "Bevel");
    ASSERT_TRUE(bevel.has_value()) << "the attribute pane shows no Bevel corners";
    published_views::clickIn(client, *bevel);
    EXPECT_EQ(paneValue("setCornerType:", "Bevel"), "Bevel") << "the corners did not become bevelled";

    // The matrix: a click selects it, and its pane takes the even-odd rule.
    run.clickAt((orange[0].left + orange[0].right) / 2, (orange[0].top + orange[0].bottom) / 2);
    ASSERT_NO_FATAL_FAILURE(choosePane("Matrix"));
    std::optional<Frame> evenOdd = inspector_panes::panePart(views, "setWinding:", "Even-odd");
    ASSERT_TRUE(evenOdd.has_value()) << "the matrix pane shows no Even-odd rule";
    published_views::clickIn(client, *evenOdd);
    EXPECT_EQ(paneValue("setWinding:", "Even-odd"), "Even-odd") << "the matrix did not take the even-odd rule";
    shoot("QUIVERA_MATRIX_SHOT", "matrix-pane.png");
    // Below the smaller matrix pane nothing of the metrics pane's stacking
    // buttons stays: where To Back was shows the panel's own grey.
    std::optional<inspector_panes::PublishedPanel> panel = inspector_panes::publishedPanel(views);
    ASSERT_TRUE(panel.has_value());
    const auto [backX, backY] = published_views::middle(*toBack);
    EXPECT_TRUE(xvfb::near(client.pixel(backX, backY), client.pixel(panel->window.frame.x + 4, backY), 8))
        << "the last pane's drawing stayed under the new one";
    // Edit > Undo takes the rule back; Edit > Redo makes it again.
    client.tapWith("Control_L", "z");
    EXPECT_EQ(paneValue("setWinding:", "Non-zero"), "Non-zero") << "Undo did not take the even-odd rule back";
    client.keyDown("Shift_L");
    client.tapWith("Control_L", "z");
    client.keyUp("Shift_L");
    EXPECT_EQ(paneValue("setWinding:", "Even-odd"), "Even-odd") << "Redo did not make the even-odd rule again";

    std::error_code unread;
    const fs::file_time_type before = fs::last_write_time(document / "Contents.archive", unread);
    client.tapWith("Control_L", "s");
    ns::Ref<ZNRDocument> saved = metricsSavedAfter(document, before);
    ASSERT_TRUE(saved) << "Command-S did not save the document";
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
    program.endAndRemove(home);
}

} // namespace
