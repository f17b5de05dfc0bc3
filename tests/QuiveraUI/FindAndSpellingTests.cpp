// Find and spelling in a document window: the walk over the selected page's
// graphics (group children before what follows the group, table cells),
// the graphic holding a match edited with the match selected, Find Next
// keeping its place, words inside merge tokens passed over, the beeps, and
// the replace operations on a selected match.
#include "QuiveraUI/documents/window/QVDocumentWindow.h"
#include "QuiveraUI/documents/find/ZNRDocumentSearchState.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"
#include "QuiveraUI/tools/QVParagraphTextTool.h"
#include "QuiveraUI/tools/QVTableTool.h"
#include "QuiveraUI/tools/QVToolBox.h"

#include "QVKApplication/text/KLTTextFinder.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/graphics/ZNRTableColumn.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextView.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/Application.h"
#include "appkit/AttributedString.h"
#include "appkit/MenuItem.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/SpellChecker.h"
#include "appkit/TextField.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"
#include "support/AppHarness.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace ns;

namespace {

// Opens a new untitled document for each test and keeps raw pointers into it. The page field stays
// the page that was selected at set-up: a test that selects another page must add graphics there
// itself, since text() and group() go on working on this first one.
class FindInDocument : public testing::Test {
protected:
    void SetUp() override {
        // The tool box is reached through a static accessor and is not made anew per test, so each
        // test puts its own tools under these names before a document is opened.
        box->registerTool("ParagraphText", textTool.get());
        box->registerTool("Table", tableTool.get());
        document = ZNRDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
            ZNRDocument::defaultDocumentType(), true);
        // A failed assertion in SetUp skips the test body but not TearDown, which is why TearDown
        // asks whether there is a document before closing it.
        ASSERT_TRUE(document);
        controller = dynamicCast<ZNRDocumentWindowController>(document->windowControllers().front().get());
        ASSERT_TRUE(controller);
        window = dynamicCast<QVDocumentWindow>(controller->window());
        page = controller->selectedPageView()->page();
        // What opening the window has queued runs here, so that it can't land in the middle of a
        // test's first search.
        harness.runUntilIdle();
    }
    void TearDown() override {
        if (document) document->close();
    }

    // Stacks the graphics down the page by their number: with none there yet the top is at 50,
    // with one at 90, which leaves a gap of 10 between boxes 30 high. The local reference ends
    // with the method, so the returned pointer is good only while the page holds the graphic.
    ZNRParagraphText* text(const std::string& string) {
        Ref<ZNRParagraphText> graphic = make<ZNRParagraphText>();
        graphic->setBounds({{50, 50 + 40.0f * page->allGraphics().size()}, {200, 30}});
        graphic->setAttributedString(AttributedString::with(string).get());
        page->addGraphic(graphic.get());
        return graphic.get();
    }
    // The returned reference is dropped at once; the raw pointer relies on the page holding the
    // new group.
    ZNRGraphic* group(const ZNRGraphicList& graphics) { return page->groupGraphics(graphics).get(); }

    // Types the string into the find panel's field, as the user does.
    void findString(const std::string& string) {
        KLTTextFinder* finder = KLTTextFinder::sharedInstance();
        finder->findPanel();
        finder->findTextField()->setStringValue(string);
    }
    // Finds, then tells which graphic is edited and what is selected in it.
    std::string find(bool forwards = true) {
        // The result is not passed on, so after a failed search the string describes whatever is
        // still edited. Tests that need the result call the controller directly.
        controller->find(forwards);
        harness.runUntilIdle();
        return editedSelection();
    }
    // Gives the text, then the selection as location and length: "beta word @5+4" means four
    // characters from offset 5. The text is read from the graphic and the range from the window's
    // editor, so a match in the wrong graphic shows as well as a wrong range.
    std::string editedSelection() const {
        auto* edited = dynamicCast<ZNRShape>(document->editingGraphic());
        ZNRMergeTokenTextView* editor = window->editTextView();
        // Both halves matter: a graphic the document still counts as edited is not enough if the
        // keyboard focus is elsewhere.
        if (!edited || window->firstResponder() != editor) return "(not editing)";
        Range selected = editor->selectedRange();
        return edited->attributedString()->string() + " @" + std::to_string(selected.location) + "+" +
               std::to_string(selected.length);
    }

