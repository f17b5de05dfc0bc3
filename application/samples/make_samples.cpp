// Writes the application's sample documents into the given folder: the
// welcome document and a two-page poster. They show a newcomer what the
// program makes: styled text in boxes, shapes with fills, outlines and
// shadows, a table, and merge tokens (page numbers, a table's columns)
// that print as their values. Every graphic carries styles: one without
// shows nothing on screen or paper.
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNROrientatedShape.h"
#include "QuiveraEngine/graphics/ZNROval.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/graphics/ZNRTableColumn.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/tokens/ZNRDocumentMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/MutableAttributedString.h"
#include "foundation/values/Dictionary.h"

#include "DataSourceSamples.h"
#include "ReportSample.h"
#include "iTunesBrowserSample.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

namespace {

using ns::Ref;

// Returns a plain pointer that callers may hold as long as they like, since the list below keeps
// every colour made until the program ends. The styles, runs and tables here rely on that.
ns::Color* ink(double red, double green, double blue) {
    // The list may move its references as it grows, but the colours themselves stay where they
    // are, so pointers handed out earlier remain good.
    static std::vector<Ref<ns::Color>> kept;
    kept.push_back(ns::Color::colorWithCalibratedRed(red, green, blue, 1));
    return kept.back().get();
}

// A run of text in one family, weight, size and colour.
struct Run {
    // Either literal text or a merge token; textOf() handles these two cases and no others.
    std::variant<const char*, Ref<ZNRMergeToken>> content;
    float size = 13;
    int weight = 400;
    bool italic = false;
    // Null means the near-black that textOf() puts in.
    ns::Color* colour = nullptr;
};

// Styles each run on its own and joins the results in order; no runs give an empty text.
Ref<ns::MutableAttributedString> textOf(const std::vector<Run>& runs, const char* family) {
    auto text = ns::MutableAttributedString::with("");
    for (const Run& run : runs) {
        Ref<ns::AttributedString> piece;
        if (auto* literal = std::get_if<const char*>(&run.content))
            piece = ns::AttributedString::with(*literal);
        else
            piece = ZNRMergeToken::attributedStringWithMergeToken(std::get<Ref<ZNRMergeToken>>(run.content).get());
        // The piece is copied into a mutable text so that attributes can be added to it while a
        // token keeps the ones that mark it.
        auto styled = ns::MutableAttributedString::with("");
        styled->appendAttributedString(piece.get());
        // Measured on the copy, so the range fits a literal and a token alike.
        ns::Range whole{0, static_cast<unsigned>(styled->length())};
        // When the family has no matching font the run goes in without a font attribute, but still
        // gets its colour.
        if (Ref<ns::Font> font = ns::Font::fontWithFamily(family, run.weight, run.italic, run.size))
            styled->addAttribute(ns::NSFontAttributeName, font.get(), whole);
        styled->addAttribute(ns::NSForegroundColorAttributeName,
                             run.colour ? run.colour : ink(0.1, 0.1, 0.12), whole);
        text->appendAttributedString(styled.get());
    }
    return text;
}

// A text box of `runs` with its top-left corner at `topLeft` (the page's y
// grows upwards), wrapping at `width` into `lines` lines.
ZNRParagraphText* addText(ZNRPage* page, ns::Point topLeft, float width, const std::vector<Run>& runs,
                          int lines = 1, const char* family = "Helvetica") {
    auto box = ns::make<ZNRParagraphText>();
    box->setAttributedString(textOf(runs, family).get());
    box->setAutosizeToText(false);
    float largest = 0;
    // The largest run decides the line height for the whole box, so a box of mixed sizes has room
    // for its tallest line.
    for (const Run& run : runs) largest = std::max(largest, run.size);
    // Allows 1.3 times the size per line, rounded up, plus 4. Four lines at 13 points give 67.6,
    // so 68 and then 72; with its top at 680 the box starts at y 608. The text is not measured:
    // `lines` must be large enough for what wraps.
    float height = std::ceil(lines * largest * 1.3f) + 4;
    box->setBounds({{topLeft.x, topLeft.y - height}, {width, height}});
    page->addGraphic(box.get());
    // The pointer stays good after `box` goes out of scope because the page holds the graphic.
    return box.get();
}

// How a shape is painted. The colours are borrowed, not owned, and come from ink().
struct Appearance {
    ns::Color* fill;
    ns::Color* outline;
    bool shadowed;
};

// Works for any graphic class that takes bounds, styles and a shadow; here it makes rectangles and
// ovals.
template <class Shape> void addShape(ZNRPage* page, ns::Rect bounds, Appearance look) {
    auto shape = ns::make<Shape>();
    shape->setBounds(bounds);
    // Both styles are always given; the outline is 2 points wide, and the null means it has no
    // dash pattern.
    shape->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(look.fill),
                      ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(look.outline, 2, nullptr)});
    // With y growing upwards, the offset of 4 and -4 drops the shadow to the right and below the
    // shape.
    if (look.shadowed)
        shape->setShadow(ZNRSimpleShadow::shadowWithOffsetBlurRadiusInk({4, -4}, 6, ink(0.45, 0.45, 0.5)).get());
    page->addGraphic(shape.get());
}

