// Editing a text box that holds a long paragraph, in the real program on a
// private X server: a double-click shows the text in the editor at once,
// before any key, and a click and keys inside it edit that text; BackSpace
// there never takes the box away.
#include "ProgramOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"

#include "appkit/AttributedString.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ns;

namespace {

// The box's pale fill, and the selection's colour over it.
constexpr std::uint32_t longTextBoxFill = 0xFFF2B2;
constexpr std::uint32_t longTextSelection = 0xB5D5FF;

// One paragraph of prose at least `length` characters long.
std::string longParagraph(std::size_t length) {
    static const char* const sentences[] = {
        "The river ran past the old mill where the miller kept his accounts in a green ledger. ",
        "Every morning the baker brought bread to the square, and the children counted the loaves. ",
        "A letter from the harbour told of ships delayed by the long storms of the winter months. ",
        "Nobody in the village remembered who had planted the row of walnut trees along the road. ",
    };
    std::string text;
    for (std::size_t i = 0; text.size() < length; ++i) text += sentences[i % 4];
    return text;
}

// A document with one filled text box 300 points wide that grows with its
// text, holding `text`: its top on the page, the rest of it far below.
bool writeLongTextDocument(const std::filesystem::path& path, const std::string& text, std::string* error) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    Ref<ZNRPlainRectangle> box = make<ZNRPlainRectangle>();
    box->setBounds(Rect{{100, 250}, {300, 400}});
    box->setAutosizeToText(true);
    box->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(Color::colorWithCalibratedRed(1.0, 0.95, 0.7, 1).get())});
    auto* meta = metaclassCast<ZNRGraphic>(box->isa());
    box->setAttributedString(AttributedString::with(text, meta->defaultTextAttributes().get()).get());
    document->pageAtIndex(0)->addGraphic(box.get());
    return ZNRDocumentPackage::write(document.get(), path.string(), error);
}

// The text of the one text box of the document saved at `path`; nothing when it has none.
std::optional<std::string> savedBoxText(const std::filesystem::path& path) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    std::string error;
    if (!ZNRDocumentPackage::read(document.get(), path.string(), &error)) return std::nullopt;
    for (const auto& graphic : document->pageAtIndex(0)->allGraphics())
        if (auto* box = dynamicCast<ZNRShape>(graphic.get()); box && box->attributedString())
            return box->attributedString()->string();
    return std::nullopt;
}

bool darkLetterPixel(std::uint32_t p) {
    return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
}

std::string longTextShot(const char* variable, const std::filesystem::path& home, const char* name) {
    const char* given = std::getenv(variable);
    return given ? std::string(given) : (home / name).string();
}

// The program on a document whose one box holds a long paragraph, with the
// box found on the screen by its fill.
struct LongTextOnDisplay : DocumentOnDisplay {
    xvfb::ColourBox box{};
    std::string text;

    bool open(const std::string& prefix, std::size_t length) {
        text = longParagraph(length);
        if (!launch(prefix, "Long.qvdoc", [&](const std::filesystem::path& path) {
                return writeLongTextDocument(path, text, &error);
            }))
            return false;
        std::vector<xvfb::ColourBox> boxes;
        if (!waitForBoxes({longTextBoxFill}, &boxes)) return false;
        box = boxes.front();
        return box.right - box.left > 200 && box.bottom - box.top > 200;
    }
    // Counts the pixels inside the box, clear of its edges and handles, that `wanted` accepts.
    int pixelsInBox(const std::function<bool(std::uint32_t)>& wanted) {
        Picture picture = client->picture(box.left + 12, box.top + 12, box.right - box.left - 24, box.bottom - box.top - 24);
        int count = 0;
        for (std::uint32_t p : picture.pixels)
            if (wanted(p)) ++count;
        return count;
    }
    int letters() { return pixelsInBox(darkLetterPixel); }
    int selected() {
        return pixelsInBox([](std::uint32_t p) { return xvfb::near(p, longTextSelection, 6); });
    }
    void doubleClickAt(int x, int y) {
        client->moveTo(x, y);
        client->click();
        client->click();
        client->sync();
    }
};

} // namespace

