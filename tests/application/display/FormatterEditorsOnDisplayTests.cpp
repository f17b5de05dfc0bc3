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
#include <functional>
#include <optional>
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

TEST(FormatterEditorsOnTheDisplay, EveryFormatterClassIsChosenAndEditedInItsEditor) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-formatter-editors-", "Tokens.qvdoc", writeFormatterRoadDocument));
    xvfb::Client& client = *run.client;
    std::vector<xvfb::ColourBox> boxes[2];
    ASSERT_TRUE(run.waitForBoxes({formatterRoadNumberBox, formatterRoadTextBox}, boxes))
        << "no document window with the two boxes appeared";
    // Panel points: from the panel's top left.
    auto clickPanel = [&](int x, int y) { run.clickAt(run.panel->x + x, run.panel->y + y); };
    // A box by a click; then the pane's own button again, which makes the panel key for the keyboard.
    auto selectBox = [&](int index) {
        const xvfb::ColourBox& box = boxes[index].front();
        run.clickAt((box.left + box.right) / 2, box.bottom - 6);
        run.settle();
        run.look();
        if (auto chosen = inspector_panes::chosenButtonEdges(client, *run.panel)) {
            run.clickAt((chosen->first + chosen->second) / 2, run.panel->y + 28);
            run.settle();
            run.look();
        }
    };
    auto save = [&] {
        formatterRoadControl(client, "s");
        run.settle();
    };
    // The saved formatter of a box once `holds` says it is the expected one (the save may take a while).
    auto savedHolds = [&](const char* words, const std::function<bool(ns::Formatter*)>& holds) {
        save();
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
        EXPECT_TRUE(client.saveScreenshot(path, run.panel->x, run.panel->y, run.panel->width, run.panel->height, &run.error))
            << run.error;
    };
    // The pane's formatter pop-up, opened from the keyboard: its first enabled
    // item is highlighted, the arrows skip the items the token's value cannot take.
    auto chooseFormatter = [&](int downs, bool fromTheBottom = false) {
        clickPanel(173, 108);  // the click gives it the focus (and opens it)
        run.settle();
        if (!fromTheBottom && downs < 0) {
            // Opened by the mouse in a panel that is not key: the open menu
            // takes the arrows. Up reaches the last item whether or not the
            // pointer lit "- None -"; one more Down comes round to it.
            client.tap("Up");
            for (int i = 0; i < 1 - downs; ++i) client.tap("Down");
            client.tap("Return");
            run.settle();
            return;
        }
        client.tap("Escape");
        run.settle();
        client.tap("space");
        run.settle();
        if (fromTheBottom) client.tap("Up");  // from "- None -" round to the last item
        for (int i = 0; i < downs; ++i) client.tap("Down");
        client.tap("Return");
        run.settle();
    };
    // A field of the editor: clicked, its text replaced, committed with `commit`.
    auto retype = [&](int x, int y, const std::string& text, const char* commit = "Return") {
        clickPanel(x, y);
        formatterRoadControl(client, "a");
        formatterRoadType(client, text);
        client.tap(commit);
        run.settle();
    };

    // The number box, then Window > Inspector (Command-1) and the pane's button.
    selectBox(0);
    formatterRoadControl(client, "1");
    ASSERT_TRUE(xvfb::waitFor([&] { return run.look() && run.panel.has_value(); }, 20)) << "Window > Inspector showed no panel";
    run.settle();
    ASSERT_TRUE(inspector_panes::choosePaneNamed(client, *run.panel, "Token Formatter"))
        << "no Token Formatter pane among the panel's buttons";
    run.settle();
    run.look();

    // "Number", the last item, then a common format, a negative format typed and Tab, red negatives.
    chooseFormatter(0, true);
    EXPECT_TRUE(savedHolds("Pages", [](ns::Formatter* f) { return ns::isa<ns::NumberFormatter>(f); })) << run.error;
    EXPECT_EQ(printed("Pages"), "Pages: 1");
    clickPanel(50, 164 + 35 / 2);  // the second common format: "#,##0"
    run.settle();
    EXPECT_TRUE(savedHolds("Pages", [](ns::Formatter* f) {
        auto* number = ns::dynamicCast<ns::NumberFormatter>(f);
        return number && number->positiveFormat() == "#,##0";
    })) << run.error;
    EXPECT_EQ(printed("Pages"), "Pages: 1");
    retype(168, 272, "(#,##0)", "Tab");
    clickPanel(38, 389);  // negatives in red
    run.settle();
    shoot("QUIVERA_NUMBER_EDITOR_SHOT", "number-editor.png");
    EXPECT_TRUE(savedHolds("Pages", [](ns::Formatter* f) {
        auto* number = ns::dynamicCast<ns::NumberFormatter>(f);
        return number && number->negativeFormat() == "(#,##0)";
    })) << run.error;
    EXPECT_EQ(printed("Pages"), "Pages: 1");

    // Number to words: style "Currency" from the keyboard, the sample shows it.
    chooseFormatter(4);
    clickPanel(168, 161);  // the style pop-up
    run.settle();
    client.tap("Escape");
    client.tap("space");
    run.settle();
    for (int i = 0; i < 3; ++i) client.tap("Down");
    client.tap("Return");
    run.settle();
    run.settle();
    shoot("QUIVERA_NUMBER_TO_WORDS_SHOT", "number-to-words-editor.png");
    EXPECT_TRUE(savedHolds("Pages", [](ns::Formatter* f) {
        auto* words = ns::dynamicCast<KLTNumberToWordsFormatter>(f);
        return words && words->wordFormatStyle() == KLTNumberToWordsFormatter::KLTCurrencyStyle;
    })) << run.error;
    EXPECT_EQ(printed("Pages"), "Pages: one dollar");

    // Roman numerals in lower case.
    chooseFormatter(5);
    clickPanel(78, 385);
    run.settle();
    EXPECT_TRUE(savedHolds("Pages", [](ns::Formatter* f) {
        auto* roman = ns::dynamicCast<KLTRomanNumeralFormatter>(f);
        return roman && !roman->isUppercase();
    })) << run.error;
    EXPECT_EQ(printed("Pages"), "Pages: i");

    // A duration format typed; then the hours formatter's string for zero.
    chooseFormatter(6);
    retype(168, 338, "%M min");
    EXPECT_TRUE(savedHolds("Pages", [](ns::Formatter* f) {
        auto* interval = ns::dynamicCast<KLTTimeIntervalFormatter>(f);
        return interval && !ns::isa<KLTTimeIntervalHoursFormatter>(f) && interval->format() == "%M min";
    })) << run.error;
    EXPECT_EQ(printed("Pages"), "Pages: 0 min");
    chooseFormatter(7);
    retype(168, 364, "none");
    EXPECT_TRUE(savedHolds("Pages", [](ns::Formatter* f) {
        auto* hours = ns::dynamicCast<KLTTimeIntervalHoursFormatter>(f);
        return hours && hours->stringForZero() == "none";
    })) << run.error;
    EXPECT_EQ(printed("Pages"), "Pages: 0:01");

    // Memory size, enumeration and key-value: chosen (their tables are the classes').
    // Without a table of their own the two table formatters print the number as it is.
    const std::tuple<int, std::function<bool(ns::Formatter*)>, const char*> chosen[] = {
        {3, [](ns::Formatter* f) { return ns::isa<KLTMemorySizeFormatter>(f); }, "Pages: 1 byte"},
        {1, [](ns::Formatter* f) { return ns::isa<KLTEnumerationFormatter>(f); }, "Pages: 1"},
        {2, [](ns::Formatter* f) { return ns::isa<KLTKeyValueFormatter>(f); }, "Pages: 1"},
    };
    for (const auto& [downs, holds, shown] : chosen) {
        chooseFormatter(downs);
        EXPECT_TRUE(savedHolds("Pages", holds)) << downs << " " << run.error;
        EXPECT_EQ(printed("Pages"), shown);
    }

    // The text box: the value's colour carried over, upper case.
    selectBox(1);
    chooseFormatter(-1);
    shoot("QUIVERA_TEXT_TOKEN_SHOT", "text-token.png");
    clickPanel(38, 379);
    run.settle();
    EXPECT_TRUE(savedHolds("Name", [](ns::Formatter* f) {
        auto* text = ns::dynamicCast<KLTAttributedStringFormatter>(f);
        return text && text->setColour();
    })) << run.error;
    EXPECT_EQ(printed("Name"), "Name: Tokens.qvdoc");
    chooseFormatter(-4);
    clickPanel(78, 349);
    run.settle();
    EXPECT_TRUE(savedHolds("Name", [](ns::Formatter* f) {
        auto* letters = ns::dynamicCast<KLTStringCaseFormatter>(f);
        return letters && letters->caseType() == KLTStringCaseFormatter::KLTUppercase;
    })) << run.error;
    EXPECT_EQ(printed("Name"), "Name: TOKENS.QVDOC");
    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
}