    // Declared first, so it is constructed before the tool box is asked for and the tools are
    // made, and is destroyed after the tools.
    AppHarness harness;
    QVToolBox* box = QVToolBox::toolBox();
    Ref<QVParagraphTextTool> textTool = make<QVParagraphTextTool>();
    Ref<QVTableTool> tableTool = make<QVTableTool>();
    ZNRDocument* document = nullptr;
    ZNRDocumentWindowController* controller = nullptr;
    QVDocumentWindow* window = nullptr;
    ZNRPage* page = nullptr;
};

// In page order the matches are beta at 5, gamma at 6 and 11, and delta at 6. Four searches use
// them up and the fifth has to wrap, passing the graphic without a match that was selected at the
// start.
TEST_F(FindInDocument, SearchesGroupChildrenFirstThenGoesOnFromTheMatchAndWrapsRoundThePage) {
    ZNRGraphic* first = text("no match here");
    group({Ref<ZNRGraphic>(text("beta word")), Ref<ZNRGraphic>(text("gamma word word"))});
    text("delta word");
    page->setSelectedGraphic(first);
    // Building the page may have recorded undo steps; with those gone, canUndo() at the end speaks
    // for the searches alone.
    document->undoManager()->removeAllActions();
    findString("word");
    EXPECT_EQ(find(), "beta word @5+4") << "the group's children come before the graphic after the group";
    EXPECT_EQ(find(), "gamma word word @6+4");
    EXPECT_EQ(find(), "gamma word word @11+4") << "the rest of the edited text before the next graphic";
    EXPECT_EQ(find(), "delta word @6+4");
    EXPECT_EQ(find(), "beta word @5+4") << "round the page again";
    // The selected match is the only one in beta's text, so the walk leaves the group at its
    // front, passes the plain graphic and wraps to the last graphic on the page.
    EXPECT_EQ(find(false), "delta word @6+4") << "backwards, from the group's first child";
    EXPECT_EQ(page->keyGraphic(), nullptr) << "the walk left the group";
    EXPECT_FALSE(document->undoManager()->canUndo()) << "searching is not an edit";
}

TEST_F(FindInDocument, FindsTextInATablesCellsAndLeavesNothingToUndo) {
    text("before");
    Ref<ZNRTable> table = ZNRTable::tableWithColumns(3);
    table->setBounds({{50, 300}, {300, 120}});
    page->addGraphic(table.get());
    // Column indexes start at 0, so this is the last of three, and the walk must step through two
    // columns without a match before it gets here.
    table->columnAtIndex(2)->dataCell()->setAttributedString(AttributedString::with("a needle").get());
    document->undoManager()->removeAllActions();
    page->setSelectedGraphic(page->allGraphics().front().get());
    findString("needle");
    EXPECT_EQ(find(), "a needle @2+6");
    EXPECT_EQ(document->editingGraphic(), table->columnAtIndex(2)->dataCell());
    // While the cell is edited, the page's own selection is the table that contains it, not the
    // cell.
    EXPECT_EQ(page->selectedGraphic(), table.get());
    EXPECT_FALSE(document->undoManager()->canUndo()) << "stepping through columns and cells is not an edit";
}

// From a selected cell (a table's column and its cell selected, the cell
// not edited) the walk goes on with the cells after it, not from the
// table's first column.
TEST_F(FindInDocument, TheWalkStartsAfterTheDeepestSelectedComponent) {
    // Each cell has a match at offset 7, so only the digit in the text tells where the walk began:
    // from the table's first column it would find cell 0, from the selected cell itself cell 1.
    Ref<ZNRTable> table = ZNRTable::tableWithColumns(3);
    table->setBounds({{50, 300}, {300, 120}});
    page->addGraphic(table.get());
    for (std::size_t c = 0; c < 3; ++c)
        table->columnAtIndex(c)->dataCell()->setAttributedString(
            AttributedString::with("cell " + std::to_string(c) + " pin").get());
    page->setSelectedGraphic(table.get());
    // The selection is nested from the outside in: the table points to its column, and the column
    // in turn to its cell. Stopping at the table or the column would not be the deepest selection.
    table->setSelectedComponent(table->columnAtIndex(1));
    table->columnAtIndex(1)->setSelectedComponent(table->columnAtIndex(1)->dataCell());
    findString("pin");
    EXPECT_EQ(find(), "cell 2 pin @7+3");
}

