// The token formatter pane in the real program on a private X server: a text
// box holding the document's modification-date token with a date formatter is
// clicked, Window > Inspector shows the pane with the date editor, and the
// user picks a common format with the arrow keys and types a format of their
// own, chooses formats and takes the last back with Control-Z (in the list
// and in the format field) and with Edit > Undo from the menu bar, answers
// the question an undo past the save asks (Escape, then Continue), then shows
// the samples of the fixed date. The document saved after each edit holds its
// format.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/graphics/ZNRShape.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/tokens/ZNRDocumentMergeToken.h"
#include "appkit/Color.h"
#include "appkit/MutableAttributedString.h"
#include "foundation/time/DateFormatter.h"
#include "foundation/values/NumberFormatter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t tokenBoxGreen = 0x55AA55;

// A green text box saying "Saved " and the modification date as "%Y".
bool writeDatedTextBox(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> box = ns::make<ZNRRectangle>();
    box->setBounds(ns::Rect{{100, 400}, {260, 120}});
    box->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
        ns::Color::colorWithCalibratedRed(0x55 / 255.0, 0xAA / 255.0, 0x55 / 255.0, 1).get())});
    ns::Ref<ZNRMergeToken> token = ZNRDocumentMergeToken::documentMofificationDateMergeToken();
    token->setFormatter(ns::make<ns::DateFormatter>("%Y", false).get());
    ns::Ref<ns::MutableAttributedString> text = ns::MutableAttributedString::with("Saved ");
    text->appendAttributedString(ZNRMergeToken::attributedStringWithMergeToken(token.get()).get());
    box->setAttributedString(text.get());
    document->pageAtIndex(0)->addGraphic(box.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// The saved box's token's date format; empty when there is none.
std::string savedTokenFormat(const fs::path& document, std::string& error) {
    ns::Ref<ZNRDocument> saved = ns::make<ZNRDocument>();
    if (!ZNRDocumentPackage::read(saved.get(), document.string(), &error)) return {};
    ZNRLayer* layer = saved->pageAtIndex(0)->userLayers().front().get();
    ns::Ref<ns::Array> tokens = layer->numberOfGraphics() ? layer->graphicAtIndex(0)->mergeTokens() : nullptr;
    auto* token = tokens && tokens->count() ? ns::dynamicCast<ZNRMergeToken>(tokens->objectAtIndex(0)) : nullptr;
    auto* formatter = token ? ns::dynamicCast<ns::DateFormatter>(token->formatter()) : nullptr;
    return formatter ? formatter->dateFormat() : std::string();
}

// Points from the panel's top left.
struct TokenPanePoint {
    int x, y;
};
constexpr TokenPanePoint tokenFormatField{160, 152};
// Rows of the common-format table, 17.5 points apart below its header.
TokenPanePoint tokenCommonFormatRow(int row) { return {50, 224 + row * 35 / 2}; }

// The date editor of the Token Formatter pane, found by name in the views the
// program publishes: its format field by the format it shows, the table of
// common formats by its class, the samples' date by its radio button.
struct DateEditorOnDisplay {
    xvfb::Client& client;
    const published_views::Views& views;

    // Whether the format field shows `format`, within `seconds`.
    bool shows(const std::string& format, double seconds = 10) const {
        return inspector_panes::paneControl(views, format, seconds).has_value();
    }
    // The common formats' first row by a click ("%B %e, %Y").
    bool clickFirstCommonFormat() const {
        std::optional<Frame> table = inspector_panes::paneControl(views, "NSTableView");
        if (!table) return false;
        client.moveTo(table->x + 30, table->y + 6);
        client.click();
        return shows("%B %e, %Y");
    }
    // The next common format by the Down key, once the field shows `format`.
    bool down(const std::string& format) const {
        client.tap("Down");
        return shows(format);
    }
    // A format typed into the field showing `shown` (all of it replaced,
    // %, capitals and spaces as a person types them) and committed with Return.
    bool type(const std::string& shown, const std::string& format) const {
        std::optional<Frame> field = inspector_panes::paneControl(views, shown);
        if (!field) return false;
        published_views::clickIn(client, *field);
        client.tapWith("Control_L", "a");
        for (char c : format) {
            const bool shifted = c == '%' || (c >= 'A' && c <= 'Z');
            if (shifted) client.keyDown("Shift_L");
            client.tap(c == '%' ? "5" : c == ' ' ? "space" : std::string(1, shifted ? char(c - 'A' + 'a') : c));
            if (shifted) client.keyUp("Shift_L");
        }
        client.tap("Return");
        return shows(format);
    }
};

// Edit > Undo from the menu bar; the item is named after what it takes back ("Undo ...").
bool chooseUndoFromTheEditMenu(xvfb::Client& client, const published_views::Views& views) {
    std::optional<Frame> edit = views.waitForPart("", "MenuBarView", "Edit");
    if (!edit) return false;
    published_views::clickIn(client, *edit);
    std::optional<Frame> undo;
    xvfb::waitFor(
        [&] {
            for (const published_views::Window& w : views.windows())
                for (const published_views::Control& c : w.controls)
                    if (c.className == "MenuItemsView")
                        for (const published_views::Part& item : c.parts)
                            if (item.name.starts_with("Undo")) return (undo = item.frame).has_value();
            return false;
        },
        20);
    if (!undo) return false;
    // Straight down from the title into its menu, as a hand goes.
    client.moveTo(published_views::middle(*edit).first, published_views::middle(*undo).second);
    published_views::clickIn(client, *undo);
    return true;
}

TEST(TokenFormatterOnTheDisplay, ThePaneOfASelectedBoxEditsItsTokensDateFormat) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-token-formatter-", "Dated.qvdoc", writeDatedTextBox));
    xvfb::Client& client = *run.client;
    const published_views::Views& views = run.program.views();
    std::vector<xvfb::ColourBox> green[1];
    ASSERT_TRUE(run.waitForBoxes({tokenBoxGreen}, green)) << "no document window with the green text box appeared";
    // The saved token's format once it is `expected` (the save may take a while), else the last read.
    auto savedFormat = [&](const std::string& expected) {
        client.tapWith("Control_L", "s");
        std::string last;
        xvfb::waitFor([&] { return (last = savedTokenFormat(run.document, run.error)) == expected; }, 15);
        return last;
    };
    auto shoot = [&](const char* variable, const std::string& name) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (run.home / name).string();
        std::optional<inspector_panes::PublishedPanel> panel = inspector_panes::publishedPanel(views);
        ASSERT_TRUE(panel.has_value()) << "no inspector panel to take a picture of";
        const Frame& frame = panel->window.frame;
        EXPECT_TRUE(client.saveScreenshot(path, frame.x, frame.y, frame.width, frame.height, &run.error)) << run.error;
    };

    // The box by a click, then Window > Inspector (Command-1) and the pane's button.
    const xvfb::ColourBox& box = green[0].front();
    run.clickAt((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    client.tapWith("Control_L", "1");
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Token Formatter"))
        << "Window > Inspector showed no Token Formatter pane";
    const DateEditorOnDisplay editor{client, views};
    ASSERT_TRUE(editor.shows("%Y")) << "the pane does not show the box's date format";

    // The first common format by a click, then two rows down with the arrow key.
    ASSERT_TRUE(editor.clickFirstCommonFormat()) << "a click on the first common format did not choose it";
    EXPECT_TRUE(editor.down("%b %e, %Y"));
    EXPECT_TRUE(editor.down("%A, %B %e, %Y"));
    shoot("QUIVERA_TOKEN_PANE_SHOT", "token-pane.png");
    EXPECT_EQ(savedFormat("%A, %B %e, %Y"), "%A, %B %e, %Y") << run.error;

    // A format typed into the field and committed with Return.
    EXPECT_TRUE(editor.type("%A, %B %e, %Y", "%j %Y")) << "the typed format did not show";
    shoot("QUIVERA_TOKEN_TYPED_SHOT", "token-typed.png");
    EXPECT_EQ(savedFormat("%j %Y"), "%j %Y") << run.error;

    // Two formats chosen, then Control-Z: the first of them is saved. (Undo
    // just after a save would ask first, so the undo comes before the save.)
    ASSERT_TRUE(editor.clickFirstCommonFormat());
    EXPECT_TRUE(editor.down("%b %e, %Y"));
    client.tapWith("Control_L", "z");
    EXPECT_TRUE(editor.shows("%B %e, %Y")) << "Control-Z did not undo the chosen format";
    EXPECT_EQ(savedFormat("%B %e, %Y"), "%B %e, %Y") << "Control-Z did not undo the chosen format";

    // The same by Edit > Undo from the menu bar.
    ASSERT_TRUE(editor.clickFirstCommonFormat());
    for (const char* format : {"%b %e, %Y", "%A, %B %e, %Y", "%a, %b %e, %Y", "%e %B %Y"})
        EXPECT_TRUE(editor.down(format)) << "Down did not choose " << format;
    ASSERT_TRUE(chooseUndoFromTheEditMenu(client, views)) << "the Edit menu showed no Undo item";
    EXPECT_TRUE(editor.shows("%a, %b %e, %Y")) << "Edit > Undo did not undo the chosen format";
    EXPECT_EQ(savedFormat("%a, %b %e, %Y"), "%a, %b %e, %Y") << "Edit > Undo did not undo the chosen format";

    // Two formats typed, then Control-Z with the format field still taking the keys.
    EXPECT_TRUE(editor.type("%a, %b %e, %Y", "%j"));
    EXPECT_TRUE(editor.type("%j", "%Y"));
    client.tapWith("Control_L", "z");
    EXPECT_TRUE(editor.shows("%j")) << "Control-Z in the format field did not undo the typed format";
    EXPECT_EQ(savedFormat("%j"), "%j") << "Control-Z in the format field did not undo the typed format";

    // Just after a save, Control-Z first asks on the document window: Escape
    // keeps the saved format, Continue takes the step back.
    const std::string continueWithUndo = "Continue with undo";
    auto asks = [&](const std::vector<published_views::Window>& windows) {
        for (const published_views::Window& w : windows)
            for (const published_views::Control& c : w.controls)
                if (c.isNamed(continueWithUndo)) return true;
        return false;
    };
    client.tapWith("Control_L", "z");
    ASSERT_TRUE(views.waitUntil(asks, 10)) << "undo past the save asked nothing";
    client.tap("Escape");
    EXPECT_TRUE(views.waitUntil([&](const auto& windows) { return !asks(windows); }, 10)) << "Escape left the question up";
    EXPECT_TRUE(editor.shows("%j")) << "Escape took the step back";
    client.tapWith("Control_L", "z");
    std::optional<Frame> answer = views.waitForControl("", continueWithUndo, 10);
    ASSERT_TRUE(answer.has_value()) << "undo past the save asked nothing";
    published_views::clickIn(client, *answer);
    EXPECT_TRUE(views.waitUntil([&](const auto& windows) { return !asks(windows); }, 10))
        << "Continue left the question up";
    EXPECT_TRUE(editor.shows("%a, %b %e, %Y")) << "Continue did not undo past the save";
    EXPECT_EQ(savedFormat("%a, %b %e, %Y"), "%a, %b %e, %Y") << "Continue did not undo past the save";

    // The fixed sample date: every sample shows 2 January 2001, 01:23:45.
    std::optional<Frame> fixed = inspector_panes::panePart(views, "NSMatrix", "Fixed date");
    ASSERT_TRUE(fixed.has_value()) << "the pane has no Fixed date button";
    published_views::clickIn(client, *fixed);
    EXPECT_TRUE(inspector_panes::paneControl(views, "Fixed date").has_value()) << "the click did not choose Fixed date";
    EXPECT_TRUE(inspector_panes::paneControl(views, "Tue, Jan 2, 2001").has_value())
        << "the sample does not show the fixed date";
    shoot("QUIVERA_TOKEN_FIXED_SHOT", "token-fixed.png");

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
}

// Waits until `area` of the screen stops changing (two looks a third of a
// second apart agree), for at most `seconds`: a loaded machine may take a
// while to act on a click or a key and draw the result.
void tokenRoadQuiet(xvfb::Client& client, const Frame& area, double seconds = 8) {
    auto look = [&] { return client.picture(area.x, area.y, area.width, area.height).pixels; };
    std::vector<std::uint32_t> last = look();
    xvfb::waitFor(
        [&] {
            xvfb::waitFor([] { return false; }, 0.33);
            std::vector<std::uint32_t> now = look();
            const bool same = now == last;
            last = std::move(now);
            return same;
        },
        seconds);
}

// Two text boxes without tokens: green "Saved " and blue "Pages: ".
constexpr std::uint32_t tokenRoadBlue = 0x5555CC;
bool writePlainTextBoxes(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    const std::pair<float, std::uint32_t> boxes[] = {{400, tokenBoxGreen}, {200, tokenRoadBlue}};
    for (const auto& [y, colour] : boxes) {
        ns::Ref<ZNRRectangle> box = ns::make<ZNRRectangle>();
        box->setBounds(ns::Rect{{100, y}, {260, 100}});
        box->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
            ns::Color::colorWithCalibratedRed((colour >> 16) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                                              (colour & 0xFF) / 255.0, 1)
                .get())});
        box->setAttributedString(ns::MutableAttributedString::with(colour == tokenBoxGreen ? "Saved " : "Pages: ").get());
        document->pageAtIndex(0)->addGraphic(box.get());
    }
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// The saved token of the box whose text begins with `words`; nil when there is none.
ns::Ref<ZNRMergeToken> savedTokenOfBox(const fs::path& document, const std::string& words, std::string& error) {
    ns::Ref<ZNRDocument> saved = ns::make<ZNRDocument>();
    if (!ZNRDocumentPackage::read(saved.get(), document.string(), &error)) return nullptr;
    ZNRLayer* layer = saved->pageAtIndex(0)->userLayers().front().get();
    for (std::size_t i = 0; i < layer->numberOfGraphics(); ++i) {
        auto* box = ns::dynamicCast<ZNRShape>(layer->graphicAtIndex(i));
        if (!box || !box->attributedString() || !box->attributedString()->string().starts_with(words)) continue;
        ns::Ref<ns::Array> tokens = box->mergeTokens();
        if (tokens && tokens->count()) return ns::Ref<ZNRMergeToken>(ns::dynamicCast<ZNRMergeToken>(tokens->objectAtIndex(0)));
    }
    return nullptr;
}

