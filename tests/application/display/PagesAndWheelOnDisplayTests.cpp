// Going through a document's pages in the real program on a private X server,
// as a person does: Page > Next Page (its keys) and the toolbar's first-page
// button bring the page they choose into the window even when an edge of it
// already shows, also in a document saved on its second page and opened
// again; and a notch of the mouse wheel scrolls the page by three lines.
// With QUIVERA_SCREENSHOT_DIR set, the screens go there.
#include "ProgramOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The square near the top of each page: red on the first, blue on the second.
constexpr std::uint32_t pagesFirstColour = 0xCC3333, pagesSecondColour = 0x3366CC;
constexpr const char* pagesTitle = "Pages.qvdoc";
// Tall enough that the window shows a whole page at 100 % and the next page's top edge below it.
constexpr int pagesScreenWidth = 1600, pagesScreenHeight = 1000;

bool writePagesDocument(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    document->addPage();
    document->setSelectedPage(document->pageAtIndex(0));
    const std::uint32_t colours[] = {pagesFirstColour, pagesSecondColour};
    for (std::size_t index = 0; index < 2; ++index) {
        ZNRPage* page = document->pageAtIndex(index);
        ns::Ref<ZNRRectangle> square = ns::make<ZNRRectangle>();
        square->setBounds(ns::Rect{{100, page->size().height - 160}, {100, 100}});
        const std::uint32_t c = colours[index];
        square->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
            ns::Color::colorWithCalibratedRed(((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                              (c & 0xFF) / 255.0, 1)
                .get())});
        page->addGraphic(square.get());
    }
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

class PagesAndWheelOnTheDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        XVFB_REQUIRE_SERVER_STARTED(server_.start(pagesScreenWidth, pagesScreenHeight, &error_), error_);
        client_.emplace(server_.name());
        ASSERT_TRUE(client_->connected());
        home_ = freshHome("quivera-pages-wheel-");
        document_ = home_ / pagesTitle;
        ASSERT_TRUE(writePagesDocument(document_));
    }
    void TearDown() override {
        program_.endAndRemove(home_);
    }

    bool launch() {
        return program_.start(server_.name(), home_, quietStart({document_.string()})) &&
               program_.views().waitForKeyWindow(pagesTitle, 60).has_value();
    }
    // Whether the window shows the square of the page in `colour`.
    bool showsSquare(std::uint32_t colour) {
        std::optional<published_views::Window> window = program_.views().window(pagesTitle);
        return window && !xvfb::colourBoxes(*client_, window->frame, colour).empty();
    }
    bool waitForSquare(std::uint32_t colour) {
        return xvfb::waitFor([&] { return showsSquare(colour); }, 15);
    }
    void shoot(const std::string& name) {
        if (const char* folder = std::getenv("QUIVERA_SCREENSHOT_DIR"))
            client_->saveScreenshot(std::string(folder) + "/" + name, &error_);
    }
    // The page views the window shows, top first, as the parts of them on the screen.
    std::vector<Frame> shownPages() {
        std::vector<Frame> pages;
        for (const published_views::Control& c : program_.views().controlsNamed(pagesTitle, "ZNRPageEditorView"))
            pages.push_back(c.frame);
        return pages;
    }

    xvfb::Server server_;
    std::optional<xvfb::Client> client_;
    Program program_;
    fs::path home_, document_;
    std::string error_;
};

TEST_F(PagesAndWheelOnTheDisplay, ThePageChosenComesIntoViewAlsoAfterReopening) {
    ASSERT_TRUE(launch()) << "the document did not open";
    ASSERT_TRUE(waitForSquare(pagesFirstColour)) << "the first page's square is not in view";
    ASSERT_FALSE(showsSquare(pagesSecondColour));
    ASSERT_GE(shownPages().size(), 2u) << "the window shows no edge of the second page, so nothing is tried";

    // Page > Next Page by its keys, with the second page's top edge already in the window.
    client_->keyDown("Control_L");
    client_->tapWith("Alt_L", "bracketright");
    client_->keyUp("Control_L");
    client_->sync();
    EXPECT_TRUE(waitForSquare(pagesSecondColour)) << "Next Page left the second page out of view";
    shoot("pages-next.png");

    // Saved there and opened again: the window shows the second page, and the
    // toolbar's first-page button brings the first back.
    client_->tapWith("Control_L", "s");
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            ns::Ref<ZNRDocument> saved = ns::make<ZNRDocument>();
            std::string error;
            return ZNRDocumentPackage::read(saved.get(), document_.string(), &error) &&
                   saved->selectedPageNumber() == 2;
        },
        30))
        << "the document was not saved on its second page";
    ASSERT_TRUE(program_.quitWithoutSaving(*client_).has_value()) << "the program did not quit";
    ASSERT_TRUE(launch()) << "the document did not open again";
    ASSERT_TRUE(waitForSquare(pagesSecondColour)) << "the reopened document does not show its second page";
    std::optional<Frame> first = program_.views().waitForControl(pagesTitle, "selectFirstPage");
    ASSERT_TRUE(first) << "no first-page button in the toolbar";
    published_views::clickIn(*client_, *first);
    EXPECT_TRUE(program_.views().waitUntil(
        [](const std::vector<published_views::Window>& windows) {
            for (const published_views::Window& w : windows)
                for (const published_views::Control& c : w.controls)
                    if (w.title == pagesTitle && c.action == "selectPageNumber:") return c.value == "1 of 2";
            return false;
        }))
        << "the page field does not name the first page";
    EXPECT_TRUE(waitForSquare(pagesFirstColour)) << "the first-page button left the first page out of view";
    shoot("pages-first-after-reopening.png");
    EXPECT_TRUE(program_.quitWithoutSaving(*client_).has_value());
}

TEST_F(PagesAndWheelOnTheDisplay, ANotchOfTheWheelScrollsThreeLines) {
    ASSERT_TRUE(launch()) << "the document did not open";
    ASSERT_TRUE(waitForSquare(pagesFirstColour)) << "the first page is not in view";
    // The first page's lower edge is in the window: it rises as far as the page scrolls.
    std::vector<Frame> pages = shownPages();
    ASSERT_GE(pages.size(), 2u);
    const int before = pages[0].y + pages[0].height;
    auto [x, y] = published_views::middle(pages[0]);
    client_->moveTo(x, y);
    client_->click(5);
    client_->sync();
    int after = before;
    xvfb::waitFor(
        [&] {
            std::vector<Frame> now = shownPages();
            if (!now.empty()) after = now[0].y + now[0].height;
            return after != before;
        },
        10);
    // Three lines of 10 points at 100 %; a notch used to go one line.
    EXPECT_GE(before - after, 25) << "a notch scrolled " << before - after << " pixels";
    EXPECT_LE(before - after, 35) << "a notch scrolled " << before - after << " pixels";
    shoot("wheel-notch.png");
    EXPECT_TRUE(program_.quitWithoutSaving(*client_).has_value());
}

} // namespace