constexpr std::uint32_t formatterRoadListBox = 0xCC8833;

// Opens the menu of the pop-up at (`x`, `y`) on the screen with a click and
// clicks its `row` (20-point rows under a 4-point margin, the heading of a
// pull-down counted), wherever the menu found room on the screen; waits for
// the menu to show and to go. Whether the menu showed.
bool formatterRoadMenuRow(xvfb::Client& client, int x, int y, int row) {
    const std::vector<xvfb::Client::Frame> before = client.viewableWindows();
    auto known = [&](const xvfb::Client::Frame& f) {
        for (const xvfb::Client::Frame& b : before)
            if (b.x == f.x && b.y == f.y && b.width == f.width && b.height == f.height) return true;
        return false;
    };
    client.moveTo(x, y);
    client.click();
    std::optional<xvfb::Client::Frame> menu;
    if (!xvfb::waitFor(
            [&] {
                for (const xvfb::Client::Frame& f : client.viewableWindows())
                    if (!known(f) && f.height > 20) menu = f;
                return menu.has_value();
            },
            30))
        return false;
    xvfb::waitFor([] { return false; }, 0.4);
    client.moveTo(menu->x + 40, menu->y + 4 + 20 * row + 10);
    client.click();
    xvfb::waitFor(
        [&] {
            for (const xvfb::Client::Frame& f : client.viewableWindows())
                if (f.x == menu->x && f.y == menu->y && f.width == menu->width && f.height == menu->height) return false;
            return true;
        },
        30);
    return true;
}