// Window > Merge Tokens: 260 x 400 points of content under its title bar, the
// source buttons along its top, the browser's 17-point rows, Insert at the foot.
struct TokenRoadPalette {
    Frame frame;
    int contentTop() const { return frame.y + frame.height - 400; }
    int rowY(int row) const { return contentTop() + 81 + 17 * row + 8; }
};

TEST(TokenFormatterOnTheDisplay, DocumentTokensInsertedFromThePaletteShowInThePane) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-token-insert-", "Plain.qvdoc", writePlainTextBoxes));
    xvfb::Client& client = *run.client;
    std::vector<xvfb::ColourBox> boxes[2];
    ASSERT_TRUE(run.waitForBoxes({tokenBoxGreen, tokenRoadBlue}, boxes))
        << "no document window with the two boxes appeared";
    auto shoot = [&](const char* variable, const std::string& name) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (run.home / name).string();
        EXPECT_TRUE(client.saveScreenshot(path, &run.error)) << run.error;
    };

    // Window > Merge Tokens (Command-2), its first page: Document Tokens.
    client.tapWith("Control_L", "2");
    std::optional<TokenRoadPalette> palette;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            for (const Frame& f : client.viewableWindows())
                if (f.width >= 250 && f.width < 300 && f.height >= 400) palette = TokenRoadPalette{f};
            return palette.has_value();
        },
        20))
        << "Window > Merge Tokens showed no palette";
    run.settle();
    run.clickAt(palette->frame.x + 26, palette->contentTop() + 26);
    run.settle();
    shoot("QUIVERA_DOCUMENT_TOKENS_PAGE_SHOT", "document-tokens-page.png");

    // Each box: a double click starts editing it, the token's row and Insert
    // put the token in, a click on the page beside it ends the editing.
    struct Insertion {
        int box, row;
    };
    // Rows by name: "Date" (the print date) first, Document Page Count
    // seventh, Modification Date tenth.
    for (const Insertion& insertion : {Insertion{0, 9}, Insertion{1, 6}}) {
        const xvfb::ColourBox& box = boxes[insertion.box].front();
        run.clickAt((box.left + box.right) / 2, box.bottom - 10);
        client.click();
        run.settle();
        run.clickAt(palette->frame.x + 80, palette->rowY(insertion.row));
        run.settle();
        run.clickAt(palette->frame.x + 212, palette->contentTop() + 380);
        run.settle();
        shoot("QUIVERA_TOKEN_INSERTED_SHOT", "token-inserted-" + std::to_string(insertion.box) + ".png");
        run.clickAt(box.right + 120, (box.top + box.bottom) / 2);
        run.settle();
    }
    client.tapWith("Control_L", "s");
    auto savedKey = [&](const char* words, const char* key) {
        xvfb::waitFor(
            [&] {
                ns::Ref<ZNRMergeToken> token = savedTokenOfBox(run.document, words, run.error);
                return token && token->keyPath() == key;
            },
            15);
        ns::Ref<ZNRMergeToken> token = savedTokenOfBox(run.document, words, run.error);
        return token ? token->keyPath() : std::string("no token");
    };
    EXPECT_EQ(savedKey("Saved", "documentModificationDate"), "documentModificationDate");
    EXPECT_EQ(savedKey("Pages", "documentPageCount"), "documentPageCount");

    // Window > Inspector for the green box: the Token Formatter pane.
    const xvfb::ColourBox& green = boxes[0].front();
    run.clickAt((green.left + green.right) / 2, green.bottom - 10);
    run.settle();
    client.tapWith("Control_L", "1");
    auto inspector = [&]() -> std::optional<Frame> {
        for (const Frame& f : client.viewableWindows())
            if (f.width >= 200 && f.width < 500 && f.height >= 200 &&
                (f.x != palette->frame.x || f.y != palette->frame.y))
                return f;
        return std::nullopt;
    };
    ASSERT_TRUE(xvfb::waitFor([&] { return (run.panel = inspector()).has_value(); }, 20))
        << "Window > Inspector showed no panel";
    run.settle();
    ASSERT_TRUE(inspector_panes::choosePaneNamed(client, *run.panel, "Token Formatter"))
        << "no Token Formatter pane among the panel's buttons";
    run.settle();

    // The pane shows the inserted token, without a formatter yet.
    tokenRoadQuiet(client, *run.panel);
    shoot("QUIVERA_TOKEN_INSERTED_PANE_SHOT", "token-inserted-pane.png");

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
}