// The selected page is searched first; a match on another page selects that
// page and edits the text there; nothing found leaves every page as it was.
TEST_F(FindInDocument, GoesOnToThePageWithTheMatchAndBackRoundTheDocument) {
    ZNRGraphic* plain = text("nothing here");
    ZNRPage* first = page;
    ZNRPage* second = document->addPage();
    ZNRPage* third = document->addPage();
    // Made by hand because text() would put it on the first page.
    Ref<ZNRParagraphText> far = make<ZNRParagraphText>();
    far->setBounds({{50, 400}, {200, 30}});
    far->setAttributedString(AttributedString::with("the harvest came").get());
    third->addGraphic(far.get());
    // Selected outright, so the search starts from the first page whichever page adding the others
    // has left selected.
    document->setSelectedPage(first);
    harness.runUntilIdle();
    page->setSelectedGraphic(plain);
    findString("harvest");
    EXPECT_EQ(find(), "the harvest came @4+7");
    EXPECT_EQ(document->selectedPage(), third);
    EXPECT_EQ(third->selectedGraphic(), far.get());
    EXPECT_EQ(first->selectedGraphic(), plain) << "the first page's selection is as it was";
    EXPECT_TRUE(second->selectedGraphics().empty());

    // Backwards from the first page the walk comes to the last page first.
    document->setSelectedPage(first);
    harness.runUntilIdle();
    EXPECT_EQ(find(false), "the harvest came @4+7");

    // Nothing anywhere: every page keeps its selection, no rectangle left selected.
    document->setSelectedPage(first);
    harness.runUntilIdle();
    first->setSelectedGraphics({});
    findString("absent");
    // BeepCount() is a running total, so the tests compare the difference before and after a call.
    int beeps = BeepCount();
    EXPECT_FALSE(controller->find(true));
    EXPECT_EQ(BeepCount() - beeps, 1);
    EXPECT_EQ(document->selectedPage(), first);
    EXPECT_TRUE(first->selectedGraphics().empty());
}

TEST_F(FindInDocument, BeepsAndLeavesTheSelectionForNothingToFindOrALockedDocument) {
    struct Case {
        const char* what;
        std::string string;
        bool locked;
        bool empty;
    };
    // Each case has just one reason to fail. The locked one looks for a word that is on the page,
    // so only the lock can stop it.
    const Case cases[] = {
        {"an empty find string", "", false, false},
        {"a locked document", "word", true, false},
        {"nothing found", "absent", false, false},
        {"a page without graphics", "word", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& graphic : page->allGraphics())
            page->removeGraphic(graphic.get());
        // Stays null for the page without graphics, where the check below then means that nothing
        // has become selected.
        ZNRGraphic* selected = nullptr;
        if (!c.empty) {
            text("some word");
            // Gives a failing walk a group to go into; the null key graphic below shows that it
            // does not stay inside.
            group({Ref<ZNRGraphic>(text("another word"))});
            selected = text("last word");
        }
        page->setSelectedGraphic(selected);
        document->setLocked(c.locked);
        findString(c.string);
        int beeps = BeepCount();
        EXPECT_FALSE(controller->find(true));
        EXPECT_EQ(BeepCount() - beeps, 1);
        EXPECT_EQ(page->selectedGraphic(), selected) << "the selection is as it was";
        EXPECT_EQ(page->keyGraphic(), nullptr);
        EXPECT_EQ(document->editingGraphic(), nullptr);
        // The lock must not carry over, since the next case begins by removing and adding
        // graphics.
        document->setLocked(false);
    }
}