// Waits until `area` of the screen stops changing (two looks a third of a
// second apart agree), for at most `seconds`: a loaded machine may take a
// while to act on a click or a key and draw the result.
void formatterRoadQuiet(xvfb::Client& client, const xvfb::Client::Frame& area, double seconds = 8) {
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
    std::vector<xvfb::ColourBox> boxes[3];
    ASSERT_TRUE(run.waitForBoxes({formatterRoadNumberBox, formatterRoadTextBox, formatterRoadListBox}, boxes))
        << "no document window with the three boxes appeared";
    auto clickPanel = [&](int x, int y) { run.clickAt(run.panel->x + x, run.panel->y + y); };
    auto shoot = [&](const std::string& name) {
        const char* folder = std::getenv("QUIVERA_FORMATTER_TABLES_SHOTS");
        std::string path = (folder ? fs::path(folder) : run.home) / name;
        EXPECT_TRUE(client.saveScreenshot(path, &run.error)) << run.error;
    };
    auto selectBox = [&](int index) {
        const xvfb::ColourBox& box = boxes[index].front();
        run.clickAt((box.left + box.right) / 2, box.bottom - 6);
        run.settle();
        run.look();
        formatterRoadQuiet(client, *run.panel);
    };
    // A pop-up's item by the mouse, the pop-up at panel point (`x`, `y`).
    // A click into the panel while it is not key (after a menu or a click on
    // the page) only makes it key: the chosen pane's button first.
    auto keyPanel = [&] {
        if (auto chosen = inspector_panes::chosenButtonEdges(client, *run.panel)) {
            run.clickAt((chosen->first + chosen->second) / 2, run.panel->y + 28);
            formatterRoadQuiet(client, *run.panel);
        }
    };
    // A field of the editor: the first click may only make the panel key, the second puts the caret in.
    auto fieldClick = [&](int x, int y) {
        clickPanel(x, y);
        formatterRoadQuiet(client, *run.panel);
        clickPanel(x, y);
        run.settle();
    };
    auto chooseRow = [&](int x, int y, int row) {
        keyPanel();
        EXPECT_TRUE(formatterRoadMenuRow(client, run.panel->x + x, run.panel->y + y, row)) << "no menu at " << x << "," << y;
        formatterRoadQuiet(client, *run.panel);
    };
    // The formatter pop-up's items: "- None -", then the classes by name.
    enum { Enumeration = 3, KeyValue = 4, URL = 11, List = 1 };
    auto chooseFormatter = [&](int row) { chooseRow(173, 108, row); };
    auto savedHolds = [&](const char* words, const std::function<bool(ns::Formatter*)>& holds) {
        formatterRoadControl(client, "s");
        return xvfb::waitFor(
            [&] {
                ns::Ref<ns::Formatter> saved = formatterRoadSaved(run.document, words, run.error);
                return saved && holds(saved.get());
            },
            15);
    };

    selectBox(0);
    formatterRoadControl(client, "1");
    ASSERT_TRUE(xvfb::waitFor([&] { return run.look() && run.panel.has_value(); }, 20)) << "Window > Inspector showed no panel";
    run.settle();
    ASSERT_TRUE(inspector_panes::choosePaneNamed(client, *run.panel, "Token Formatter"))
        << "no Token Formatter pane among the panel's buttons";
    run.settle();
    run.look();

    // Each editor: its box, its class from the pop-up, its edits; what the saved token holds.
    struct EditorRoad {
        int box;
        const char* words;
        int row;  // of the formatter pop-up
        std::function<void()> edit;
        std::function<bool(ns::Formatter*)> holds;
        const char* shot;
        const char* printed;  // the box's line in the print
    };
    // The table pop-up of the enumeration and key-value editors, by its row.
    auto chooseTable = [&](int row) { chooseRow(164, 225, row); };
    const EditorRoad roads[] = {
        {0, "Pages", Enumeration, [&] { chooseTable(1); },
         [](ns::Formatter* f) {
             auto* table = ns::dynamicCast<KLTEnumerationFormatter>(f);
             return table && table->dictionaryName() == "Weekdays";
         },
         "enumeration-editor.png", "Pages: Sunday"},
        {1, "Name", KeyValue, [&] { chooseTable(1); },
         [](ns::Formatter* f) {
             auto* table = ns::dynamicCast<KLTKeyValueFormatter>(f);
             return table && table->dictionaryName() == "Currencies";
         },
         "key-value-editor.png", "Name: Tables.qvdoc"},
        {1, "Name", URL,
         [&] {
             // The format typed and Return; a directive appended from the pull-down by the mouse.
             // The pane grows upwards by its examples table, 96 points.
             fieldClick(164, 236);
             formatterRoadControl(client, "a");
             formatterRoadType(client, "Host %h");
             client.tap("Return");
             formatterRoadQuiet(client, *run.panel);
             // The directives below the pull-down's heading: "%a", "%s", "%u", "%h", "%p".
             chooseRow(120, 263, 5);
         },
         [](ns::Formatter* f) {
             auto* url = ns::dynamicCast<KLTURLFormatter>(f);
             return url && url->urlFormatString() == "Host %h%p";
         },
         "url-editor.png", "Name: Host"},
        {2, "Rows", List,
         [&] {
             // Between (committed with Tab) and before the last (with Return).
             const std::pair<int, const char*> fields[] = {{236, "/ "}, {262, " or "}};
             for (const auto& [y, text] : fields) {
                 fieldClick(172, y);
                 formatterRoadControl(client, "a");
                 formatterRoadType(client, text);
                 client.tap(y == 236 ? "Tab" : "Return");
                 formatterRoadQuiet(client, *run.panel);
             }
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
        if (road.box != shownBox) selectBox(shownBox = road.box);
        chooseFormatter(road.row);
        road.edit();
        formatterRoadQuiet(client, *run.panel);
        shoot(road.shot);
        EXPECT_TRUE(savedHolds(road.words, road.holds)) << road.shot << " " << run.error;
        EXPECT_EQ(formatterRoadPrinted(run.document, road.words, run.error), road.printed) << road.shot;
    }
    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
}

} // namespace