// The program on `write`'s document, the box of `colour` clicked (or double
// clicked to edit it), Window > Inspector and its Token Formatter pane.
struct TokenPaneRun {
    DocumentOnDisplay run;
    std::vector<xvfb::ColourBox> box;

    bool start(const char* prefix, const std::function<bool(const fs::path&)>& write, std::uint32_t colour,
               bool editing) {
        if (!run.launch(prefix, "Tokens.qvdoc", write)) return false;
        if (!run.waitForBoxes({colour}, &box)) return false;
        run.clickAt((box[0].left + box[0].right) / 2, box[0].bottom - 10);
        if (editing) run.client->click();
        run.settle();
        run.client->tapWith("Control_L", "1");
        if (!xvfb::waitFor([&] { return run.look() && run.panel.has_value(); }, 20)) return false;
        run.settle();
        if (!inspector_panes::choosePaneNamed(*run.client, *run.panel, "Token Formatter")) return false;
        run.settle();
        return run.look();
    }
    void clickPane(TokenPanePoint p) { run.clickAt(run.panel->x + p.x, run.panel->y + p.y); }
    void typeFormat(std::initializer_list<const char*> keys) {
        for (const char* key : keys) {
            const std::string k = key;
            const bool shifted = k == "percent" || (k.size() == 1 && k[0] >= 'A' && k[0] <= 'Z');
            if (shifted) run.client->keyDown("Shift_L");
            run.client->tap(k == "percent" ? "5" : shifted ? std::string(1, char(k[0] - 'A' + 'a')) : k);
            if (shifted) run.client->keyUp("Shift_L");
        }
    }
    void shoot(const char* variable, const std::string& name, bool panelOnly = true) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (run.home / name).string();
        bool saved = panelOnly ? run.client->saveScreenshot(path, run.panel->x, run.panel->y, run.panel->width,
                                                            run.panel->height, &run.error)
                               : run.client->saveScreenshot(path, &run.error);
        EXPECT_TRUE(saved) << run.error;
    }
    // The saved date format once it is `expected` (the save may take a while), else the last read.
    std::string savedFormat(const std::string& expected) {
        run.client->tapWith("Control_L", "s");
        std::string last;
        xvfb::waitFor([&] { return (last = savedTokenFormat(run.document, run.error)) == expected; }, 15);
        return last;
    }
};

