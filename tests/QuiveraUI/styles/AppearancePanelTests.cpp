// The appearance palette: its grid and defaults, reading and writing its
// files (hand-made and damaged ones too), applying, deleting and dropping
// appearances, and the grid's shape as the panel is resized. Each test has
// its own home, so its own application-support folder.
#include "QuiveraUI/styles/appearances/QVAppearancePanel.h"
#include "QuiveraUI/styles/appearances/QVAppearanceSwatchCell.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRPolyCurve.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "appkit/Color.h"
#include "appkit/DragOperation.h"
#include "appkit/MenuItem.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/archives/Archiver.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/archives/Unarchiver.h"
#include "foundation/files/FileManager.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"
#include "support/AppHarness.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ns;

namespace {

// One opaque fill and no shadow, the smallest appearance that can be told from an empty one.
Ref<Dictionary> paletteFill(double red, double green, double blue) {
    return ZNRMakeAppearance({ZNRGraphicFillStyle::fillStyleWithColor(
                                 Color::colorWithCalibratedRed(red, green, blue, 1).get())},
                             nullptr);
}

// `count` appearances told apart by their fill's red.
Ref<Array> paletteAppearances(int count, double blue = 0) {
    // Red rises by 0.01 an entry, so entry 2 has red 0.02. Up to 101 entries stay within the
    // colour range and differ from each other.
    Ref<MutableArray> list = make<MutableArray>();
    for (int i = 0; i < count; ++i) list->addObject(paletteFill(i / 100.0, 0, blue).get());
    return list;
}

// A null on either side counts as different, so a failed read or cast shows up as a failed
// expectation and not as a crash.
bool sameAppearances(const Array* a, const Array* b) { return a && b && a->isEqual(b); }

// Read in binary so that two results can be compared byte for byte. A file that cannot be opened
// gives an empty string.
std::string paletteFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Points QUIVERA_HOME at a scratch folder for the length of a test and offers helpers that write
// and read the palette's files there in both archive formats. Tests that go through quit() use the
// shared palette, while those that make their own with launch() call saveAppearances() directly.
class AppearancePanelTest : public testing::Test {
protected:
    AppearancePanelTest() {
        if (const char* home = std::getenv("QUIVERA_HOME")) previousHome_ = home;
        setenv("QUIVERA_HOME", home_.path().c_str(), 1);
    }
    ~AppearancePanelTest() override { setenv("QUIVERA_HOME", previousHome_.c_str(), 1); }

