// The appearance palette in the real program on a private X server, used as
// a person would through XTest: two of three blue rectangles selected with
// a rubber band, Window > Appearance (Control-3), a double-click on a cell
// that gives both the cell's appearance, a cell dragged onto another, a cell
// emptied with the grid's context menu "Delete", and Quit (Don't Save); then a second
// launch shows what the first saved. With QUIVERA_APPEARANCE_SHOT set, the
// palette beside the changed document is saved there.
#include "ProgramOnDisplay.h"
#include "tools/published_views.h"
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "appkit/Color.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/files/FileManager.h"
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using PaletteFrame = xvfb::Client::Frame;

constexpr std::uint32_t paletteBlue = 0x3366CC;
// An empty swatch's lower-left half: calibrated white 0.8888889.
constexpr std::uint32_t swatchContrastGrey = 0xE3E3E3;
const std::string documentTitle = "Blue Rectangles.qvdoc";

bool writeBlueRectangles(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    for (float x : {72.0f, 232.0f, 392.0f}) {
        ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
        rectangle->setBounds(ns::Rect{{x, 560}, {120, 80}});
        rectangle->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
            ns::Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
        document->pageAtIndex(0)->addGraphic(rectangle.get());
    }
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

using BlueBox = xvfb::ColourBox;

class AppearancePaletteOnTheDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        XVFB_REQUIRE_SERVER_STARTED(server_.start(1280, 800, &error), error);
        client_.emplace(server_.name());
        ASSERT_TRUE(client_->connected());
        home_ = fs::temp_directory_path() / ("quivera-appearance-palette-" + std::to_string(getpid()));
        fs::create_directories(home_);
    }
    void TearDown() override {
        if (!home_.empty()) fs::remove_all(home_);
    }
    fs::path supportFile(const std::string& name) const { return home_ / ".local/share/Quivera" / name; }

    void control(const char* key) {
        client_->tapWith("Control_L", key);
    }
    std::optional<PaletteFrame> documentWindow() {
        std::optional<PaletteFrame> window;
        for (const PaletteFrame& f : client_->viewableWindows())
            if (f.width >= 400 && f.height >= 400) window = f;
        return window;
    }
    // The palette's cell `number` ("Cell 1" at the top left, three to a row), once it shows.
    std::optional<PaletteFrame> cell(const published_views::Views& views, int number) {
        return views.waitForPart("", "QVApperanceMatrix", "Cell " + std::to_string(number));
    }
    // Window > Appearance, typed once the document window titled `title`
    // ("" any) has the keyboard; the palette once its fifth cell, an empty
    // one, is drawn.
    bool showPalette(const published_views::Views& views, const PaletteFrame& window, const std::string& title) {
        if (!views.waitForKeyWindow(title)) return false;
        client_->moveTo(window.x + window.width / 2, window.y + 40);
        control("3");
        std::optional<PaletteFrame> fifth = cell(views, 5);
        return fifth && xvfb::waitFor([&] { return emptyCellShows(*fifth); }, 10);
    }
    // An empty swatch shows the contrast grey in its lower-left half and no
    // sample: none of the dark stroke the default appearances draw.
    bool emptyCellShows(const PaletteFrame& cell) {
        auto [x, y] = published_views::middle(cell);
        if (!xvfb::near(client_->pixel(x + 10, y + 12), swatchContrastGrey, 4)) return false;
        xvfb::Client::Picture sample = client_->picture(x - 24, y - 14, 48, 28);
        for (std::uint32_t p : sample.pixels)
            if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60) return false;
        return true;
    }
    xvfb::Client::Picture cellPicture(const PaletteFrame& cell) {
        auto [x, y] = published_views::middle(cell);
        return client_->picture(x - 24, y - 14, 48, 28);
    }
    bool sameCellPictures(const xvfb::Client::Picture& a, const xvfb::Client::Picture& b) {
        if (a.pixels.size() != b.pixels.size()) return false;
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            if (!xvfb::near(a.pixels[i], b.pixels[i], 6)) return false;
        return true;
    }
    // The first launch changed the document, which is not kept.
    bool quit(Program& program) { return program.quitWithoutSaving(*client_).has_value(); }

    xvfb::Server server_;
    std::optional<xvfb::Client> client_;
    fs::path home_;
};

