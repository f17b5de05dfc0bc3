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

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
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

// Clicks the row `format` of the pane's table of common formats (a date's
// or a number's); whether the pane shows the format then.
bool clickCommonFormat(xvfb::Client& client, const published_views::Views& views, const std::string& format) {
    std::optional<Frame> row = inspector_panes::panePart(views, "NSTableView", format);
    if (!row) return false;
    published_views::clickIn(client, *row);
    return inspector_panes::paneControl(views, format).has_value();
}

// What the program published last, for a failure to show what it found.
std::string tokenPanePublished(const published_views::Views& views) {
    std::ifstream in(views.file());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    // The common formats' first row, "%B %e, %Y", by a click on it.
    bool clickFirstCommonFormat() const { return clickCommonFormat(client, views, "%B %e, %Y"); }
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

// The text of the text box being edited on the document's page; empty while none is edited.
std::string tokenPaneEditedText(const published_views::Views& views) {
    std::optional<published_views::Control> text = views.control("", "ZNRMergeTokenTextEditView");
    return text ? text->value : std::string();
}

TEST(TokenFormatterOnTheDisplay, DocumentTokensInsertedFromThePaletteShowInThePane) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-token-insert-", "Plain.qvdoc", writePlainTextBoxes));
    xvfb::Client& client = *run.client;
    const published_views::Views& views = run.program.views();
    std::vector<xvfb::ColourBox> boxes[2];
    ASSERT_TRUE(run.waitForBoxes({tokenBoxGreen, tokenRoadBlue}, boxes))
        << "no document window with the two boxes appeared";
    auto shoot = [&](const char* variable, const std::string& name) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (run.home / name).string();
        EXPECT_TRUE(client.saveScreenshot(path, &run.error)) << run.error;
    };

    // Window > Merge Tokens (Command-2), its Document Tokens page by its button.
    const std::string palette = "Merge Tokens";
    client.tapWith("Control_L", "2");
    ASSERT_TRUE(views.waitForWindow(palette)) << "Window > Merge Tokens showed no palette";
    std::optional<Frame> documentPage = views.waitForPart(palette, "chooseMergeTokenSource:", "Document Tokens");
    ASSERT_TRUE(documentPage) << "the palette has no Document Tokens button\n" << tokenPanePublished(views);
    published_views::clickIn(client, *documentPage);
    ASSERT_TRUE(views.waitUntil([&](const auto&) {
        return views.valueOf(palette, "chooseMergeTokenSource:") == "Document Tokens" &&
               views.partNamed(palette, "QVMergeTokenMatrix", "Modification Date");
    })) << "the Document Tokens button showed no document tokens\n" << tokenPanePublished(views);
    shoot("QUIVERA_DOCUMENT_TOKENS_PAGE_SHOT", "document-tokens-page.png");

    // Each box: a double click starts editing it, the token's row and Insert
    // put the token in, a click on the page beside it ends the editing.
    struct Insertion {
        int box;
        const char* words;
        const char* token;
    };
    for (const Insertion& insertion :
         {Insertion{0, "Saved ", "Modification Date"}, Insertion{1, "Pages: ", "Document Page Count"}}) {
        SCOPED_TRACE(insertion.token);
        const xvfb::ColourBox& box = boxes[insertion.box].front();
        // A click on the page beside the box first gives the document window
        // the mouse and the keys back from the palette, so that both clicks
        // on the box count as one double click.
        run.clickAt(box.right + 120, (box.top + box.bottom) / 2);
        ASSERT_TRUE(views.waitForKeyWindow("Plain.qvdoc")) << "the click on the page did not give it the keys";
        run.clickAt((box.left + box.right) / 2, box.bottom - 10);
        client.click();
        ASSERT_TRUE(views.waitUntil([&](const auto&) { return tokenPaneEditedText(views) == insertion.words; }))
            << "the double click did not edit the box\n" << tokenPanePublished(views);
        std::optional<Frame> row = views.waitForPart(palette, "QVMergeTokenMatrix", insertion.token);
        ASSERT_TRUE(row) << "the palette lists no " << insertion.token;
        // The hand rests on the row until the program shows its tool tip (it
        // has seen the pointer there), then clicks: a click that comes with
        // the pointer's arrival may reach the palette before the move does.
        client.moveTo(published_views::middle(*row).first, published_views::middle(*row).second);
        client.sync();
        views.waitUntil([](const std::vector<published_views::Window>& windows) {
            return std::any_of(windows.begin(), windows.end(), [](const published_views::Window& w) {
                return std::any_of(w.controls.begin(), w.controls.end(),
                                   [](const published_views::Control& c) { return c.className == "ToolTipView"; });
            });
        }, 5);
        client.click();
        ASSERT_TRUE(views.waitUntil([&](const auto&) { return views.valueOf(palette, "QVMergeTokenMatrix") == insertion.token; }))
            << "the click did not choose the token\n" << tokenPanePublished(views);
        std::optional<Frame> insert = views.waitForControl(palette, "Insert");
        ASSERT_TRUE(insert) << "the palette shows no Insert button";
        published_views::clickIn(client, *insert);
        // The token shows in the text as its name in angle brackets; the
        // double click chose the word under the pointer, which it replaces.
        EXPECT_TRUE(views.waitUntil([&](const auto&) {
            const std::string text = tokenPaneEditedText(views);
            return text.starts_with(std::string(insertion.words).substr(0, 5)) &&
                   text.find("<<" + std::string(insertion.token) + ">>") != std::string::npos;
        })) << "Insert put no token into the text being edited\n" << tokenPanePublished(views);
        shoot("QUIVERA_TOKEN_INSERTED_SHOT", "token-inserted-" + std::to_string(insertion.box) + ".png");
        run.clickAt(box.right + 120, (box.top + box.bottom) / 2);
        ASSERT_TRUE(views.waitUntil([&](const auto&) { return !views.control("", "ZNRMergeTokenTextEditView"); }))
            << "the click beside the box did not end the editing";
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

    // Window > Inspector for the green box: the Token Formatter pane shows
    // the inserted token, without a formatter yet.
    const xvfb::ColourBox& green = boxes[0].front();
    run.clickAt((green.left + green.right) / 2, green.bottom - 10);
    client.tapWith("Control_L", "1");
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Token Formatter"))
        << "Window > Inspector showed no Token Formatter pane\n" << tokenPanePublished(views);
    EXPECT_TRUE(inspector_panes::paneControl(views, "Modification Date")) << "the pane does not show the inserted token\n"
                                                                          << tokenPanePublished(views);
    shoot("QUIVERA_TOKEN_INSERTED_PANE_SHOT", "token-inserted-pane.png");

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
}