// A table whose columns show the fields of a price list; printed with
// data, one row per record.
void addPriceTable(ZNRPage* page, ns::Point topLeft) {
    auto table = ns::make<ZNRTable>();
    // The keys must match the field names of the "Price List" data that is merged in; the widths
    // come to 350.
    struct Field {
        const char* key;
        float width;
    } fields[] = {{"Item", 170}, {"Quantity", 90}, {"Price", 90}};
    for (const Field& field : fields) {
        Ref<ZNRMergeToken> token = ZNRMergeToken::mergeToken("Price List", field.key, ZNRValueClassNameString);
        table->addColumn(ZNRTableColumn::tableColumnWithMergeTokenWidth(token.get(), field.width).get());
    }
    table->setHeaderStyle(ZNRGraphicFillStyle::fillStyleWithColor(ink(0.80, 0.87, 0.96)).get());
    table->setRowStyle(ZNRGraphicFillStyle::fillStyleWithColor(ink(0.97, 0.97, 0.99)).get());
    // Read after the columns are added, so it holds the table's own size. Only the origin changes:
    // the height is taken from topLeft.y to turn a top edge into the bottom one that bounds need.
    ns::Rect bounds = table->bounds();
    table->setBounds({{topLeft.x, topLeft.y - bounds.size.height}, bounds.size});
    page->addGraphic(table.get());
}

void addPageFooter(ZNRPage* page) {
    // The numbers are tokens and not text, so the same footer fits each page and stays right when
    // pages are added.
    addText(page, {72, 60}, 468,
            {{"Page ", 10, 400, true}, {ZNRDocumentMergeToken::pageNumberMergeToken(), 10, 400, true},
             {" of ", 10, 400, true}, {ZNRDocumentMergeToken::numberOfPagesMergeToken(), 10, 400, true}});
}