TEST(LongTextEditingOnTheDisplay, ADoubleClickShowsAHundredKilobyteParagraphInTheEditorBeforeAnyKey) {
    LongTextOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(screenWidth, screenHeight, &run.error), run.error);
    ASSERT_TRUE(run.open("quivera-long-text-shows-", 100 * 1024)) << "no text box on the page";
    // The page draws the box's text: many dark pixels in it.
    int onPage = 0;
    ASSERT_TRUE(xvfb::waitFor([&] { return (onPage = run.letters()) > 2000; }, 30)) << onPage;

    // The double-click selects the word (or the space) under it in the
    // editor: once the selection shows, the editor is drawn, and the text with it.
    const int midX = (run.box.left + run.box.right) / 2, midY = (run.box.top + run.box.bottom) / 2;
    run.doubleClickAt(midX, midY);
    EXPECT_TRUE(xvfb::waitFor([&] { return run.selected() > 8; }, 30)) << "the editor shows no selection";
    int inEditor = 0;
    EXPECT_TRUE(xvfb::waitFor([&] { return (inEditor = run.letters()) > onPage * 8 / 10; }, 10))
        << "the editor shows " << inEditor << " dark pixels of the " << onPage << " the page showed";
    EXPECT_TRUE(run.client->saveScreenshot(longTextShot("QUIVERA_LONG_TEXT_EDITING_SHOT", run.home, "long-editing.png"),
                                           &run.error))
        << run.error;
    run.program.endAndRemove(run.home);
}

TEST(LongTextEditingOnTheDisplay, AClickAndKeysInsideTheEditorEditItsTextAndBackSpaceKeepsTheBox) {
    LongTextOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(screenWidth, screenHeight, &run.error), run.error);
    ASSERT_TRUE(run.open("quivera-long-text-keys-", 100 * 1024)) << "no text box on the page";
    ASSERT_TRUE(xvfb::waitFor([&] { return run.letters() > 2000; }, 30));
    const int midX = (run.box.left + run.box.right) / 2, midY = (run.box.top + run.box.bottom) / 2;
    run.doubleClickAt(midX, midY);
    ASSERT_TRUE(xvfb::waitFor([&] { return run.selected() > 8; }, 30)) << "editing did not start";

    // A click inside the editor places the insertion point there (the
    // selection goes); BackSpace takes one character and a letter goes in.
    run.clickAt(midX - 60, midY + 30);
    run.client->sync();
    EXPECT_TRUE(xvfb::waitFor([&] { return run.selected() == 0; }, 10)) << "the click did not reach the editor";
    run.client->tap("BackSpace");
    run.client->tapWith("Shift_L", "q");
    run.client->sync();
    EXPECT_TRUE(run.client->saveScreenshot(longTextShot("QUIVERA_LONG_TEXT_KEYS_SHOT", run.home, "long-keys.png"),
                                           &run.error));

    // Saved (Control stands for Command), the box is there with its text
    // one character changed.
    const auto before = std::filesystem::last_write_time(run.document / "Contents.archive");
    run.client->tapWith("Control_L", "s");
    run.client->sync();
    std::optional<std::string> saved;
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            std::error_code ignored;
            auto now = std::filesystem::last_write_time(run.document / "Contents.archive", ignored);
            return !ignored && now != before && (saved = savedBoxText(run.document)).has_value();
        },
        30))
        << "the text box is gone";
    // One character of the text became the letter typed.
    if (saved) {
        ASSERT_EQ(saved->size(), run.text.size());
        std::size_t same = 0, sameAtEnd = 0;
        while (same < saved->size() && (*saved)[same] == run.text[same]) ++same;
        while (sameAtEnd < saved->size() && (*saved)[saved->size() - 1 - sameAtEnd] == run.text[run.text.size() - 1 - sameAtEnd])
            ++sameAtEnd;
        EXPECT_EQ(same + sameAtEnd + 1, saved->size());
        EXPECT_EQ(saved->substr(same, 1), "Q");
    }
    run.program.endAndRemove(run.home);
}