// The state is a stack of levels and starts with one, so a single push makes two. Popping brings
// back the graphic of the level below; with no level left, the getter answers null and the setter
// has no effect.
TEST_F(FindInDocument, WalkStateAnswersNoneAndIgnoresSettersOnceEmpty) {
    Ref<ZNRDocumentSearchState> state = make<ZNRDocumentSearchState>();
    ZNRGraphic* graphic = text("x");
    state->setCurrentGraphic(graphic);
    state->pushState();
    EXPECT_EQ(state->count(), 2u);
    EXPECT_EQ(state->currentGraphic(), nullptr) << "a pushed level starts empty";
    state->popState();
    EXPECT_EQ(state->currentGraphic(), graphic);
    state->popState();
    // One pop more than there are levels: the count must stay at 0, where an unsigned count simply
    // reduced by one would wrap round to a huge number.
    state->popState();
    EXPECT_EQ(state->count(), 0u);
    state->setCurrentGraphic(graphic);
    EXPECT_EQ(state->currentGraphic(), nullptr);
    EXPECT_NE(state->description().find("ZNRDocumentSearchState"), std::string::npos);
}

// The matches are at 4 and 13. Both words have three letters, so the second match is still at 13
// after the first is replaced.
TEST_F(FindInDocument, ReplaceChangesOnlyTheSelectedMatchAsOneUndoableStep) {
    ZNRGraphic* first = text("one cat, two cat");
    page->setSelectedGraphic(first);
    findString("cat");
    KLTTextFinder::sharedInstance()->replaceTextField()->setStringValue("dog");
    int beeps = BeepCount();
    // The graphic is selected but not yet edited, so there is no selected match to replace, even
    // though its text contains the string.
    controller->replace(nullptr);
    EXPECT_EQ(BeepCount() - beeps, 1) << "nothing found yet to replace";
    EXPECT_EQ(find(), "one cat, two cat @4+3");
    controller->replaceAndFind(nullptr);
    harness.runUntilIdle();
    EXPECT_EQ(window->editTextView()->string(), "one dog, two cat");
    EXPECT_EQ(window->editTextView()->selectedRange().location, 13u) << "and on to the next match";
    // The undo is taken from the window, and a single one must bring back the whole word, not part
    // of the replacement.
    UndoManager* undo = window->undoManager();
    ASSERT_TRUE(undo && undo->canUndo());
    undo->undo();
    EXPECT_EQ(window->editTextView()->string(), "one cat, two cat");

    // The items share title and action and differ only in their tag, so validation has nothing
    // else to tell them apart by.
    auto item = [](long tag) {
        Ref<MenuItem> made = make<MenuItem>("Find", SEL("performFindPanelAction:"), "");
        made->setTag(tag);
        return made;
    };
    EXPECT_TRUE(controller->validatePerformFindPanelAction(item(2).get()));
    EXPECT_FALSE(controller->validatePerformFindPanelAction(item(4).get())) << "no Replace All over the page";
    beeps = BeepCount();
    // Called directly, past the menu's validation, it still only answers with a beep.
    controller->replaceAll(nullptr);
    EXPECT_EQ(BeepCount() - beeps, 1);
}