Ref<ZNRDocument> welcomeDocument() {
    auto document = ns::make<ZNRDocument>();
    document->setDocumentDescription("Welcome to Quivera");
    // A new document already has one page, so none is added here.
    ZNRPage* page = document->firstPage();
    ns::Color* blue = ink(0.12, 0.30, 0.62);
    addText(page, {72, 730}, 468, {{"Welcome to Quivera", 30, 700, false, blue}});
    // Runs without a size take 13 points, and the one bold blue word needs its own run. The last
    // argument reserves four lines.
    addText(page, {72, 680}, 468,
            {{"Quivera lays out pages of "}, {"text", 13, 700}, {", "}, {"shapes", 13, 400, true},
             {" and "}, {"tables", 13, 700, false, blue},
             {". Double-click this text to edit it; choose Format > Font > Show Fonts to change its "
              "typeface, or the Text menu to align it. The Tool Box (Window > Tool Box) draws lines, "
              "rectangles, ovals, curves and text boxes."}},
            4);
    // The rectangle and the oval share a bottom edge at 470 and a height of 100, so they stand in
    // one row, ending 38 below the text above.
    addShape<ZNRRectangle>(page, {{72, 470}, {150, 100}},
                           Appearance{ink(0.99, 0.85, 0.55), ink(0.55, 0.35, 0.05), true});
    addShape<ZNROval>(page, {{250, 470}, {150, 100}},
                      Appearance{ink(0.70, 0.88, 0.72), ink(0.15, 0.45, 0.20), false});
    // Starts 20 to the right of the oval, which ends at x 400. Five lines at 11 points make a box
    // 76 high, from 484 to 560.
    addText(page, {420, 560}, 140,
            {{"Select a shape and open Window > Inspector to change its fill, outline and shadow.", 11,
              400, true}},
            5);
    addText(page, {72, 430}, 468,
            {{"Tables and tokens", 16, 700, false, blue}});
    addText(page, {72, 405}, 468,
            {{"Merge tokens stand in text for values: the table's columns below hold a price list's "
              "fields, and the footer holds the page number and count. They print as their values "
              "(File > Merge Print prints one copy per record) and show by name while the text is edited."}},
            4);
    // The text above ends at y 333, its top at 405 less a height of 72, so the table begins 18
    // below it.
    addPriceTable(page, {72, 315});
    addPageFooter(page);
    return document;
}

Ref<ZNRDocument> posterDocument() {
    auto document = ns::make<ZNRDocument>();
    document->setDocumentDescription("A two-page poster");
    // Adds the second page to the one the document starts with; it must come before pages()[1] is
    // used.
    document->addPage();
    ns::Color* red = ink(0.70, 0.12, 0.15);
    ZNRPage* front = document->pages()[0].get();
    // The panel spans y 560 to 750, and both texts that follow lie inside it: the title from 668
    // to 730, the lines under it with their top at 660.
    addShape<ZNRRectangle>(front, {{56, 560}, {500, 190}},
                           Appearance{ink(0.99, 0.93, 0.80), red, true});
    addText(front, {80, 730}, 450, {{"Summer Fair", 44, 700, false, red}}, 1, "Times");
    addText(front, {80, 660}, 450,
            {{"Saturday in the old market square", 20, 400, true},
             {"\nMusic, food stalls and a harvest show for the whole family.", 14}},
            3, "Times");
    // Equal width and height make the oval a circle, with its middle at x 306.
    addShape<ZNROval>(front, {{200, 250}, {212, 212}},
                      Appearance{ink(0.98, 0.80, 0.30), ink(0.80, 0.45, 0.05), false});
    // The box is 140 wide from x 236, so it is centred on the circle at x 306; at 24 points it is
    // 36 high and covers y 344 to 380.
    addText(front, {236, 380}, 140, {{"Free entry", 24, 700, false, red}}, 1, "Times");
    addPageFooter(front);

    ZNRPage* back = document->pages()[1].get();
    addText(back, {72, 730}, 468, {{"Stalls and prices", 28, 700, false, red}}, 1, "Times");
    addText(back, {72, 690}, 468,
            {{"The table below lists the stalls; merge-printed with the stall list, each row shows one "
              "stall's item, quantity and price.",
              13}},
            3, "Times");
    addPriceTable(back, {72, 640});
    addPageFooter(back);
    return document;
}