    std::string folder() const { return QVAppearancePanel::appearanceDirectory(); }
    std::string file(const std::string& name) const { return folder() + "/" + name; }
    void write(const std::string& name, const Data* data) {
        std::filesystem::create_directories(folder());
        // The assertion leaves only this helper when it fails, so the test goes on and fails again
        // at whatever it expected from the file.
        ASSERT_TRUE(writeToFile(data->span(), file(name), false));
    }
    void writeKeyed(const std::string& name, Object* root) {
        write(name, KeyedArchiver::archivedDataWithRootObject(root).get());
    }
    void writeUnkeyed(const std::string& name, Object* root) {
        write(name, Archiver::archivedDataWithRootObject(root).get());
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
    // Returns whatever root the archive holds. Callers cast it to Array, and a wrong root then
    // becomes null, which sameAppearances() takes as different.
    Ref<Object> readKeyed(const std::string& name) const {
        return KeyedUnarchiver::unarchiveObjectWithData(FileManager::defaultManager()->contentsAtPath(file(name)).get());
    }
    Ref<Object> readUnkeyed(const std::string& name) const {
        return Unarchiver::unarchiveObjectWithData(FileManager::defaultManager()->contentsAtPath(file(name)).get());
    }
    // A palette as a new launch makes it.
    Ref<QVAppearancePanel> launch() { return make<QVAppearancePanel>(); }
    // Only the notification is posted. The application goes on running, so a test can look at the
    // files and the palette afterwards, and even quit more than once.
    void quit() {
        NotificationCenter::defaultCenter()->postNotificationName(NSApplicationWillTerminateNotification,
                                                                  Application::sharedApplication());
    }
    QVAppearanceSwatchCell* cell(QVAppearancePanel* palette, long row, long column) const {
        return dynamicCast<QVAppearanceSwatchCell>(palette->matrix()->cellAtRow(row, column));
    }
    // The texts of the modal alert, and OK pressed.
    void expectAlert(std::vector<std::string>* texts) {
        // Only queues the answer, so this has to be called before the action that raises the
        // alert, and the vector has to live until then. The window's title goes in first, then the
        // string of each control directly in its content view.
        harness.thenUser([this, texts](Window* modal) {
            ASSERT_TRUE(modal);
            texts->push_back(modal->title());
            for (const auto& view : modal->contentView()->subviews())
                if (auto* control = dynamicCast<Control>(view.get())) texts->push_back(control->stringValue());
            // The alert is modal, so the save under test cannot carry on until a button is
            // pressed.
            harness.pressButton(modal, "OK");
        });
    }

    // Members are destroyed in reverse order, so the harness goes before the scratch folder it may
    // still be using.
    ScratchFolder home_;
    std::string previousHome_;
    AppHarness harness;
};

TEST_F(AppearancePanelTest, AFirstRunShowsTheDefaultsThenEmptyCellsAndQuittingWritesBothFiles) {
    QVAppearancePanel* palette = QVAppearancePanel::appearancePanel();
    EXPECT_EQ(palette, QVAppearancePanel::appearancePanel());
    EXPECT_EQ(palette->title(), "Appearances");
    EXPECT_EQ(palette->level(), NormalWindowLevel);
    EXPECT_TRUE(palette->styleMask() & ResizableWindowMask);
    EXPECT_TRUE(palette->styleMask() & UtilityWindowMask);
    EXPECT_EQ(palette->frameAutosaveName(), "Appearance Panel");
    QVApperanceMatrix* grid = palette->matrix();
    EXPECT_EQ(grid->numberOfRows(), 5);
    EXPECT_EQ(grid->numberOfColumns(), 3);
    EXPECT_EQ(grid->cellSize(), (Size{60, 40}));
    EXPECT_EQ(grid->intercellSpacing(), (Size{1, 1}));
    // Three cells of 60 with two gaps of 1 make 182, and five cells of 40 with four gaps of 1 make
    // 204.
    EXPECT_EQ(palette->contentRectForFrameRect(palette->frame()).size, (Size{182, 204}));
    EXPECT_EQ(grid->delegate(), palette);

    Ref<Array> rectangle = metaclassCast<ZNRGraphic>(ZNRRectangle::classObject())->defaultStyles();
    Ref<Array> polyCurve = metaclassCast<ZNRGraphic>(ZNRPolyCurve::classObject())->defaultStyles();
    struct Expected {
        long row, column;
        Array* styles;
        bool shadow;
    };
    // The four defaults fill the grid row by row: the rectangle's and the poly curve's default
    // styles without a shadow, then the same two with one. With three columns the fourth lands in
    // row 1, column 0.
    for (const Expected& e : {Expected{0, 0, rectangle.get(), false}, Expected{0, 1, polyCurve.get(), false},
                              Expected{0, 2, rectangle.get(), true}, Expected{1, 0, polyCurve.get(), true}}) {
        QVAppearanceSwatchCell* swatch = cell(palette, e.row, e.column);
        EXPECT_TRUE(swatch->styles()->isEqual(e.styles)) << e.row << "," << e.column;
        EXPECT_EQ(swatch->shadow() != nullptr, e.shadow) << e.row << "," << e.column;
    }
    // Indexes 4 to 14 are the rest of the 5 x 3 grid. Index 4, for example, is row 1, column 1.
    for (long index = 4; index < 15; ++index)
        EXPECT_TRUE(cell(palette, index / 3, index % 3)->appearance()->isEqual(QVAppearancePanel::noStyles().get()));
    // The collection holds only the four defaults. The eleven empty cells are shown by the grid
    // without having entries.
    ASSERT_EQ(palette->appearanceCollection()->count(), 4u);
    EXPECT_FALSE(exists("Appearances")) << "nothing is saved before the quit";

    quit();
    auto keyed = dynamicCast<Array>(readKeyed("Appearances.bplist"));
    auto unkeyed = dynamicCast<Array>(readUnkeyed("Appearances"));
    EXPECT_TRUE(sameAppearances(keyed.get(), palette->appearanceCollection()));
    EXPECT_TRUE(sameAppearances(unkeyed.get(), palette->appearanceCollection()));
    // A binary property list starts with these six characters, so this tells the binary form from
    // an XML one.
    EXPECT_EQ(paletteFileBytes(file("Appearances.bplist")).substr(0, 6), "bplist");
}

TEST_F(AppearancePanelTest, TheKeyedFileIsReadFirstThenTheUnkeyedOneThenStyles) {
    // The three files hold 3, 7 and 9 entries, so the count alone tells which one was read.
    // Removing them in order of preference uncovers the next source each time.
    writeKeyed("Appearances.bplist", paletteAppearances(3).get());
    writeUnkeyed("Appearances", paletteAppearances(7).get());
    writeUnkeyed("Styles", paletteAppearances(9).get());
    // Told apart by their lengths: the unkeyed archive keeps colours in single precision.
    EXPECT_TRUE(sameAppearances(launch()->appearanceCollection(), paletteAppearances(3).get()));
    std::filesystem::remove(file("Appearances.bplist"));
    EXPECT_EQ(launch()->appearanceCollection()->count(), 7u);
    std::filesystem::remove(file("Appearances"));
    EXPECT_EQ(launch()->appearanceCollection()->count(), 9u);
}

TEST_F(AppearancePanelTest, OnlyStylesIsReadAndLeftAloneWhileQuittingWritesBothNewFiles) {
    writeUnkeyed("Styles", paletteAppearances(6).get());
    // The bytes are kept from before the palette exists, so a rewrite at launch would be noticed
    // as well as one at quit.
    const std::string styles = paletteFileBytes(file("Styles"));
    QVAppearancePanel* palette = QVAppearancePanel::appearancePanel();
    EXPECT_EQ(palette->appearanceCollection()->count(), 6u);
    quit();
    EXPECT_EQ(paletteFileBytes(file("Styles")), styles);
    ASSERT_TRUE(exists("Appearances"));
    EXPECT_TRUE(sameAppearances(dynamicCast<Array>(readKeyed("Appearances.bplist")).get(),
                                palette->appearanceCollection()));
    // Now the keyed file still holds six entries while Styles holds two, so a launch that fell
    // back to Styles would show a different collection.
    std::filesystem::remove(file("Appearances"));
    writeUnkeyed("Styles", paletteAppearances(2).get());
    EXPECT_TRUE(sameAppearances(launch()->appearanceCollection(), palette->appearanceCollection()))
        << "the next launch reads the keyed file";
}

// Each case makes the keyed file unusable in another way, launches, and checks which source was
// used instead. It then saves twice: the first save has to move the bad file aside, and the second
// finds a good file and has to leave it out of that.
TEST_F(AppearancePanelTest, AFileThatCannotBeReadCountsAsAbsentAndIsKeptBesideBeforeASaveReplacesIt) {
    struct Case {
        const char* what;
        Ref<Data> keyed;
        bool unkeyedToo;
    };
    // Has the opening characters of a binary property list, so a look at the first bytes alone
    // would not reject it.
    const Ref<Data> notAnArchive = Data::with(std::string_view("bplist00 but nothing after"));
    // A sound archive whose root is a string, so unarchiving works and only the check of the
    // root's type can turn it down.
    const Ref<Data> noArray = KeyedArchiver::archivedDataWithRootObject(String::with("Appearances").get());
    // One good entry beside a bad one. The whole file is refused, because keeping the good entry
    // would give a count of 1 and not the 4 defaults expected below.
    Ref<MutableArray> mixed = make<MutableArray>();
    mixed->addObject(paletteFill(1, 0, 0).get());
    mixed->addObject(String::with("no appearance").get());
    const Ref<Data> notAllAppearances = KeyedArchiver::archivedDataWithRootObject(mixed.get());
    for (const Case& c : {Case{"damaged bytes", notAnArchive, true}, Case{"a root that is no array", noArray, true},
                          Case{"an entry that is no appearance", notAllAppearances, false}}) {
        SCOPED_TRACE(c.what);
        // Each case starts without files. Otherwise the unkeyed file written for the second case
        // would still be there for the third, which expects the defaults.
        std::filesystem::remove_all(folder());
        write("Appearances.bplist", c.keyed.get());
        if (c.unkeyedToo) writeUnkeyed("Appearances", paletteAppearances(5).get());
        Ref<QVAppearancePanel> palette = launch();
        EXPECT_EQ(palette->appearanceCollection()->count(), c.unkeyedToo ? 5u : 4u) << "the next source, else the defaults";
        // Read before the save, since afterwards this name belongs to the new file and the old
        // bytes are found only under the .damaged name.
        const std::string damaged = paletteFileBytes(file("Appearances.bplist"));
        palette->saveAppearances();
        EXPECT_EQ(paletteFileBytes(file("Appearances.bplist.damaged")), damaged);
        EXPECT_TRUE(sameAppearances(dynamicCast<Array>(readKeyed("Appearances.bplist")).get(),
                                    palette->appearanceCollection()));
        palette->saveAppearances();
        EXPECT_FALSE(exists("Appearances.bplist 2.damaged")) << "a good file is not set aside";
    }
}

TEST_F(AppearancePanelTest, TheGridSnapsToWholeCellsAndNeverHasFewerThanTwoByTwo) {
    Ref<QVAppearancePanel> palette = launch();
    struct Case {
        Size content;
        long rows, columns;
    };
    // Each count is the size rounded to whole cells plus gaps. The columns here follow (max(width,
    // 60) + 30 + 1) / 61, so 90 gives 121 / 61 = 1 and 91 gives 122 / 61 = 2. Results that come
    // out too small are then raised: 182 x 40 gives 1 x 3 and becomes 2 x 3, while 304 x 40 stays
    // a single row of five.
    for (const Case& c : {Case{{182, 204}, 5, 3}, Case{{0, 0}, 2, 2}, Case{{60, 40}, 2, 2}, Case{{60, 19}, 2, 2},
                          Case{{304, 40}, 1, 5}, Case{{182, 40}, 2, 3}, Case{{90, 60}, 2, 2}, Case{{91, 61}, 2, 2},
                          Case{{213, 300}, 7, 4}}) {
        long rows = 0, columns = 0;
        palette->matrixRowsColumnsForSize(&rows, &columns, c.content);
        EXPECT_EQ(rows, c.rows) << c.content.width << " x " << c.content.height;
        EXPECT_EQ(columns, c.columns) << c.content.width << " x " << c.content.height;
    }
    long rowsOnly = 0;
    // Either count may be asked for alone by passing null for the other. Raising needs both, so
    // the plain rounded value comes back.
    palette->matrixRowsColumnsForSize(&rowsOnly, nullptr, {0, 0});
    EXPECT_EQ(rowsOnly, 1) << "a single count is never raised to 2";
    for (float height : {0.0f, 40.0f, 60.0f, 61.0f, 100.0f, 204.0f}) {
        palette->matrixRowsColumnsForSize(&rowsOnly, nullptr, {0, height});
        // The same rounding for rows, with a pitch of 41. A height of 60 gives 81 / 41 = 1, 61
        // gives 82 / 41 = 2 and 204 gives 225 / 41 = 5.
        EXPECT_EQ(rowsOnly, static_cast<long>((std::max(height, 40.0f) + 20 + 1) / 41)) << height;
    }
    // The resize hook deals in frame sizes, so the content size is converted on the way in and
    // back on the way out. A content of 200 x 30 rounds to three columns and one row, is raised to
    // two rows, and ends as 3 * 60 + 2 = 182 by 2 * 40 + 1 = 81.
    const Size proposed = palette->frameRectForContentRect({{0, 0}, {200, 30}}).size;
    EXPECT_EQ(palette->contentRectForFrameRect({{0, 0}, palette->windowWillResizeToSize(palette.get(), proposed)}).size,
              (Size{182, 81}))
        << "a proposed 1 x 3 becomes 2 x 3";
}

TEST_F(AppearancePanelTest, ResizingFlowsTheCollectionRowByRowAndKeepsAllOfIt) {
    writeKeyed("Appearances.bplist", paletteAppearances(20).get());
    QVAppearancePanel* palette = QVAppearancePanel::appearancePanel();
    // 121 x 81 is exactly two cells and one gap each way, so no snapping blurs the result.
    palette->setFrame(palette->frameRectForContentRect({{100, 100}, {121, 81}}), false);
    QVApperanceMatrix* grid = palette->matrix();
    ASSERT_EQ(grid->numberOfRows(), 2);
    ASSERT_EQ(grid->numberOfColumns(), 2);
    EXPECT_EQ(grid->frame(), (Rect{{0, 0}, {121, 81}}));
    // In a grid two columns wide, row 1, column 0 shows entry 1 * 2 + 0 = 2. At the default three
    // columns it would be entry 3.
    EXPECT_TRUE(cell(palette, 1, 0)->appearance()->isEqual(paletteAppearances(20)->objectAtIndex(2)));
    // Only 4 of the 20 entries are on show at this point, so a save that went by the cells would
    // lose the other 16.
    quit();
    EXPECT_EQ(dynamicCast<Array>(readKeyed("Appearances.bplist"))->count(), 20u);
    // 4 * 60 + 3 = 243 and 4 * 40 + 3 = 163 make a 4 x 4 grid, whose last cell shows entry 3 * 4 +
    // 3 = 15. Entries 16 to 19 stay in the collection without a cell.
    palette->setFrame(palette->frameRectForContentRect({{100, 100}, {243, 163}}), false);
    ASSERT_EQ(grid->numberOfColumns(), 4);
    EXPECT_TRUE(cell(palette, 3, 3)->appearance()->isEqual(paletteAppearances(20)->objectAtIndex(15)));
    EXPECT_EQ(palette->appearanceCollection()->count(), 20u);
}

// A document with two rectangles on its first page and nothing selected. No page is added, as
// page() takes the one a new document comes with.
struct PaletteDocument {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    Ref<ZNRRectangle> first = make<ZNRRectangle>();
    Ref<ZNRRectangle> second = make<ZNRRectangle>();
    ZNRPage* page() const { return document->pageAtIndex(0); }
    PaletteDocument() {
        // The palette is never handed a document by the tests. It can only find this one through
        // the shared controller.
        ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
        first->setBounds({{10, 10}, {50, 30}});
        second->setBounds({{100, 10}, {50, 30}});
        page()->addGraphic(first.get());
        page()->addGraphic(second.get());
        // Clears whatever the setup registered, so that an undo name or an undo in a test can only
        // come from the palette.
        document->undoManager()->removeAllActions();
    }
};

TEST_F(AppearancePanelTest, SetAndDoubleClickApplyTheCellToTheSelectionAsOneNamedStep) {
    writeKeyed("Appearances.bplist", paletteAppearances(4, 1).get());
    QVAppearancePanel* palette = QVAppearancePanel::appearancePanel();
    PaletteDocument paper;
    // Taken from the first rectangle but compared with the second at the end. Both are made alike,
    // so they start with equal appearances.
    Ref<Dictionary> before = paper.first->appearance();
    // Cell (0, 2) is entry 2, red 0.02 with full blue, and cell (1, 0) used further down is entry
    // 3. They differ, so each application can be told from the other.
    palette->matrix()->selectCellAtRow(0, 2);
    const Ref<Dictionary> chosen = cell(palette, 0, 2)->appearance();

    paper.page()->addGraphicToSelection(paper.first.get());
    // With a single graphic selected, the undo name carries that graphic's own name.
    palette->setSelectionAppearance(nullptr);
    EXPECT_TRUE(paper.first->appearance()->isEqual(chosen.get()));
    EXPECT_EQ(paper.document->undoManager()->undoActionName(),
              "set " + paper.first->localizedNameForUndo() + " appearance");

    // The first rectangle is still selected, so the step now covers two graphics and its name
    // turns to the general word.
    paper.page()->addGraphicToSelection(paper.second.get());
    palette->matrix()->selectCellAtRow(1, 0);
    palette->setSelectionAppearanceAction(palette->matrix());
    EXPECT_TRUE(paper.second->appearance()->isEqual(cell(palette, 1, 0)->appearance().get()));
    EXPECT_EQ(paper.document->undoManager()->undoActionName(), "set graphics appearance");
    // The first rectangle returns to what the earlier step gave it, not to its default, which
    // shows that the two applications are separate steps and that this one holds both graphics.
    paper.document->undoManager()->undo();
    EXPECT_TRUE(paper.first->appearance()->isEqual(chosen.get())) << "one step undoes both";
    EXPECT_TRUE(paper.second->appearance()->isEqual(before.get()));
}

TEST_F(AppearancePanelTest, SetBeepsAndIsDisabledWhereItWouldChangeNothingOrALockedGraphic) {
    QVAppearancePanel* palette = QVAppearancePanel::appearancePanel();
    // The palette is asked about an item by its selector, so a loose item with the right one is
    // enough to test validation without opening a menu.
    Ref<MenuItem> set = make<MenuItem>("Set", SEL("setSelectionAppearance:"), "");
    // A filled cell is chosen from the start, so that the refusals up to the last one come from
    // the document and not from a missing choice.
    palette->matrix()->selectCellAtRow(0, 0);
    // The beep count is a running total, so only the difference across the action means anything.
    auto beepsFor = [&](auto&& action) {
        const int before = BeepCount();
        action();
        return BeepCount() - before;
    };
    EXPECT_EQ(beepsFor([&] { palette->setSelectionAppearance(nullptr); }), 1) << "no document";
    EXPECT_FALSE(palette->validateMenuItem(set.get()));

    PaletteDocument paper;
    EXPECT_EQ(beepsFor([&] { palette->setSelectionAppearance(nullptr); }), 1) << "nothing selected";
    EXPECT_FALSE(palette->validateMenuItem(set.get()));

    paper.page()->addGraphicToSelection(paper.first.get());
    const Ref<Dictionary> kept = paper.first->appearance();
    paper.document->setLocked(true);
    EXPECT_EQ(beepsFor([&] { palette->setSelectionAppearanceAction(palette->matrix()); }), 1) << "a locked document";
    EXPECT_TRUE(paper.first->appearance()->isEqual(kept.get()));
    EXPECT_FALSE(palette->validateMenuItem(set.get()));
    paper.document->setLocked(false);

    paper.first->layer()->setLocked(true);
    // The graphic is selected again after the layer is locked, so that the beep comes from the
    // lock and not from an empty selection.
    paper.page()->addGraphicToSelection(paper.first.get());
    EXPECT_EQ(beepsFor([&] { palette->setSelectionAppearanceAction(palette->matrix()); }), 1) << "a locked layer";
    EXPECT_TRUE(paper.first->appearance()->isEqual(kept.get()));
    EXPECT_FALSE(palette->validateMenuItem(set.get()));

    paper.first->layer()->setLocked(false);
    paper.page()->addGraphicToSelection(paper.first.get());
    // With document and layer unlocked, a graphic selected and a cell chosen, the item is enabled.
    // That proves the refusals above were not permanent, and leaves the missing cell as the sole
    // cause of the last beep.
    EXPECT_TRUE(palette->validateMenuItem(set.get()));
    palette->matrix()->deselectAllCells();
    EXPECT_EQ(beepsFor([&] { palette->setSelectionAppearance(nullptr); }), 1) << "no cell chosen";
    EXPECT_TRUE(paper.first->appearance()->isEqual(kept.get()));
}

TEST_F(AppearancePanelTest, DeleteEmptiesTheCellAndItsEntryAndIsDisabledOnAnEmptyCell) {
    QVAppearancePanel* palette = QVAppearancePanel::appearancePanel();
    Ref<MenuItem> remove = make<MenuItem>("Delete", SEL("deleteAppearance:"), "");
    EXPECT_FALSE(palette->validateMenuItem(remove.get())) << "no cell chosen";
    palette->matrix()->selectCellAtRow(0, 2);
    EXPECT_TRUE(palette->validateMenuItem(remove.get()));
    // The entry is overwritten by an empty appearance and not taken out, so the count stays at 4
    // and entry 3 keeps its place in the grid.
    palette->deleteAppearance(nullptr);
    EXPECT_TRUE(cell(palette, 0, 2)->appearance()->isEqual(QVAppearancePanel::noStyles().get()));
    EXPECT_TRUE(dynamicCast<Dictionary>(palette->appearanceCollection()->objectAtIndex(2))
                    ->isEqual(QVAppearancePanel::noStyles().get()));
    EXPECT_EQ(palette->appearanceCollection()->count(), 4u);
    // The cell is still selected, so the item is disabled now because the cell is empty, unlike at
    // the start where no cell was chosen.
    EXPECT_FALSE(palette->validateMenuItem(remove.get()));
}

// Adds a source window and the drag pasteboard to the palette fixture. A test either fills the
// pasteboard and calls dropIntoCell(), or starts a real drag from a cell with the harness.
class AppearancePaletteDragTest : public AppearancePanelTest {
protected:
    // The point of a cell in the palette's window.
    Point pointOfCell(long row, long column) const {
        // Cells repeat every 61 across and 41 down, and 30 and 20 lead to a cell's middle. Window
        // y grows upwards while rows count from the top, hence the subtraction: at a content
        // height of 204, cell (4, 2) lies at x 152, y 204 - 184 = 20.
        return {column * 61.0f + 30, palette->contentView()->frame().size.height - (row * 41.0f + 20)};
    }
    // Drags the pasteboard's contents from another window into a cell of the palette.
    DragOperation dropIntoCell(long row, long column) {
        // Starts as a value that no caller expects, so a drag that never ran fails the test even
        // where a refusal is the right outcome.
        DragOperation dropped = DragOperationEvery;
        // The moves have to be queued before the drag starts, since they are played while
        // dragImage below is in progress.
        harness.duringDrags([&](DragSession* session) {
            session->moveTo(palette, pointOfCell(row, column));
            dropped = session->drop();
        });
        Ref<Event> press = Event::mouseEvent(EventType::LeftMouseDown, {20, 20}, 0, source.get(), 1);
        origin->dragImage(make<Image>(Size{16, 16}).get(), {10, 10}, {0, 0}, press.get(), pasteboard, nullptr, true);
        harness.runUntilIdle();
        return dropped;
    }

