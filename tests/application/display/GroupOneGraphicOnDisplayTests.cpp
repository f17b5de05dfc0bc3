// Arrange > Group with one graphic selected, in the real program on a
// private X server: Select All selects the one rectangle, the Arrange menu
// offers Group, and its key (Control-G) makes a group of that one graphic,
// which Save writes.
#include "ProgramOnDisplay.h"
#include "SampleDocumentOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr std::uint32_t groupOneRed = 0xCC3333;

bool groupOneWriteRectangle(const std::filesystem::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> shape = ns::make<ZNRRectangle>();
    shape->setBounds(ns::Rect{{150, 450}, {160, 110}});
    shape->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(0.8, 0.2, 0.2, 1).get())});
    document->pageAtIndex(0)->addGraphic(shape.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// The page's top-level graphics of the saved document, as class names.
std::vector<std::string> groupOneSavedGraphics(const std::filesystem::path& path) {
    ns::Ref<ZNRDocument> saved = ns::make<ZNRDocument>();
    std::string error;
    std::vector<std::string> names;
    if (!ZNRDocumentPackage::read(saved.get(), path.string(), &error)) return names;
    for (const auto& graphic : saved->pageAtIndex(0)->allGraphics())
        names.push_back(graphic->isa()->name());
    return names;
}

TEST(GroupOneGraphicOnTheDisplay, ArrangeGroupMakesAGroupOfTheOneSelectedGraphic) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(screenWidth, screenHeight, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-group-one-", "One.qvdoc", groupOneWriteRectangle));
    std::vector<xvfb::ColourBox> red;
    ASSERT_TRUE(run.waitForBoxes({groupOneRed}, &red)) << "the rectangle did not show";
    // The window takes the keyboard with a click beside the rectangle; Select All selects the one graphic.
    run.clickAt(red[0].right + 40, red[0].bottom + 60);
    run.settle();
    run.client->tapWith("Control_L", "a");
    run.settle();

    // The Arrange menu (the bar's titles: the program's, File, Edit, View, Page, Arrange, ...).
    auto titles = menuBarTitles(*run.client, screenWidth);
    ASSERT_GE(titles.size(), 6u);
    std::optional<Frame> menu = openMenuFromTitle(*run.client, 5);
    ASSERT_TRUE(menu.has_value()) << "the Arrange menu did not open";
    const char* shot = std::getenv("QUIVERA_GROUP_ONE_MENU_SHOT");
    EXPECT_TRUE(run.client->saveScreenshot(shot ? shot : (run.home / "arrange-menu.png").string(), &run.error))
        << run.error;
    run.client->tap("Escape");
    run.settle();

    run.client->tapWith("Control_L", "g");
    run.settle();
    run.client->tapWith("Control_L", "s");
    std::vector<std::string> graphics;
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            graphics = groupOneSavedGraphics(run.document);
            return graphics.size() == 1 && graphics[0] != ZNRRectangle::classObject()->name();
        },
        30))
        << "Group did not group the one selected rectangle";
    ASSERT_EQ(graphics.size(), 1u);
    EXPECT_EQ(graphics[0], ZNRGraphicGroup::classObject()->name());

    EXPECT_TRUE(run.program.quitWithoutSaving(*run.client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
}

} // namespace