// The program on `write`'s document, the box of `colour` clicked (or double
// clicked to edit it), Window > Inspector and its Token Formatter pane.
struct TokenPaneRun {
    DocumentOnDisplay run;
    std::vector<xvfb::ColourBox> box;

    const published_views::Views& views() const { return run.program.views(); }
    bool start(const char* prefix, const std::function<bool(const fs::path&)>& write, std::uint32_t colour,
               bool editing) {
        if (!run.launch(prefix, "Tokens.qvdoc", write)) return false;
        if (!run.waitForBoxes({colour}, &box)) return false;
        run.clickAt((box[0].left + box[0].right) / 2, box[0].bottom - 10);
        if (editing) {
            run.client->click();
            if (!views().waitUntil([&](const auto&) { return !tokenPaneEditedText(views()).empty(); })) return false;
        }
        run.client->tapWith("Control_L", "1");
        return inspector_panes::choosePane(*run.client, views(), "Token Formatter");
    }
    // Clicks the pane's control named `name`; whether it showed.
    bool clickPane(const std::string& name) { return inspector_panes::clickInPane(*run.client, views(), name); }
    // The format field by the format it shows, a click into it and all its text chosen.
    bool chooseFormatField(const std::string& shown) {
        if (!clickPane(shown)) return false;
        run.client->tapWith("Control_L", "a");
        return true;
    }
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
        std::optional<inspector_panes::PublishedPanel> panel = inspector_panes::publishedPanel(views());
        const Frame frame = panel ? panel->window.frame : Frame{0, 0, 1280, 800};
        bool saved = panelOnly ? run.client->saveScreenshot(path, frame.x, frame.y, frame.width, frame.height, &run.error)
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

// The item of the open menu whose title begins with `start` ("%A " for the
// weekday's component), once it shows.
std::optional<Frame> tokenPaneMenuItem(const published_views::Views& views, const std::string& start) {
    std::optional<Frame> found;
    xvfb::waitFor(
        [&] {
            for (const published_views::Window& w : views.windows())
                for (const published_views::Control& c : w.controls)
                    if (c.className == "MenuItemsView")
                        for (const published_views::Part& item : c.parts)
                            if (item.name.starts_with(start)) return (found = item.frame).has_value();
            return false;
        },
        20);
    return found;
}

TEST(TokenFormatterOnTheDisplay, TheBuilderPullDownAddsToTheFormatByMouseAndByKeyboard) {
    TokenPaneRun pane;
    XVFB_REQUIRE_SERVER_STARTED(pane.run.server.start(1280, 800, &pane.run.error), pane.run.error);
    ASSERT_TRUE(pane.start("quivera-token-builder-", writeDatedTextBox, tokenBoxGreen, false))
        << "no Token Formatter pane for the green box";
    xvfb::Client& client = *pane.run.client;
    const published_views::Views& views = pane.views();
    const std::string builder = "insertCustomFormatCode:";
    auto menuGone = [&] { return views.waitUntil([](const auto& windows) { return !published_views::menuShows(windows); }, 10); };

    // While the format is typed, a component chosen by the mouse goes in at the
    // insertion point; Return applies the whole.
    ASSERT_TRUE(pane.chooseFormatField("%Y")) << "the pane shows no format field with %Y";
    pane.typeFormat({"percent", "Y", "space"});
    ASSERT_TRUE(pane.clickPane(builder)) << "the date editor shows no builder pull-down\n" << tokenPanePublished(views);
    std::optional<Frame> weekday = tokenPaneMenuItem(views, "%A ");
    ASSERT_TRUE(weekday) << "the builder's menu shows no %A component\n" << tokenPanePublished(views);
    pane.shoot("QUIVERA_TOKEN_BUILDER_SHOT", "token-builder.png", false);
    published_views::clickIn(client, *weekday);
    EXPECT_TRUE(menuGone()) << "the menu stayed";
    EXPECT_TRUE(inspector_panes::paneControl(views, "%Y %A")) << "the component did not go in at the insertion point";
    client.tap("Return");
    EXPECT_EQ(pane.savedFormat("%Y %A"), "%Y %A") << pane.run.error;

    // From the keyboard: Tab to the pull-down, Space opens it, the arrows and
    // Return choose; the component is appended and applied at once.
    ASSERT_TRUE(pane.clickPane("%Y %A"));
    client.tap("Tab");
    client.tap("space");
    EXPECT_TRUE(views.waitUntil(published_views::menuShows, 10)) << "Space opened no menu";
    pane.shoot("QUIVERA_TOKEN_BUILDER_KEYS_SHOT", "token-builder-keys.png", false);
    // Opened from the keyboard on its heading: the third component down is "%B".
    for (int i = 0; i < 3; ++i) client.tap("Down");
    client.tap("Return");
    EXPECT_TRUE(menuGone()) << "the menu stayed";
    EXPECT_TRUE(inspector_panes::paneControl(views, "%Y %A%B")) << "the component was not appended";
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

// A point of the toolbar of the window titled `window` that no item covers, a
// little below its top; none when the items leave no room.
std::optional<std::pair<int, int>> tokenPaneToolbarGap(const published_views::Views& views, const std::string& window) {
    std::optional<published_views::Control> toolbar = views.control(window, "QVToolbarView");
    if (!toolbar) return std::nullopt;
    const int y = toolbar->frame.y + 6;
    for (int x = toolbar->frame.x + toolbar->frame.width - 4; x > toolbar->frame.x; x -= 4)
        if (std::none_of(toolbar->parts.begin(), toolbar->parts.end(), [&](const published_views::Part& item) {
                return x >= item.frame.x - 4 && x < item.frame.x + item.frame.width + 4;
            }))
            return std::make_pair(x, y);
    return std::nullopt;
}

TEST(TokenFormatterOnTheDisplay, WhileTheTextIsEditedThePaneFollowsTheTokenTheSelectionMovesOnto) {
    TokenPaneRun pane;
    XVFB_REQUIRE_SERVER_STARTED(pane.run.server.start(1280, 800, &pane.run.error), pane.run.error);
    ASSERT_TRUE(pane.start("quivera-token-editing-", writeTwoTokenBox, tokenBoxGreen, true))
        << "no Token Formatter pane for the box being edited";
    xvfb::Client& client = *pane.run.client;
    const xvfb::ColourBox& box = pane.box[0];
    pane.shoot("QUIVERA_TOKEN_EDITING_SHOT", "token-editing.png", false);

    // Back in the text (a click on the window's toolbar between its items
    // gives it the keys), Command-Down to its end, then Shift-Left selects
    // the page count.
    const published_views::Views& views = pane.views();
    auto backToTheText = [&] {
        std::optional<std::pair<int, int>> bare = tokenPaneToolbarGap(views, "Tokens.qvdoc");
        ASSERT_TRUE(bare) << "the document window shows no toolbar with room between its items";
        pane.run.clickAt(bare->first, bare->second);
        ASSERT_TRUE(views.waitForKeyWindow("Tokens.qvdoc")) << "the document window did not take the keys\n"
                                                             << tokenPanePublished(views);
        client.tapWith("Control_L", "Down");
    };
    // Each step waits for the pane to show what the last one did (the token it
    // follows, the format chosen), as a person looks before going on.
    backToTheText();
    client.tapWith("Shift_L", "Left");
    EXPECT_TRUE(views.waitForControl("", "Document Page Count")) << "the pane did not follow onto the page count";
    pane.shoot("QUIVERA_TOKEN_EDITING_COUNT_SHOT", "token-editing-count.png", false);
    // The number editor's common format "#,##0".
    EXPECT_TRUE(clickCommonFormat(client, views, "#,##0")) << "the click chose no common number format";

    // Five to the left, past the page count and " of ", and Shift-Left onto the date.
    backToTheText();
    for (int i = 0; i < 5; ++i) client.tap("Left");
    client.tapWith("Shift_L", "Left");
    EXPECT_TRUE(views.waitForControl("", "Modification Date")) << "the pane did not follow onto the date";
    pane.shoot("QUIVERA_TOKEN_EDITING_DATE_SHOT", "token-editing-date.png", false);
    EXPECT_TRUE(clickCommonFormat(client, views, "%B %e, %Y")) << "the click chose no common date format";

    // A click on the page beside the box ends the editing; the saved tokens hold what was chosen.
    pane.run.clickAt(box.right + 120, (box.top + box.bottom) / 2);
    ASSERT_TRUE(views.waitUntil([&](const auto&) { return !views.control("", "ZNRMergeTokenTextEditView"); }))
        << "the click beside the box did not end the editing";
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