// Arrow shapes that may each turn a different set of ways: every way, the
// four sides, across only, and up or down only. Window > Inspector turns the
// selected one.
Ref<ZNRDocument> arrowsDocument() {
    auto document = ns::make<ZNRDocument>();
    document->setDocumentDescription("Arrows that turn");
    ZNRPage* page = document->firstPage();
    ns::Color* teal = ink(0.05, 0.45, 0.50);
    addText(page, {72, 740}, 468, {{"Arrows", 32, 700, false, teal}}, 1, "Helvetica");
    addText(page, {72, 696}, 468,
            {{"Select an arrow and choose Window > Inspector: the Shape Orientation pane turns it. Each arrow "
              "allows its own directions; the others are dimmed.",
              13}},
            3);
    // One row per arrow. The orientation it starts with should be one of those in `allowed`.
    struct Arrow {
        const char* label;
        ns::Rect bounds;
        unsigned allowed;
        int orientation;
        ns::Color* fill;
    };
    // A mask has one bit for each orientation, at the position of its constant, so a set of
    // directions is made by joining shifted ones, as the last two rows do.
    const Arrow arrows[] = {
        {"Any direction", {{90, 470}, {150, 110}}, ZNRShapeOrientationAllMask, ZNRShapeOrientationTopRight,
         ink(0.98, 0.72, 0.30)},
        {"The four sides", {{350, 470}, {150, 110}}, ZNRShapeOrientationSidesMask, ZNRShapeOrientationRight,
         ink(0.55, 0.80, 0.95)},
        {"Left or right", {{90, 240}, {150, 110}},
         (1u << ZNRShapeOrientationLeft) | (1u << ZNRShapeOrientationRight), ZNRShapeOrientationLeft,
         ink(0.70, 0.88, 0.55)},
        {"Up or down", {{350, 240}, {150, 110}},
         (1u << ZNRShapeOrientationTop) | (1u << ZNRShapeOrientationBottom), ZNRShapeOrientationTop,
         ink(0.93, 0.62, 0.70)},
    };
    for (const Arrow& a : arrows) {
        auto arrow = ns::make<ZNROrientatedShape>();
        arrow->setBounds(a.bounds);
        arrow->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(a.fill),
                          ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(teal, 2, nullptr)});
        // The allowed set goes in first, then the orientation chosen from it.
        arrow->setAllowedOrientations(a.allowed);
        arrow->setOrientation(a.orientation);
        page->addGraphic(arrow.get());
        // The label hangs 12 below the arrow and is as wide as it. For the upper row that is y 437
        // to 458, well above the lower arrows, which end at 350.
        addText(page, {a.bounds.origin.x, a.bounds.origin.y - 12}, a.bounds.size.width, {{a.label, 13, 700}});
    }
    addPageFooter(page);
    return document;
}

// Saves one document and prints the reason when that fails; the result lets main() stop at the
// first failure.
bool writeSample(ZNRDocument* document, const std::string& path) {
    std::string error;
    if (ZNRDocumentPackage::write(document, path, &error)) return true;
    std::cerr << "make_samples: " << error << "\n";
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // The music-library browser's sample goes into the browser's own bundle.
    if (argc == 3 && std::string(argv[1]) == "--itunes-browser") {
        std::string error;
        // Here the second argument is the path of the document itself, not a folder.
        if (writeiTunesBrowserSample(argv[2], QUIVERA_PLUGIN_FOLDER, &error)) return 0;
        std::cerr << "make_samples: " << error << "\n";
        return 1;
    }
    if (argc != 2) {
        std::cerr << "usage: make_samples FOLDER\n";
        // Wrong usage exits with 2, which sets it apart from a sample that could not be written,
        // 1.
        return 2;
    }
    std::string folder = argv[1];
    // Each document is a temporary that lives until this whole statement ends, so the plain
    // pointer is good during the write. A failure skips the documents after it, while those
    // already written stay in the folder.
    bool written = writeSample(welcomeDocument().get(), folder + "/Welcome.qvdoc") &&
                   writeSample(posterDocument().get(), folder + "/Poster.qvdoc") &&
                   writeSample(arrowsDocument().get(), folder + "/Arrows.qvdoc");
    std::string error;
    // This writer only fills in the message, so it is printed here, unlike in writeSample().
    if (written && !writeReportSample(folder + "/Report.qvdoc", &error)) {
        std::cerr << "make_samples: " << error << "\n";
        written = false;
    }
    // Comes last and runs only when all the samples before it were written, since it alone among
    // these needs the plug-in folder.
    if (written && !writeDataSourceSamples(folder, QUIVERA_PLUGIN_FOLDER, &error)) {
        std::cerr << "make_samples: " << error << "\n";
        written = false;
    }
    return written ? 0 : 1;
}
