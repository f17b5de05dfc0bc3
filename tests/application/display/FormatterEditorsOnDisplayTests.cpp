// The number formatter editor and the further formatter editors in the real
// program on a private X server. Text boxes hold the page-count token (a
// number) and the document-name token (text); the user
// selects each box, shows the token formatter pane from Window > Inspector,
// chooses formatter classes in the pane's pop-up from the keyboard (Space,
// arrows, Return) and edits each editor by mouse, Tab, Space and Return. The
// document saved after each edit holds what was edited and prints the token's
// value as its formatter now makes it.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "tools/xvfb_display.h"

#include "QVKFoundation/formatters/KLTArrayFormatter.h"
#include "QVKFoundation/formatters/KLTAttributedStringFormatter.h"
#include "QVKFoundation/formatters/KLTEnumerationFormatter.h"
#include "QVKFoundation/formatters/KLTKeyValueFormatter.h"
#include "QVKFoundation/formatters/KLTMemorySizeFormatter.h"
#include "QVKFoundation/formatters/KLTNumberToWordsFormatter.h"
#include "QVKFoundation/formatters/KLTRomanNumeralFormatter.h"
#include "QVKFoundation/formatters/KLTStringCaseFormatter.h"
#include "QVKFoundation/formatters/KLTTimeIntervalFormatter.h"
#include "QVKFoundation/formatters/KLTURLFormatter.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/graphics/ZNRShape.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/printing/ZNRDocumentPrinting.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/tokens/ZNRDocumentMergeToken.h"
#include "QuiveraEngine/tokens/ZNRReportGroupMergeToken.h"
#include "appkit/Color.h"
#include "appkit/MutableAttributedString.h"
#include "foundation/values/NumberFormatter.h"

#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The boxes' colours, top to bottom.
constexpr std::uint32_t formatterRoadNumberBox = 0x55AA55, formatterRoadTextBox = 0x5555CC;

ns::Ref<ZNRRectangle> formatterRoadBox(float y, std::uint32_t colour, const char* words, ZNRMergeToken* token) {
    ns::Ref<ZNRRectangle> box = ns::make<ZNRRectangle>();
    box->setBounds(ns::Rect{{100, y}, {260, 90}});
    box->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
        ns::Color::colorWithCalibratedRed((colour >> 16) / 255.0, ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0, 1)
            .get())});
    ns::Ref<ns::MutableAttributedString> text = ns::MutableAttributedString::with(words);
    text->appendAttributedString(ZNRMergeToken::attributedStringWithMergeToken(token).get());
    box->setAttributedString(text.get());
    return box;
}