// Spelling against a small word list of the test's own.
class SpellInDocument : public FindInDocument {
protected:
    // The spell checker is shared and keeps its word list after the test, so what is loaded here
    // has to be put back in TearDown.
    void SetUp() override {
        FindInDocument::SetUp();
        std::string path = folder.path() + "/words";
        // The stream is a temporary: it is destroyed at the end of this statement, which flushes
        // and closes the file before the checker reads it. The misspellings used below, wrod, wurd
        // and zqxName, are not in the list.
        std::ofstream(path) << "a\nanother\nbeta\nhello\nhere\nis\nthe\nword\n";
        std::string error;
        ASSERT_TRUE(SpellChecker::sharedSpellChecker()->loadWordListFromFile(path, &error)) << error;
    }
    void TearDown() override {
        FindInDocument::TearDown();
        SpellChecker::sharedSpellChecker()->loadWordListFromFile(SpellChecker::defaultWordListPath());
    }
    // "hello " and a token whose name is not a word.
    ZNRParagraphText* withToken() {
        // Used for its place on the page only; the empty string is replaced below.
        ZNRParagraphText* graphic = text("");
        Ref<MutableAttributedString> string = make<MutableAttributedString>();
        string->appendAttributedString(AttributedString::with("hello ").get());
        Ref<MutableDictionary> attributes = make<MutableDictionary>();
        ZNRMergeToken::mergeToken("Person", "zqxName", ZNRValueClassNameString)
            ->addAttributesForMergeToken(attributes.get());
        // Only this run carries the token's attributes. Without them the same letters would be an
        // ordinary unknown word and would be reported.
        string->appendAttributedString(AttributedString::with("zqxName", attributes.get()).get());
        graphic->setAttributedString(string.get());
        return graphic;
    }
    std::string check() {
        controller->checkSpelling(nullptr);
        harness.runUntilIdle();
        return editedSelection();
    }
    ScratchFolder folder;
};

// The misspellings in the grouped text are at 8 and 18. The token stands before it and must be
// passed over; the misspelling in the graphic after it would be reported if a check from the
// editor left the edited text.
TEST_F(SpellInDocument, PassesOverTokensAndFromTheTextEditorStaysInTheEditedText) {
    withToken();
    group({Ref<ZNRGraphic>(text("another wrod here wurd"))});
    text("beta wurd");
    page->setSelectedGraphic(nullptr);
    EXPECT_EQ(check(), "another wrod here wurd @8+4") << "the token's name is no misspelling";
    EXPECT_EQ(SpellChecker::sharedSpellChecker()->spellingPanelWord(), "wrod");
    auto fromEditor = [&] {
        controller->checkSpellingForTextView(window->editTextView());
        harness.runUntilIdle();
        return editedSelection();
    };
    EXPECT_EQ(fromEditor(), "another wrod here wurd @18+4") << "on from the selection";
    EXPECT_EQ(fromEditor(), "another wrod here wurd @8+4") << "round the edited text, not on to the next graphic";

    // Acts on the selected word, wrod at 8, and then goes on to the next misspelling by itself,
    // without another check being asked for.
    controller->ignoreSpelling(nullptr);
    harness.runUntilIdle();
    EXPECT_EQ(editedSelection(), "another wrod here wurd @18+4") << "wrod ignored in this document";
    int beeps = BeepCount();
    // Now wurd is ignored too, so the edited text has no misspelling left, and the one in the next
    // graphic is not looked for.
    controller->ignoreSpelling(nullptr);
    harness.runUntilIdle();
    EXPECT_EQ(BeepCount() - beeps, 1) << "nothing left to report in the edited text";
    EXPECT_EQ(editedSelection(), "another wrod here wurd @18+4") << "the edited text stays as it was";
    // The replacement is read from the sender's string value, so a bare text field can take the
    // place of the panel's. The selection is still on wurd, which can be changed although it was
    // just ignored.
    Ref<TextField> guess = make<TextField>(Rect{{0, 0}, {80, 20}});
    guess->setStringValue("word");
    controller->changeSpelling(guess.get());
    EXPECT_EQ(window->editTextView()->string(), "another wrod here word");
}

TEST_F(SpellInDocument, ATokenAloneIsNoMisspellingAndALockedDocumentOnlyBeeps) {
    ZNRGraphic* only = withToken();
    page->setSelectedGraphic(only);
    int beeps = BeepCount();
    EXPECT_EQ(check(), "(not editing)");
    EXPECT_EQ(BeepCount() - beeps, 1);
    EXPECT_EQ(page->selectedGraphic(), only);

    // From here on the page has a real misspelling, so the second beep can come only from the
    // lock.
    text("wrod");
    document->setLocked(true);
    beeps = BeepCount();
    EXPECT_EQ(check(), "(not editing)");
    EXPECT_EQ(BeepCount() - beeps, 1);
    document->setLocked(false);
}

} // namespace