TEST_F(AppearancePaletteOnTheDisplay, TheSelectionTakesACellsAppearanceAndASecondLaunchShowsWhatTheFirstSaved) {
    const fs::path document = home_ / documentTitle;
    ASSERT_TRUE(writeBlueRectangles(document));
    // The palette placed beside the document window (its frame would otherwise be centred over it).
    const std::vector<std::string> quietLaunch = quietStart({"-NSWindow Frame Appearance Panel",
                                               "\"1030 528 182 220\""});
    std::vector<std::string> firstArguments = quietLaunch;
    firstArguments.push_back(document.string());
    {
        Program program;
        ASSERT_TRUE(program.start(server_.name(), home_, firstArguments));
        std::optional<PaletteFrame> window;
        std::vector<BlueBox> boxes;
        ASSERT_TRUE(xvfb::waitFor(
            [&] {
                window = documentWindow();
                boxes = window ? xvfb::colourBoxes(*client_, *window, paletteBlue) : std::vector<BlueBox>{};
                return boxes.size() == 3;
            },
            60))
            << "no document window with three blue rectangles";

        const published_views::Views& views = program.views();
        // A rubber band over the first two selects them.
        published_views::drag(*client_, {boxes[0].left - 20, boxes[0].top - 20},
                              {boxes[1].right + 20, boxes[1].bottom + 20});

        ASSERT_TRUE(showPalette(views, *window, documentTitle)) << "Window > Appearance showed no palette with empty cells";
        std::optional<PaletteFrame> first = cell(views, 1), second = cell(views, 2), third = cell(views, 3),
                                    seventh = cell(views, 7);
        ASSERT_TRUE(first && second && third && seventh) << "the palette does not show its cells";
        EXPECT_FALSE(emptyCellShows(*third)) << "the first cells hold the default appearances";

        // A double-click on the third cell (the rectangle's styles with the default shadow).
        auto [setX, setY] = published_views::middle(*third);
        client_->moveTo(setX, setY);
        client_->click();
        // The second click follows at a person's double-click pace.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        client_->click();
        EXPECT_TRUE(xvfb::waitFor([&] { return xvfb::colourBoxes(*client_, *window, paletteBlue).size() == 1; }, 10))
            << "the two selected rectangles did not take the cell's appearance";
        const std::string shot = std::getenv("QUIVERA_APPEARANCE_SHOT") ? std::getenv("QUIVERA_APPEARANCE_SHOT")
                                                                        : (home_ / "appearance-palette.png").string();
        std::string error;
        EXPECT_TRUE(client_->saveScreenshot(shot, &error)) << error;

        // The first cell dragged onto the seventh (row 3, column 1), an empty one.
        ASSERT_TRUE(emptyCellShows(*seventh));
        published_views::drag(*client_, published_views::middle(*first), published_views::middle(*seventh));
        EXPECT_TRUE(xvfb::waitFor([&] { return !emptyCellShows(*seventh); }, 10)) << "the drop was not shown";
        // The target's drop ring goes once the drag has ended.
        EXPECT_TRUE(xvfb::waitFor([&] { return sameCellPictures(cellPicture(*seventh), cellPicture(*first)); }, 10));

        // The third cell dragged out of the palette onto the rectangle still
        // blue: it takes that appearance too.
        {
            std::vector<BlueBox> left = xvfb::colourBoxes(*client_, *window, paletteBlue);
            ASSERT_EQ(left.size(), 1u);
            published_views::drag(*client_, published_views::middle(*third),
                                  {(left[0].left + left[0].right) / 2, (left[0].top + left[0].bottom) / 2});
            EXPECT_TRUE(xvfb::waitFor([&] { return xvfb::colourBoxes(*client_, *window, paletteBlue).empty(); }, 10))
                << "the appearance dragged onto the last blue rectangle did not take";
        }

        // The second cell emptied with the context menu's Delete: the right
        // button pressed over the cell, moved onto the item and let go there.
        auto [menuX, menuY] = published_views::middle(*second);
        client_->moveTo(menuX, menuY);
        client_->press(3);
        std::optional<PaletteFrame> remove = published_views::waitForMenuItem(views, "Delete", 10);
        if (!remove) client_->release(3);
        ASSERT_TRUE(remove) << "no context menu with Delete on the grid";
        auto [deleteX, deleteY] = published_views::middle(*remove);
        client_->moveTo(deleteX - 10, deleteY);
        client_->moveTo(deleteX, deleteY);
        const bool lit = views.waitUntil([](const std::vector<published_views::Window>& windows) {
            for (const published_views::Window& w : windows)
                for (const published_views::Control& c : w.controls)
                    if (c.className == "MenuItemsView" && c.value == "Delete") return true;
            return false;
        });
        client_->release(3);
        EXPECT_TRUE(lit) << "Delete did not light under the pointer";
        EXPECT_TRUE(xvfb::waitFor([&] { return emptyCellShows(*second); }, 10)) << "Delete left the cell";

        ASSERT_TRUE(quit(program)) << "the program did not quit";
    }

    // Both files were written; the keyed one holds the drop and the deletion.
    ASSERT_TRUE(fs::exists(supportFile("Appearances")));
    ns::Ref<ns::Data> keyedBytes = ns::FileManager::defaultManager()->contentsAtPath(supportFile("Appearances.bplist").string());
    ASSERT_TRUE(keyedBytes);
    auto saved = ns::dynamicCast<ns::Array>(ns::KeyedUnarchiver::unarchiveObjectWithData(static_cast<const ns::Data*>(keyedBytes.get())));
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->count(), 7u) << "four defaults, then padding up to the dropped seventh";
    EXPECT_TRUE(saved->objectAtIndex(6)->isEqual(saved->objectAtIndex(0)));
    auto* deleted = ns::dynamicCast<ns::Dictionary>(saved->objectAtIndex(1));
    ASSERT_TRUE(deleted);
    EXPECT_EQ(ns::dynamicCast<ns::Array>(deleted->objectForKey(ZNRPasteboardStylesKey))->count(), 0u);

    {
        Program program;
        ASSERT_TRUE(program.start(server_.name(), home_, quietLaunch));
        std::optional<PaletteFrame> window;
        ASSERT_TRUE(xvfb::waitFor([&] { return (window = documentWindow()).has_value(); }, 60)) << "no document window";
        const published_views::Views& views = program.views();
        ASSERT_TRUE(showPalette(views, *window, "")) << "the second launch showed no palette";
        std::optional<PaletteFrame> first = cell(views, 1), second = cell(views, 2), seventh = cell(views, 7);
        ASSERT_TRUE(first && second && seventh) << "the palette does not show its cells";
        EXPECT_TRUE(emptyCellShows(*second)) << "the deleted cell came back";
        EXPECT_FALSE(emptyCellShows(*seventh)) << "the dropped cell was lost";
        // The target's drop ring goes once the drag has ended.
        EXPECT_TRUE(xvfb::waitFor([&] { return sameCellPictures(cellPicture(*seventh), cellPicture(*first)); }, 10));
        ASSERT_TRUE(quit(program)) << "the program did not quit";
    }
}

} // namespace