bool writeFormatterRoadDocument(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ZNRPage* page = document->pageAtIndex(0);
    page->addGraphic(formatterRoadBox(100, formatterRoadNumberBox, "Pages: ",
                                      ZNRDocumentMergeToken::documentPageCountMergeToken().get()).get());
    page->addGraphic(formatterRoadBox(250, formatterRoadTextBox, "Name: ",
                                      ZNRDocumentMergeToken::documentNameMergeToken().get()).get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// The saved token formatter of the box holding `words`; nil when there is none.
ns::Ref<ns::Formatter> formatterRoadSaved(const fs::path& document, const std::string& words, std::string& error) {
    ns::Ref<ZNRDocument> saved = ns::make<ZNRDocument>();
    if (!ZNRDocumentPackage::read(saved.get(), document.string(), &error)) return nullptr;
    ZNRLayer* layer = saved->pageAtIndex(0)->userLayers().front().get();
    for (std::size_t i = 0; i < layer->numberOfGraphics(); ++i) {
        auto* graphic = ns::dynamicCast<ZNRShape>(layer->graphicAtIndex(i));
        if (!graphic || !graphic->attributedString() || !graphic->attributedString()->string().starts_with(words)) continue;
        ns::Ref<ns::Array> tokens = graphic->mergeTokens();
        auto* token = tokens && tokens->count() ? ns::dynamicCast<ZNRMergeToken>(tokens->objectAtIndex(0)) : nullptr;
        return token ? ns::Ref<ns::Formatter>(token->formatter()) : nullptr;
    }
    return nullptr;
}

// The printed line of the saved document that begins with `words`: the
// box's own words and its token's value as the print shows it; empty when
// the document does not print or no line begins so.
std::string formatterRoadPrinted(const fs::path& document, const std::string& words, std::string& error) {
    ns::Ref<ZNRDocument> saved = ns::make<ZNRDocument>();
    if (!ZNRDocumentPackage::read(saved.get(), document.string(), &error)) return {};
    const fs::path pdf = document.parent_path() / "Printed.pdf";
    if (ZNRPrintDocumentToPDFFile(saved.get(), pdf.string(), &error) != ZNRMergePrinter::Result::printed) return {};
    for (const std::string& line : testsupport::pdfPageLines(pdf.string(), 1))
        if (line.starts_with(words)) return line;
    return {};
}

void formatterRoadControl(xvfb::Client& client, const char* key) {
    client.tapWith("Control_L", key);
}

// Types plain text; the shifted characters it needs are spelt out.
void formatterRoadType(xvfb::Client& client, const std::string& text) {
    for (char c : text) {
        struct Shifted {
            char c;
            const char* key;
        } shifted[] = {{'%', "5"}, {'(', "9"}, {')', "0"}, {'#', "3"}, {'M', "m"}, {'H', "h"}};
        const char* key = nullptr;
        for (const Shifted& s : shifted)
            if (s.c == c) key = s.key;
        if (key) {
            client.tapWith("Shift_L", key);
            continue;
        }
        const std::string plain(1, c);
        client.tap(c == ' ' ? "space" : c == ',' ? "comma" : c == '/' ? "slash" : c == '.' ? "period" : plain);
    }
}

// What the program published last, for a failure to show what it found.
std::string formatterRoadPublished(const published_views::Views& views) {
    std::ifstream in(views.file());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lit item of the open menu; empty while no menu shows.
std::string formatterRoadLitItem(const published_views::Views& views) {
    for (const published_views::Window& w : views.windows())
        for (const published_views::Control& c : w.controls)
            if (c.className == "MenuItemsView") return c.value;
    return {};
}

// In the open menu, Down until its lit item is `item` (Up from where Down
// ends, for an item above the one lit first), then Return, as a person reads
// the menu while stepping through it; whether the item was chosen and the menu went.
bool formatterRoadChooseByKeys(xvfb::Client& client, const published_views::Views& views, const std::string& item) {
    if (!views.waitUntil(published_views::menuShows, 10)) return false;
    for (const char* key : {"Down", "Up"})
        for (int step = 0; step < 30 && formatterRoadLitItem(views) != item; ++step) {
            const std::string before = formatterRoadLitItem(views);
            client.tap(key);
            if (!views.waitUntil([&](const auto&) { return formatterRoadLitItem(views) != before; }, 2)) break;
        }
    if (formatterRoadLitItem(views) != item) return false;
    client.tap("Return");
    return views.waitUntil([](const auto& windows) { return !published_views::menuShows(windows); }, 10);
}

// The Token Formatter pane in the inspector panel, found by name in the
// views the program publishes: its controls by their actions and titles.
struct FormatterRoadPane {
    xvfb::Client& client;
    const published_views::Views& views;

    std::string title() const {
        std::optional<inspector_panes::PublishedPanel> panel = inspector_panes::publishedPanel(views);
        return panel ? panel->window.title : std::string();
    }
    std::string valueOf(const std::string& name) const { return views.valueOf(title(), name); }
    bool shows(const std::string& name, const std::string& value) const {
        return views.waitUntil([&](const auto&) { return valueOf(name) == value; }, 10);
    }
    // Whether the panel has the keyboard, within `seconds`.
    bool isKey(double seconds = 10) const {
        return views.waitUntil([&](const auto&) {
            std::optional<inspector_panes::PublishedPanel> panel = inspector_panes::publishedPanel(views);
            return panel && panel->window.key;
        }, seconds);
    }
    bool click(const std::string& name) const { return inspector_panes::clickInPane(client, views, name); }
    // The formatter class `name` chosen in the pane's pop-up. From the
    // keyboard (a click gives it the focus and opens it, Escape closes it,
    // Space opens it again), or with the menu the click opened when the panel
    // was not key, whose arrows the open menu takes; the arrows skip the
    // items the token's value cannot take.
    bool chooseFormatter(const std::string& name, bool fromTheKeyboard = true) const {
        if (!click("selectFormatter:")) return false;
        if (fromTheKeyboard) {
            if (!views.waitUntil(published_views::menuShows, 10)) return false;
            client.tap("Escape");
            if (!views.waitUntil([](const auto& windows) { return !published_views::menuShows(windows); }, 10) ||
                !isKey())
                return false;
            client.tap("space");
        }
        return formatterRoadChooseByKeys(client, views, name) && shows("selectFormatter:", name);
    }
    // A field of the editor (by its action): clicked, its text replaced,
    // committed with `commit`; whether it shows the text then.
    // A click into the panel while it is not key (after a menu or a click on
    // the page) may only make it key: once it is, a second click puts the caret in.
    bool retype(const std::string& action, const std::string& text, const char* commit = "Return") const {
        if (!click(action) || !isKey() || !click(action)) return false;
        client.tapWith("Control_L", "a");
        formatterRoadType(client, text);
        client.tap(commit);
        return shows(action, text);
    }
    // The item `item` of the pop-up named `popUp` by the mouse.
    bool chooseByMouse(const std::string& popUp, const std::string& item) const {
        if (!click(popUp)) return false;
        std::optional<Frame> row = published_views::waitForMenuItem(views, item);
        if (!row) return false;
        published_views::clickIn(client, *row);
        return views.waitUntil([](const auto& windows) { return !published_views::menuShows(windows); }, 10);
    }
};

TEST(FormatterEditorsOnTheDisplay, EveryFormatterClassIsChosenAndEditedInItsEditor) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-formatter-editors-", "Tokens.qvdoc", writeFormatterRoadDocument));
    xvfb::Client& client = *run.client;
    const published_views::Views& views = run.program.views();
    const FormatterRoadPane pane{client, views};
    std::vector<xvfb::ColourBox> boxes[2];
    ASSERT_TRUE(run.waitForBoxes({formatterRoadNumberBox, formatterRoadTextBox}, boxes))
        << "no document window with the two boxes appeared";
    // A box by a click; the pane shows its token once the panel is up.
    auto selectBox = [&](int index, const std::string& token) {
        const xvfb::ColourBox& box = boxes[index].front();
        run.clickAt((box.left + box.right) / 2, box.bottom - 6);
        if (!inspector_panes::publishedPanel(views)) return true;
        return inspector_panes::paneControl(views, token).has_value();
    };
    // The saved formatter of a box once `holds` says it is the expected one (the save may take a while).
    auto savedHolds = [&](const char* words, const std::function<bool(ns::Formatter*)>& holds) {
        formatterRoadControl(client, "s");
        return xvfb::waitFor(
            [&] {
                ns::Ref<ns::Formatter> saved = formatterRoadSaved(run.document, words, run.error);
                return saved && holds(saved.get());
            },
            15);
    };
    // What the saved document prints for a box.
    auto printed = [&](const char* words) { return formatterRoadPrinted(run.document, words, run.error); };
    auto shoot = [&](const char* variable, const std::string& name) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (run.home / name).string();
        const Frame panel = inspector_panes::publishedPanel(views)->window.frame;
        EXPECT_TRUE(client.saveScreenshot(path, panel.x, panel.y, panel.width, panel.height, &run.error)) << run.error;
    };

    // The number box, then Window > Inspector (Command-1) and the pane's button.
    ASSERT_TRUE(selectBox(0, "Document Page Count"));
    formatterRoadControl(client, "1");
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Token Formatter"))
        << "Window > Inspector showed no Token Formatter pane\n" << formatterRoadPublished(views);

    // "Number", then a common format, a negative format typed and Tab, red negatives.
    ASSERT_TRUE(pane.chooseFormatter("Number")) << formatterRoadPublished(views);
    EXPECT_TRUE(savedHolds("Pages", [](ns::Formatter* f) { return ns::isa<ns::NumberFormatter>(f); })) << run.error;
    EXPECT_EQ(printed("Pages"), "Pages: 1");
    std::optional<Frame> common = inspector_panes::panePart(views, "NSTableView", "#,##0");
    ASSERT_TRUE(common) << "the number editor lists no #,##0\n" << formatterRoadPublished(views);
    published_views::clickIn(client, *common);
    EXPECT_TRUE(pane.shows("setPositiveFormat:", "#,##0")) << "the click chose no common format";
    EXPECT_TRUE(savedHolds("Pages", [](ns::Formatter* f) {
        auto* number = ns::dynamicCast<ns::NumberFormatter>(f);
        return number && number->positiveFormat() == "#,##0";
    })) << run.error;
    EXPECT_EQ(printed("Pages"), "Pages: 1");
    EXPECT_TRUE(pane.retype("setNegativeFormat:", "(#,##0)", "Tab")) << "the negative format did not take the typing";
    ASSERT_TRUE(pane.click("Negatives in red"));
    EXPECT_TRUE(pane.shows("Negatives in red", "1")) << "the click did not check Negatives in red";
    shoot("QUIVERA_NUMBER_EDITOR_SHOT", "number-editor.png");
    EXPECT_TRUE(savedHolds("Pages", [](ns::Formatter* f) {
        auto* number = ns::dynamicCast<ns::NumberFormatter>(f);
        return number && number->negativeFormat() == "(#,##0)";
    })) << run.error;
    EXPECT_EQ(printed("Pages"), "Pages: 1");

    // Number in words: style "Currency" from the keyboard (a click gives the
    // style pop-up the focus and opens it, Escape closes it, Space opens it
    // again), the sample shows it.
    ASSERT_TRUE(pane.chooseFormatter("Number in Words")) << formatterRoadPublished(views);
    ASSERT_TRUE(pane.click("setWordFormatStyle:"));
    ASSERT_TRUE(views.waitUntil(published_views::menuShows, 10)) << "the click opened no style menu";
    client.tap("Escape");
    ASSERT_TRUE(views.waitUntil([](const auto& windows) { return !published_views::menuShows(windows); }, 10));
    client.tap("space");
    EXPECT_TRUE(formatterRoadChooseByKeys(client, views, "Currency")) << formatterRoadPublished(views);
    EXPECT_TRUE(pane.shows("setWordFormatStyle:", "Currency"));
    shoot("QUIVERA_NUMBER_TO_WORDS_SHOT", "number-to-words-editor.png");
    EXPECT_TRUE(savedHolds("Pages", [](ns::Formatter* f) {
        auto* words = ns::dynamicCast<KLTNumberToWordsFormatter>(f);
        return words && words->wordFormatStyle() == KLTNumberToWordsFormatter::KLTCurrencyStyle;
    })) << run.error;
    EXPECT_EQ(printed("Pages"), "Pages: one dollar");

    // Roman numerals in lower case.
    ASSERT_TRUE(pane.chooseFormatter("Roman Numeral")) << formatterRoadPublished(views);
    std::optional<Frame> lower = inspector_panes::panePart(views, "NSMatrix", "Lower case (xiv)");
    ASSERT_TRUE(lower) << "the editor offers no lower case\n" << formatterRoadPublished(views);
    published_views::clickIn(client, *lower);
    EXPECT_TRUE(savedHolds("Pages", [](ns::Formatter* f) {
        auto* roman = ns::dynamicCast<KLTRomanNumeralFormatter>(f);
        return roman && !roman->isUppercase();
    })) << run.error;
    EXPECT_EQ(printed("Pages"), "Pages: i");

    // A duration format typed; then the hours formatter's string for zero.
    ASSERT_TRUE(pane.chooseFormatter("Time Interval")) << formatterRoadPublished(views);
    EXPECT_TRUE(pane.retype("setFormat:", "%M min"));
    EXPECT_TRUE(savedHolds("Pages", [](ns::Formatter* f) {
        auto* interval = ns::dynamicCast<KLTTimeIntervalFormatter>(f);
        return interval && !ns::isa<KLTTimeIntervalHoursFormatter>(f) && interval->format() == "%M min";
    })) << run.error;
    EXPECT_EQ(printed("Pages"), "Pages: 0 min");
    ASSERT_TRUE(pane.chooseFormatter("Duration (Hours)")) << formatterRoadPublished(views);
    EXPECT_TRUE(pane.retype("setStringForZero:", "none"));
    EXPECT_TRUE(savedHolds("Pages", [](ns::Formatter* f) {
        auto* hours = ns::dynamicCast<KLTTimeIntervalHoursFormatter>(f);
        return hours && hours->stringForZero() == "none";
    })) << run.error;
    EXPECT_EQ(printed("Pages"), "Pages: 0:01");

    // Memory size, enumeration and key-value: chosen (their tables are the classes').
    // Without a table of their own the two table formatters print the number as it is.
    const std::tuple<const char*, std::function<bool(ns::Formatter*)>, const char*> chosen[] = {
        {"Memory Size", [](ns::Formatter* f) { return ns::isa<KLTMemorySizeFormatter>(f); }, "Pages: 1 byte"},
        {"Enumeration", [](ns::Formatter* f) { return ns::isa<KLTEnumerationFormatter>(f); }, "Pages: 1"},
        {"Key/Value Lookup", [](ns::Formatter* f) { return ns::isa<KLTKeyValueFormatter>(f); }, "Pages: 1"},
    };
    for (const auto& [name, holds, shown] : chosen) {
        ASSERT_TRUE(pane.chooseFormatter(name)) << name << "\n" << formatterRoadPublished(views);
        EXPECT_TRUE(savedHolds("Pages", holds)) << name << " " << run.error;
        EXPECT_EQ(printed("Pages"), shown);
    }

    // The text box: the value's colour carried over, upper case. A click on
    // the page leaves the panel not key: the menu a click opens takes the arrows.
    ASSERT_TRUE(selectBox(1, "Document Name")) << "the pane did not follow onto the text box";
    ASSERT_TRUE(pane.chooseFormatter("Styled Text", false)) << formatterRoadPublished(views);
    shoot("QUIVERA_TEXT_TOKEN_SHOT", "text-token.png");
    ASSERT_TRUE(pane.click("Use the value's colour"));
    EXPECT_TRUE(pane.shows("Use the value's colour", "1"));
    EXPECT_TRUE(savedHolds("Name", [](ns::Formatter* f) {
        auto* text = ns::dynamicCast<KLTAttributedStringFormatter>(f);
        return text && text->setColour();
    })) << run.error;
    EXPECT_EQ(printed("Name"), "Name: Tokens.qvdoc");
    ASSERT_TRUE(pane.chooseFormatter("Letter Case", false)) << formatterRoadPublished(views);
    std::optional<Frame> upper = inspector_panes::panePart(views, "NSMatrix", "UPPER CASE");
    ASSERT_TRUE(upper) << "the editor offers no upper case\n" << formatterRoadPublished(views);
    published_views::clickIn(client, *upper);
    EXPECT_TRUE(savedHolds("Name", [](ns::Formatter* f) {
        auto* letters = ns::dynamicCast<KLTStringCaseFormatter>(f);
        return letters && letters->caseType() == KLTStringCaseFormatter::KLTUppercase;
    })) << run.error;
    EXPECT_EQ(printed("Name"), "Name: TOKENS.QVDOC");
    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
}

constexpr std::uint32_t formatterRoadListBox = 0xCC8833;

// The number and text boxes, and an orange box holding a report group's rows (a list).
bool writeFormatterRoadListDocument(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ZNRPage* page = document->pageAtIndex(0);
    page->addGraphic(formatterRoadBox(220, formatterRoadNumberBox, "Pages: ",
                                      ZNRDocumentMergeToken::documentPageCountMergeToken().get()).get());
    page->addGraphic(formatterRoadBox(370, formatterRoadTextBox, "Name: ",
                                      ZNRDocumentMergeToken::documentNameMergeToken().get()).get());
    page->addGraphic(formatterRoadBox(520, formatterRoadListBox, "Rows: ",
                                      ZNRReportGroupMergeToken::reportGroupMergeToken("Rows").get()).get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

TEST(FormatterEditorsOnTheDisplay, TheTableListAndURLEditorsAreEditedByKeyboardAndMouse) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-formatter-tables-", "Tables.qvdoc", writeFormatterRoadListDocument));
    xvfb::Client& client = *run.client;
    const published_views::Views& views = run.program.views();
    const FormatterRoadPane pane{client, views};
    std::vector<xvfb::ColourBox> boxes[3];
    ASSERT_TRUE(run.waitForBoxes({formatterRoadNumberBox, formatterRoadTextBox, formatterRoadListBox}, boxes))
        << "no document window with the three boxes appeared";
    auto shoot = [&](const std::string& name) {
        const char* folder = std::getenv("QUIVERA_FORMATTER_TABLES_SHOTS");
        std::string path = (folder ? fs::path(folder) : run.home) / name;
        EXPECT_TRUE(client.saveScreenshot(path, &run.error)) << run.error;
    };
    // The boxes' tokens, as the pane names them.
    const char* const tokens[] = {"Document Page Count", "Document Name", "Rows"};
    // A box by a click; the pane shows its token once the panel is up.
    auto selectBox = [&](int index) {
        const xvfb::ColourBox& box = boxes[index].front();
        run.clickAt((box.left + box.right) / 2, box.bottom - 6);
        if (!inspector_panes::publishedPanel(views)) return true;
        return inspector_panes::paneControl(views, tokens[index]).has_value();
    };
    auto savedHolds = [&](const char* words, const std::function<bool(ns::Formatter*)>& holds) {
        formatterRoadControl(client, "s");
        return xvfb::waitFor(
            [&] {
                ns::Ref<ns::Formatter> saved = formatterRoadSaved(run.document, words, run.error);
                return saved && holds(saved.get());
            },
            15);
    };

    ASSERT_TRUE(selectBox(0));
    formatterRoadControl(client, "1");
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Token Formatter"))
        << "Window > Inspector showed no Token Formatter pane\n" << formatterRoadPublished(views);

    // Each editor: its box, its class from the pop-up by the mouse, its edits; what the saved token holds.
    struct EditorRoad {
        int box;
        const char* words;
        const char* formatter;
        std::function<void()> edit;
        std::function<bool(ns::Formatter*)> holds;
        const char* shot;
        const char* printed;  // the box's line in the print
    };
    // The table pop-up of the enumeration and key-value editors (by its action), the table by its name.
    auto chooseTable = [&](const char* popUp, const char* table) {
        EXPECT_TRUE(pane.chooseByMouse(popUp, table)) << table << "\n" << formatterRoadPublished(views);
        EXPECT_TRUE(pane.shows(popUp, table)) << "the table pop-up does not show " << table;
    };
    const EditorRoad roads[] = {
        {0, "Pages", "Enumeration", [&] { chooseTable("selectEnumeration:", "Weekdays"); },
         [](ns::Formatter* f) {
             auto* table = ns::dynamicCast<KLTEnumerationFormatter>(f);
             return table && table->dictionaryName() == "Weekdays";
         },
         "enumeration-editor.png", "Pages: Sunday"},
        {1, "Name", "Key/Value Lookup", [&] { chooseTable("selectLookup:", "Currencies"); },
         [](ns::Formatter* f) {
             auto* table = ns::dynamicCast<KLTKeyValueFormatter>(f);
             return table && table->dictionaryName() == "Currencies";
         },
         "key-value-editor.png", "Name: Tables.qvdoc"},
        {1, "Name", "URL",
         [&] {
             // The format typed and Return; a directive appended from the pull-down by the mouse.
             EXPECT_TRUE(pane.retype("setUrlFormatStringAction:", "Host %h"));
             std::optional<Frame> directives;
             ASSERT_TRUE(views.waitUntil([&](const auto&) {
                 for (const published_views::Control& c : views.controlsNamed(pane.title(), "NSPopUpButton"))
                     if (!c.title.empty()) return (directives = c.frame).has_value();
                 return false;
             })) << "the URL editor shows no directives pull-down\n" << formatterRoadPublished(views);
             published_views::clickIn(client, *directives);
             std::optional<Frame> path;
             ASSERT_TRUE(views.waitUntil([&](const auto&) {
                 for (const published_views::Window& w : views.windows())
                     for (const published_views::Control& c : w.controls)
                         if (c.className == "MenuItemsView")
                             for (const published_views::Part& item : c.parts)
                                 if (item.name.starts_with("%p ")) return (path = item.frame).has_value();
                 return false;
             })) << "the pull-down lists no %p\n" << formatterRoadPublished(views);
             published_views::clickIn(client, *path);
             EXPECT_TRUE(pane.shows("setUrlFormatStringAction:", "Host %h%p")) << "the directive was not appended";
         },
         [](ns::Formatter* f) {
             auto* url = ns::dynamicCast<KLTURLFormatter>(f);
             return url && url->urlFormatString() == "Host %h%p";
         },
         "url-editor.png", "Name: Host"},
        {2, "Rows", "List",
         [&] {
             // Between (committed with Tab) and before the last (with Return).
             EXPECT_TRUE(pane.retype("setMemberSeparator:", "/ ", "Tab"));
             EXPECT_TRUE(pane.retype("setLastMemberSeparator:", " or "));
         },
         [](ns::Formatter* f) {
             auto* list = ns::dynamicCast<KLTArrayFormatter>(f);
             return list && list->memberSeparator() == "/ " && list->lastMemberSeparator() == " or ";
         },
         // With no rows to list the token prints the list's string for nothing, empty.
         "list-editor.png", "Rows:"},
    };
    int shownBox = 0;
    for (const EditorRoad& road : roads) {
        SCOPED_TRACE(road.formatter);
        if (road.box != shownBox) {
            ASSERT_TRUE(selectBox(shownBox = road.box)) << "the pane did not follow the box";
        }
        ASSERT_TRUE(pane.chooseByMouse("selectFormatter:", road.formatter)) << formatterRoadPublished(views);
        ASSERT_TRUE(pane.shows("selectFormatter:", road.formatter));
        road.edit();
        shoot(road.shot);
        EXPECT_TRUE(savedHolds(road.words, road.holds)) << road.shot << " " << run.error;
        EXPECT_EQ(formatterRoadPrinted(run.document, road.words, run.error), road.printed) << road.shot;
    }
    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
}

} // namespace