    // The base class constructor has run by the time this is initialised, so the palette already
    // reads from the scratch folder.
    QVAppearancePanel* palette = QVAppearancePanel::appearancePanel();
    Ref<Window> source = harness.showWindow({{600, 100}, {100, 100}});
    Ref<View> origin = make<View>(Rect{{0, 0}, {100, 100}});
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);

    AppearancePaletteDragTest() {
        source->contentView()->addSubview(origin.get());
        palette->orderFront(nullptr);
    }
};

TEST_F(AppearancePaletteDragTest, ADropIntoCellFourteenPadsTheCollectionWithEmptyAppearances) {
    const Ref<Dictionary> dropped = paletteFill(0, 0.5, 1);
    // Starts the pasteboard afresh with no types, so what the writer adds is all there is to drop.
    pasteboard->declareTypes({}, nullptr);
    ASSERT_TRUE(ZNRWriteAppearanceToPasteboard(dropped.get(), pasteboard));
    // Row 4, column 2 is entry 4 * 3 + 2 = 14. The collection has 4 entries, so 4 to 13 must be
    // filled with empty appearances before the dropped one can take its index.
    EXPECT_EQ(dropIntoCell(4, 2), DragOperationGeneric);
    MutableArray* collection = palette->appearanceCollection();
    ASSERT_EQ(collection->count(), 15u);
    for (std::size_t index = 4; index < 14; ++index)
        EXPECT_TRUE(collection->objectAtIndex(index)->isEqual(QVAppearancePanel::noStyles().get())) << index;
    EXPECT_TRUE(collection->objectAtIndex(14)->isEqual(dropped.get()));
    EXPECT_TRUE(cell(palette, 4, 2)->appearance()->isEqual(dropped.get()));
}

TEST_F(AppearancePaletteDragTest, ADropWithoutAnAppearanceChangesNeitherTheCellNorTheCollection) {
    // The type is the right one and only the data is unreadable, so the refusal has to come from
    // reading the contents.
    pasteboard->declareTypes({QuiveraEngineAppearancePasteboardType}, nullptr);
    pasteboard->setData(Data::with(std::string_view("garbage")).get(), QuiveraEngineAppearancePasteboardType);
    const Ref<Dictionary> kept = cell(palette, 0, 1)->appearance();
    EXPECT_EQ(dropIntoCell(0, 1), DragOperationNone);
    EXPECT_TRUE(cell(palette, 0, 1)->appearance()->isEqual(kept.get()));
    EXPECT_EQ(palette->appearanceCollection()->count(), 4u);
    // A destination cell left set would keep its drop ring after the refused drop.
    EXPECT_EQ(palette->matrix()->dragDestinationCell(), nullptr);
}

TEST_F(AppearancePaletteDragTest, DraggingACellOntoAnotherCopiesItAndTheSourceKeepsItsOwn) {
    const Ref<Dictionary> first = cell(palette, 0, 0)->appearance();
    Ref<Dictionary> carried;
    harness.duringDrags([&](DragSession* session) {
        // Taken from the pasteboard while the drag is under way, so it shows what the source cell
        // itself put there.
        carried = ZNRAppearanceFromPasteboard(session->info()->draggingPasteboard());
        session->moveTo(palette, pointOfCell(2, 1));
        session->drop();
    });
    // A pull of 6 across and 4 down is enough to begin a drag and stays inside cell (0, 0). The
    // queued moves then carry it to cell (2, 1).
    harness.drag(palette, pointOfCell(0, 0), {pointOfCell(0, 0).x + 6, pointOfCell(0, 0).y - 4});
    ASSERT_TRUE(carried) << "the drag carries the appearance under the type the page's drop handler reads";
    EXPECT_TRUE(carried->isEqual(first.get()));
    EXPECT_TRUE(cell(palette, 2, 1)->appearance()->isEqual(first.get()));
    EXPECT_TRUE(cell(palette, 0, 0)->appearance()->isEqual(first.get()));
    // Cell (2, 1) is entry 2 * 3 + 1 = 7, so this drop also has to pad the collection past its
    // four entries.
    EXPECT_TRUE(palette->appearanceCollection()->objectAtIndex(7)->isEqual(first.get()));
}

TEST_F(AppearancePaletteDragTest, ARightClickRingsItsCellWhileTheMenuIsUpAndDeleteIsChosenByKeyboard) {
    ASSERT_TRUE(palette->matrix()->shouldDelayWindowOrderingForEvent(
        Event::mouseEvent(EventType::LeftMouseDown, pointOfCell(0, 1), 0, palette, 1).get()))
        << "a drag starts from the palette without bringing it forward";
    bool ringedWhileUp = false;
    // Queued before the click, because it has to run while the menu is up. The highlight is read
    // first, since choosing an item closes the menu and takes the ring away.
    harness.thenUser([&](Window*) {
        ringedWhileUp = cell(palette, 0, 1)->isHighlighted();
        Window* menu = AppHarness::menuWindow();
        ASSERT_TRUE(menu);
        // From a menu with nothing marked, two presses of the down arrow reach the second item and
        // return chooses it. The emptied cell below shows that this item is Delete.
        for (char32_t key : {char32_t(DownArrowFunctionKey), char32_t(DownArrowFunctionKey),
                             char32_t(CarriageReturnCharacter)})
            harness.postKey(menu, key);
    });
    harness.postMouse(EventType::RightMouseDown, palette, pointOfCell(0, 1));
    harness.runUntilIdle();
    EXPECT_EQ(harness.answersLeft(), 0u) << "the grid's menu was shown";
    EXPECT_TRUE(ringedWhileUp);
    EXPECT_FALSE(cell(palette, 0, 1)->isHighlighted());
    EXPECT_EQ(palette->matrix()->selectedCell(), cell(palette, 0, 1));
    EXPECT_TRUE(cell(palette, 0, 1)->appearance()->isEqual(QVAppearancePanel::noStyles().get()));
    EXPECT_TRUE(palette->appearanceCollection()->objectAtIndex(1)->isEqual(QVAppearancePanel::noStyles().get()));
}

TEST_F(AppearancePanelTest, AFolderOrFileThatCannotBeWrittenIsSaidAndTheOtherFileIsStillWritten) {
    Ref<QVAppearancePanel> palette = launch();
    // The folder's place taken by a file: nothing can be written.
    std::filesystem::create_directories(std::filesystem::path(folder()).parent_path());
    // A plain file at the folder's path makes creating the directory fail. Its parent has to exist
    // first, or this file could not be made either.
    std::ofstream(folder()) << "in the way";
    std::vector<std::string> texts;
    expectAlert(&texts);
    // No file is attempted without the folder, so one alert with one message covers both.
    palette->saveAppearances();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Appearances"), texts.end()) << "titled with the palette's title";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Can't create directory " + folder() + "\nAppearances not saved"),
              texts.end());
    // The obstacle has to go, or the folder for the second half could not be created.
    std::filesystem::remove(folder());

    // The unkeyed file's place taken by a folder: that file fails, the keyed one is written.
    std::filesystem::create_directories(file("Appearances"));
    // Emptied so that the texts checked next can only come from the second alert.
    texts.clear();
    expectAlert(&texts);
    palette->saveAppearances();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Can't save appearances to file " + file("Appearances")),
              texts.end());
    // The failure of the unkeyed file must not keep the keyed one from being written.
    EXPECT_TRUE(sameAppearances(dynamicCast<Array>(readKeyed("Appearances.bplist")).get(),
                                palette->appearanceCollection()));
    // Both queued answers were used, so each save did raise its alert.
    EXPECT_EQ(harness.answersLeft(), 0u);
}

} // namespace