constexpr TokenPanePoint tokenFormatBuilder{160, 180};

TEST(TokenFormatterOnTheDisplay, TheBuilderPullDownAddsToTheFormatByMouseAndByKeyboard) {
    TokenPaneRun pane;
    XVFB_REQUIRE_SERVER_STARTED(pane.run.server.start(1280, 800, &pane.run.error), pane.run.error);
    ASSERT_TRUE(pane.start("quivera-token-builder-", writeDatedTextBox, tokenBoxGreen, false))
        << "no Token Formatter pane for the green box";
    xvfb::Client& client = *pane.run.client;

    // While the format is typed, a component chosen by the mouse goes in at the
    // insertion point; Return applies the whole.
    pane.clickPane(tokenFormatField);
    client.tapWith("Control_L", "a");
    pane.typeFormat({"percent", "Y", "space"});
    const std::size_t before = client.viewableWindows().size();
    pane.clickPane(tokenFormatBuilder);
    EXPECT_TRUE(xvfb::waitFor([&] { return client.viewableWindows().size() > before; }, 10)) << "no menu opened";
    pane.run.settle();
    pane.shoot("QUIVERA_TOKEN_BUILDER_SHOT", "token-builder.png", false);
    // The menu opens below the pull-down, its heading first, 20-point rows: "%A" is the second row.
    pane.clickPane({tokenFormatBuilder.x - 52, tokenFormatBuilder.y + 13 + 4 + 20 + 10});
    EXPECT_TRUE(xvfb::waitFor([&] { return client.viewableWindows().size() <= before; }, 10)) << "the menu stayed";
    tokenRoadQuiet(client, *pane.run.panel);
    client.tap("Return");
    tokenRoadQuiet(client, *pane.run.panel);
    EXPECT_EQ(pane.savedFormat("%Y %A"), "%Y %A") << pane.run.error;

    // From the keyboard: Tab to the pull-down, Space opens it, the arrows and
    // Return choose; the component is appended and applied at once.
    pane.clickPane(tokenFormatField);
    client.tap("Tab");
    pane.run.settle();
    client.tap("space");
    EXPECT_TRUE(xvfb::waitFor([&] { return client.viewableWindows().size() > before; }, 10)) << "Space opened no menu";
    pane.run.settle();
    pane.shoot("QUIVERA_TOKEN_BUILDER_KEYS_SHOT", "token-builder-keys.png", false);
    // Opened from the keyboard on its heading: the third component down is "%B".
    for (int i = 0; i < 3; ++i) client.tap("Down");
    client.tap("Return");
    EXPECT_TRUE(xvfb::waitFor([&] { return client.viewableWindows().size() <= before; }, 10)) << "the menu stayed";
    tokenRoadQuiet(client, *pane.run.panel);
    EXPECT_EQ(pane.savedFormat("%Y %A%B"), "%Y %A%B") << pane.run.error;
    pane.shoot("QUIVERA_TOKEN_BUILT_SHOT", "token-built.png");

    EXPECT_TRUE(pane.run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
}

// A green box saying "On ", the modification date as "%Y", " of " and the page count as a number.
bool writeTwoTokenBox(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> box = ns::make<ZNRRectangle>();
    box->setBounds(ns::Rect{{100, 400}, {260, 120}});
    box->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
        ns::Color::colorWithCalibratedRed(0x55 / 255.0, 0xAA / 255.0, 0x55 / 255.0, 1).get())});
    ns::Ref<ZNRMergeToken> date = ZNRDocumentMergeToken::documentMofificationDateMergeToken();
    date->setFormatter(ns::make<ns::DateFormatter>("%Y", false).get());
    ns::Ref<ZNRMergeToken> count = ZNRDocumentMergeToken::documentPageCountMergeToken();
    count->setFormatter(ns::make<ns::NumberFormatter>().get());
    ns::Ref<ns::MutableAttributedString> text = ns::MutableAttributedString::with("On ");
    text->appendAttributedString(ZNRMergeToken::attributedStringWithMergeToken(date.get()).get());
    text->appendAttributedString(ns::MutableAttributedString::with(" of ").get());
    text->appendAttributedString(ZNRMergeToken::attributedStringWithMergeToken(count.get()).get());
    box->setAttributedString(text.get());
    document->pageAtIndex(0)->addGraphic(box.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

TEST(TokenFormatterOnTheDisplay, WhileTheTextIsEditedThePaneFollowsTheTokenTheSelectionMovesOnto) {
    TokenPaneRun pane;
    XVFB_REQUIRE_SERVER_STARTED(pane.run.server.start(1280, 800, &pane.run.error), pane.run.error);
    ASSERT_TRUE(pane.start("quivera-token-editing-", writeTwoTokenBox, tokenBoxGreen, true))
        << "no Token Formatter pane for the box being edited";
    xvfb::Client& client = *pane.run.client;
    const xvfb::ColourBox& box = pane.box[0];
    pane.shoot("QUIVERA_TOKEN_EDITING_SHOT", "token-editing.png", false);

    // Back in the text (a click on the window's title bar gives it the keys),
    // Command-Down to its end, then Shift-Left selects the page count.
    auto backToTheText = [&] {
        pane.run.clickAt(pane.run.window->x + pane.run.window->width / 2, pane.run.window->y + 8);
        pane.run.settle();
        client.tapWith("Control_L", "Down");
        pane.run.settle();
    };
    // Each step waits for the pane to show what the last one did (the token it
    // follows, the format chosen), as a person looks before going on.
    const published_views::Views& views = pane.run.program.views();
    backToTheText();
    client.tapWith("Shift_L", "Left");
    EXPECT_TRUE(views.waitForControl("", "Document Page Count")) << "the pane did not follow onto the page count";
    pane.shoot("QUIVERA_TOKEN_EDITING_COUNT_SHOT", "token-editing-count.png", false);
    // The number editor's second common format: "#,##0".
    pane.clickPane({50, 164 + 35 / 2});
    EXPECT_TRUE(views.waitForControl("", "#,##0")) << "the click chose no common number format";

    // Five to the left, past the page count and " of ", and Shift-Left onto the date.
    backToTheText();
    for (int i = 0; i < 5; ++i) client.tap("Left");
    client.tapWith("Shift_L", "Left");
    EXPECT_TRUE(views.waitForControl("", "Modification Date")) << "the pane did not follow onto the date";
    pane.shoot("QUIVERA_TOKEN_EDITING_DATE_SHOT", "token-editing-date.png", false);
    pane.clickPane(tokenCommonFormatRow(0));
    EXPECT_TRUE(views.waitForControl("", "%B %e, %Y")) << "the click chose no common date format";

    // A click on the page beside the box ends the editing; the saved tokens hold what was chosen.
    pane.run.clickAt(box.right + 120, (box.top + box.bottom) / 2);
    pane.run.settle();
    EXPECT_EQ(pane.savedFormat("%B %e, %Y"), "%B %e, %Y") << pane.run.error;
    ns::Ref<ZNRDocument> saved = ns::make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::read(saved.get(), pane.run.document.string(), &pane.run.error)) << pane.run.error;
    ns::Ref<ns::Array> tokens = saved->pageAtIndex(0)->userLayers().front()->graphicAtIndex(0)->mergeTokens();
    ASSERT_EQ(tokens->count(), 2u);
    std::string countFormat = "none";
    for (std::size_t i = 0; i < tokens->count(); ++i)
        if (auto* token = ns::dynamicCast<ZNRMergeToken>(tokens->objectAtIndex(i)))
            if (auto* number = ns::dynamicCast<ns::NumberFormatter>(token->formatter())) countFormat = number->positiveFormat();
    EXPECT_EQ(countFormat, "#,##0") << "the pane did not follow the selection onto the page count";

    EXPECT_TRUE(pane.run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
}

} // namespace
