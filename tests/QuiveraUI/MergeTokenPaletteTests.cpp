// The merge-token manager and palette: which sources are registered and
// valid, the order of the buttons and which source is shown, the guarded
// refresh, the report-group source, and inserting a token into the text
// being edited.
#include "MergeTokenFixture.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowser.h"
#include "QuiveraUI/inspection/merge-tokens/QVNoneMergeTokenSource.h"

#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "QVKPreferences/KLTPreference.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextView.h"
#include "appkit/Box.h"
#include "appkit/Button.h"
#include "appkit/ButtonCell.h"
#include "appkit/Color.h"
#include "appkit/LayoutManager.h"
#include "appkit/Matrix.h"
#include "appkit/TextStorage.h"
#include "appkit/TextView.h"
#include "appkit/Window.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"

using namespace ns;

namespace {

// Leaves displayOrder() to the base class, whose answer is below zero. That makes the manager let
// go of the source again after asking.
class UnorderedTokenSource : public QVMergeTokenSource {
    NS_OBJECT(UnorderedTokenSource, QVMergeTokenSource)
    static void describeClass(ClassBuilder<UnorderedTokenSource>&) {}
    std::string mergeTokenSourceName() const override { return "Unordered Tokens"; }

public:
    // Running totals for the whole process. They are not set back, so a test must compare
    // differences.
    static inline int made = 0, released = 0;

protected:
    UnorderedTokenSource() { ++made; }
    ~UnorderedTokenSource() override { ++released; }
};

// The boundary case beside the negative order: zero is still a place in the palette.
class OrderZeroTokenSource : public QVMergeTokenSource {
    NS_OBJECT(OrderZeroTokenSource, QVMergeTokenSource)
    static void describeClass(ClassBuilder<OrderZeroTokenSource>&) {}
    std::string mergeTokenSourceName() const override { return "Order Zero Tokens"; }
    float displayOrder() const override { return 0.0f; }

protected:
    OrderZeroTokenSource() = default;
};

class FailingTokenSource : public QVMergeTokenSource {
    NS_OBJECT(FailingTokenSource, QVMergeTokenSource)
    static void describeClass(ClassBuilder<FailingTokenSource>&) {}
    float displayOrder() const override { return 1.0f; }

protected:
    // Raises inside the constructor, so no object of this class ever comes to exist. The manager
    // has to catch this while making its sources.
    FailingTokenSource() { raise(NSInternalInconsistencyException, "no tokens today"); }
};

// Two words in a merge-token text view that is the main window's first responder.
struct EditedText {
    Ref<Window> window;
    Ref<ZNRMergeTokenTextView> view;
};

// Shows the view in a window of its own and makes both the target of an insertion, which goes to
// the first responder of the main window. The insertion point must lie within the text. The caller
// keeps the result, whose Refs hold the window and the view.
EditedText editedText(AppHarness& harness, const std::string& text, unsigned insertionPoint) {
    EditedText edited{harness.showWindow(Rect{{0, 0}, {300, 100}}),
                      ZNRMergeTokenTextView::withFrame(Rect{{0, 0}, {300, 100}})};
    edited.view->standardConfiguration();
    // The view has to be in the window before it can become its first responder.
    edited.window->contentView()->addSubview(edited.view.get());
    edited.view->setString(text);
    edited.window->makeFirstResponder(edited.view.get());
    edited.window->makeMainWindow();
    // Set after the text, since the range refers to it. A length of 0 makes it an insertion point,
    // not a selection.
    edited.view->setSelectedRange(Range{insertionPoint, 0});
    return edited;
}

} // namespace

NS_DEFINE_CLASS_UNLISTED(UnorderedTokenSource)
NS_DEFINE_CLASS_UNLISTED(OrderZeroTokenSource)
NS_DEFINE_CLASS_UNLISTED(FailingTokenSource)

TEST(QVMergeTokenManagerDiscovery, RegistersOrderZeroReleasesNegativeOrdersAndSkipsASourceThatRaises) {
    AppHarness harness;
    // All three classes are registered before the manager is first asked for, because it makes its
    // sources at that moment.
    registerClass<UnorderedTokenSource>();
    registerClass<OrderZeroTokenSource>();
    registerClass<FailingTokenSource>();
    std::string splash;
    auto observer = make<Object>();
    // Each notification overwrites the text, so the variable ends up with the last one posted
    // while the manager starts.
    NotificationCenter::defaultCenter()->addObserver(
        observer.get(), ZNRInitializationInformationNotification, nullptr, [&](Notification* note) {
            splash = note->userInfo()
                         ->objectForKey(ZNRInitializationInformationNotificationInformationKey)
                         ->description();
        });
    // Taken before the manager exists, so that the differences below count just what its start
    // makes and releases.
    int madeBefore = UnorderedTokenSource::made, releasedBefore = UnorderedTokenSource::released;
    LogCapture log;
    // This first call does the work under test: it makes the sources, asks their order and logs
    // the one that fails.
    QVMergeTokenManager* manager = QVMergeTokenManager::sharedMergeTokenManager();
    EXPECT_EQ(UnorderedTokenSource::made - madeBefore, 1);
    EXPECT_EQ(UnorderedTokenSource::released - releasedBefore, 1) << "order -1.0: made and released at once";
    // A source that was let go cannot be found by name either.
    EXPECT_EQ(manager->mergeTokenSourceWithName("Unordered Tokens"), nullptr);
    EXPECT_NE(manager->mergeTokenSourceWithName("Order Zero Tokens"), nullptr) << "order 0.0 is registered";
    EXPECT_TRUE(log.contains("***** Exception no tokens today while initializing FailingTokenSource"));
    EXPECT_EQ(splash, "Initializing Merge Token Sources");
    EXPECT_NE(manager->mergeTokenPanel(), nullptr) << "a failing source leaves the palette working";
}

using QVMergeTokenPanelTest = MergeTokenPaletteFixture;

// The sources are added in the order 52, 50, 60, so buttons in order of adding would be wrong. The
// second Database Tokens is not valid for the document: it gets no button but stays registered.
TEST_F(QVMergeTokenPanelTest, ButtonsFollowDisplayOrderAndNameSearchesFindTheLaterSource) {
    add("Report Tokens", 52);
    auto database = add("Database Tokens", 50);
    auto again = add("Database Tokens", 60);
    again->valid = false;
    update();
    EXPECT_EQ(buttonNames(), (std::vector<std::string>{"Database Tokens", "Report Tokens"}));
    EXPECT_EQ(panel->selectedMergeTokenSource(), database.get()) << "nothing chosen before: the first button";
    EXPECT_EQ(manager->currentDocument(), document.get());
    // The search covers the registered sources, valid or not, and the higher of two equal names
    // wins. That is index 2, the source without a button.
    EXPECT_EQ(manager->indexOfMergeTokenSourceWithName("Database Tokens"), 2u);
    EXPECT_EQ(manager->mergeTokenSourceWithName("Database Tokens"), again.get());
    EXPECT_EQ(manager->indexOfMergeTokenSourceWithName("Nobody"), 2147483647u);
    EXPECT_EQ(manager->mergeTokenSourceWithName("Nobody"), nullptr);
    auto* cell = dynamicCast<ButtonCell>(panel->modeMatrix()->cellAtRow(0, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->title(), "Database Tokens") << "without an image the button shows the display name";
}

TEST_F(QVMergeTokenPanelTest, AChosenSourceStaysWhileListedThenTheLastAttachedThenTheFirst) {
    auto a = add("A", 1), b = add("B", 2), c = add("C", 3);
    update();
    // Selecting the cell and then passing the matrix to the action does what a click on the second
    // button does.
    panel->modeMatrix()->selectCellAtRow(0, 1);
    panel->chooseMergeTokenSource(panel->modeMatrix());
    ASSERT_EQ(panel->selectedMergeTokenSource(), b.get());
    // The page is attached first and refreshed afterwards, so the source fills a page that is
    // already in place.
    EXPECT_EQ(b->calls, (std::vector<std::string>{"willAttach", "didAttach", "revert"}));
    // Removing A changes the list and moves B from the second button to the first, so the choice
    // must be kept by source and not by column.
    a->valid = false;
    update();
    EXPECT_EQ(buttonNames(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(panel->selectedMergeTokenSource(), b.get()) << "the chosen source is still listed";
    // Now B is gone as well. With C as the one button left, the palette has to detach B's page
    // before it shows C's.
    b->valid = false;
    update();
    EXPECT_EQ(panel->selectedMergeTokenSource(), c.get())
        << "neither chosen nor last attached listed: the first";
    EXPECT_EQ(b->calls.back(), "didDetach");
}

TEST_F(QVMergeTokenPanelTest, WithoutAValidSourceShowsTheNoneSourceWithEverythingDisabled) {
    // The source is registered but never valid, which leaves the palette with an empty list of
    // buttons.
    add("Never", 0)->valid = false;
    manager->showMergeTokenPanel(nullptr);
    manager->updateMergeTokenPanelFromDocument(document.get());
    ASSERT_TRUE(isa<QVNoneMergeTokenSource>(panel->selectedMergeTokenSource()));
    Matrix* matrix = panel->modeMatrix();
    // The matrix keeps one cell even with nothing to list. It is disabled and transparent, so it
    // neither reacts nor shows.
    EXPECT_EQ(matrix->numberOfColumns(), 1);
    EXPECT_FALSE(matrix->cellAtRow(0, 0)->isEnabled());
    EXPECT_TRUE(dynamicCast<ButtonCell>(matrix->cellAtRow(0, 0))->isTransparent());
    // The two buttons are enabled or disabled in the panel's update(), which therefore runs before
    // they are checked.
    panel->update();
    EXPECT_FALSE(panel->insertButton()->isEnabled());
    EXPECT_FALSE(panel->findButton()->isEnabled());
    EXPECT_EQ(panel->mergeTokenSourceBox()->contentView()->subviews().size(), 1u)
        << "its page shows in the box";
}

TEST_F(QVMergeTokenPanelTest, AnUnchangedListOnlyRevertsAndARaisingRevertLeavesThePaletteAsItWas) {
    auto source = add("Raising", 0);
    source->given = {namedToken("Name")};
    update();
    // Taken after the first update, so the difference below belongs to the second one alone.
    int reverts = source->reverts();
    source->revertRaises = true;
    LogCapture log;
    update();
    // The source logs the call before it raises, so the failed refresh counts. One more call also
    // shows that it was not tried again.
    EXPECT_EQ(source->reverts(), reverts + 1);
    EXPECT_TRUE(
        log.contains("Exception while updating Raising: NSInvalidArgumentException - the source failed"));
    // The exception stops at the palette: it is logged with the source's name, and the page and
    // the buttons stay as they were.
    EXPECT_EQ(panel->selectedMergeTokenSource(), source.get());
    EXPECT_EQ(buttonNames(), (std::vector<std::string>{"Raising"}));
}

TEST_F(QVMergeTokenPanelTest, SelectingASourceWithAButtonShowsItAtOnceOtherwiseAtTheNextRebuild) {
    auto first = add("First", 1);
    auto second = add("Second", 2);
    auto later = add("Later", 3);
    later->valid = false;
    update();
    manager->selectMergeTokenSource(second.get());
    EXPECT_EQ(panel->selectedMergeTokenSource(), second.get())
        << "the list is unchanged, yet the page switches";
    // The highlighted button has to follow the page. Second comes after First and so stands in
    // column 1.
    EXPECT_EQ(panel->modeMatrix()->selectedColumn(), 1);
    // Showing the palette again must not fall back to the first source.
    manager->showMergeTokenPanel(nullptr);
    EXPECT_EQ(panel->selectedMergeTokenSource(), second.get());

    // This source has no button while it is not valid, so the request cannot be met now. It is
    // remembered and takes effect once a rebuild gives the source a button.
    manager->selectMergeTokenSource(later.get());
    EXPECT_EQ(panel->selectedMergeTokenSource(), second.get()) << "no button yet";
    later->valid = true;
    update();
    EXPECT_EQ(panel->selectedMergeTokenSource(), later.get()) << "preferred at the rebuild";
}

// All three candidates have the order 50, so the order cannot decide between them. Plain is no
// report-group source, and Database C is registered last but not valid, which leaves Database B,
// and after it Database A.
TEST_F(QVMergeTokenPanelTest, TheReportGroupSourceIsTheLastRegisteredValidOne) {
    add("Plain", 0);
    auto earlier = add<ReportGroupTokenSource>("Database A", 50);
    auto later = add<ReportGroupTokenSource>("Database B", 50);
    add<ReportGroupTokenSource>("Database C", 50)->valid = false;
    EXPECT_EQ(manager->validReportGroupMergeTokenSourceForDocument(document.get()), later.get());
    later->valid = false;
    EXPECT_EQ(manager->validReportGroupMergeTokenSourceForDocument(document.get()), earlier.get());
    // Without a document there is no source to give, even though Database A is still valid. The
    // question is also not free of effects, as the next check shows.
    EXPECT_EQ(manager->validReportGroupMergeTokenSourceForDocument(nullptr), nullptr);
    EXPECT_EQ(manager->currentDocument(), nullptr) << "the call makes its document current";
}

TEST_F(QVMergeTokenPanelTest, NotificationsUpdateOnlyAVisiblePaletteForItsCurrentDocument) {
    auto source = add("Tokens", 0);
    update();
    // Counts refreshes: each update of the palette for an unchanged list shows as one more revert.
    int reverts = source->reverts();
    auto post = [](const char* name, Object* object) {
        NotificationCenter::defaultCenter()->postNotificationName(name, object);
    };
    post(ZNRDocumentDidChangeSelectionNotification, document.get());
    EXPECT_EQ(source->reverts(), reverts) << "hidden: nothing";
    // From here on the palette is visible, so what still holds an update back is the document the
    // notification is about.
    panel->orderFront(nullptr);
    Ref<ZNRDocument> other = make<ZNRDocument>();
    post(ZNRDocumentDidChangeSelectionNotification, other.get());
    post(ZNRDocumentDidUpdateChangeCountNotification, other.get());
    EXPECT_EQ(source->reverts(), reverts) << "another document: nothing";
    // Visible and about the current document: both conditions are met, and the palette refreshes
    // exactly once.
    post(ZNRDocumentDidUpdateChangeCountNotification, document.get());
    EXPECT_EQ(source->reverts(), reverts + 1);
}

// Insert needs a selected token and a first responder that accepts tokens. Find is enabled here
// before a token is selected. The panel's update() is called after each change, because that is
// where the buttons' states are worked out.
TEST_F(QVMergeTokenPanelTest, InsertAndFindFollowTheFirstResponderAndTheSelection) {
    auto source = add("Tokens", 0);
    source->given = {namedToken("Name"), namedToken("City")};
    EditedText edited = editedText(harness, "Dear ", 5);
    manager->showMergeTokenPanel(nullptr);
    update();
    panel->update();
    EXPECT_FALSE(panel->insertButton()->isEnabled()) << "no token selected";
    EXPECT_TRUE(panel->findButton()->isEnabled());
    // The arguments are row 1, then column 0. The sorted list is City, Name, so this selects Name.
    source->browser()->selectRowInColumn(1, 0);
    panel->update();
    EXPECT_TRUE(panel->insertButton()->isEnabled());
    Ref<TextView> plain = TextView::withFrame(Rect{{0, 0}, {50, 20}});
    edited.window->contentView()->addSubview(plain.get());
    // The token is still selected, so the change of first responder alone must disable Insert.
    edited.window->makeFirstResponder(plain.get());
    panel->update();
    EXPECT_FALSE(panel->insertButton()->isEnabled()) << "a text view that takes no tokens";
}

// The insertion point is 4, between "Dear" and the space already in the text. Smart insert puts a
// space in front of the template, and the existing one follows it, which gives "Dear ", the
// template and " Sir".
TEST_F(QVMergeTokenPanelTest, InsertPutsTheTemplateAsTypingWithTheTokenOnTheTemplateAlone) {
    auto source = add("Tokens", 0);
    Ref<ZNRMergeToken> token = namedToken("Name");
    std::string templateText = token->formattedTemplateString();
    source->given = {token};
    EditedText edited = editedText(harness, "Dear Sir", 4);
    update();
    source->browser()->selectRowInColumn(0, 0);
    // Sends the button's own action to its own target, so the wiring of the button is tested along
    // with the insertion.
    harness.app()->sendAction(panel->insertButton()->action(), panel->insertButton()->target(), nullptr);
    std::string expected = "Dear " + templateText + " Sir";
    ASSERT_EQ(edited.view->string(), expected) << "smart insert adds a space on each side";
    TextStorage* storage = edited.view->textStorage();
    Range carried{};
    // The template starts at index 5, after the four letters and the added space. The call also
    // fills in the range over which the attribute holds.
    Object* attached = storage->attributeAtIndex(KLTMergeTokenAttributeName, 5, &carried);
    EXPECT_TRUE(attached && attached->isEqual(token.get()));
    EXPECT_EQ(carried.location, 5u);
    // Measured as a String, because text ranges count its characters and not the bytes of a
    // std::string.
    EXPECT_EQ(carried.length, String::with(templateText)->length()) << "the spaces carry no token";
    EXPECT_EQ(storage->attributeAtIndex(KLTMergeTokenAttributeName, 4), nullptr);

    UndoManager* undo = edited.view->undoManager();
    ASSERT_NE(undo, nullptr);
    // Undoes until nothing is left, so the test does not depend on how many undo groups the
    // insertion was split into.
    while (undo->canUndo())
        undo->undo();
    EXPECT_EQ(edited.view->string(), "Dear Sir") << "undone like typing";
}

TEST_F(QVMergeTokenPanelTest, InsertSizesTheViewToTheTextAndRedrawsTheLinesTheTokenMoved) {
    // A view narrow enough that the token pushes "Sir" onto lines below.
    auto source = add("Tokens", 0);
    Ref<Window> window = harness.showWindow(Rect{{0, 0}, {300, 200}});
    Ref<ZNRMergeTokenTextView> view = ZNRMergeTokenTextView::withFrame(Rect{{0, 0}, {70, 10}});
    window->contentView()->addSubview(view.get());
    view->setString("Dear Sir");
    window->makeFirstResponder(view.get());
    // Draws the window before the insertion, so that the areas still waiting to be drawn
    // afterwards come from the insertion.
    window->display();
    const float oneLine = view->frame().size.height;
    view->setSelectedRange(Range{4, 0});

    // Names the view directly, so the search for a main window and its first responder plays no
    // part here.
    source->insertMergeTokenInto(namedToken("Name").get(), view.get());
    ASSERT_EQ(view->string(), "Dear " + namedToken("Name")->formattedTemplateString() + " Sir");
    LayoutManager* manager = view->layoutManager();
    float used = manager->usedRectForTextContainer(view->textContainer()).size.height;
    EXPECT_GT(used, oneLine);
    // The frame is the height of the laid-out text plus the inset above and below it.
    EXPECT_EQ(view->frame().size.height, used + 2 * view->textContainerInset().height) << "sized to its text";
    // The last glyph belongs to "Sir", so its line fragment is the line that the token pushed
    // down.
    Rect last = manager->lineFragmentRectForGlyphAtIndex(view->string().size() - 1);
    // The layout manager answers in the text container's coordinates, while the areas to redraw
    // are in the view's. Adding the container's origin makes the two comparable.
    last = OffsetRect(last, view->textContainerOrigin().x, view->textContainerOrigin().y);
    bool redrawn = false;
    // The line is made one point smaller at the top and the bottom, so an area that merely touches
    // it from the line next to it does not count as redrawing it.
    for (const Rect& dirty : view->invalidRects())
        redrawn = redrawn || !IsEmptyRect(IntersectionRect(dirty, InsetRect(last, 0, 1)));
    EXPECT_TRUE(redrawn) << "the line \"Sir\" went to waits to be drawn";
}

// Tells silence from refusal. With no main window there is nobody to insert for and no beep, while
// a window whose first responder or token does not fit gives one beep for each try.
TEST_F(QVMergeTokenPanelTest, InsertBeepsForAPlainTextViewOrAnImageTokenAndDoesNothingWithoutAWindow) {
    auto source = add("Tokens", 0);
    Ref<ZNRMergeToken> text = namedToken("Name"), image = namedToken("Photo", ZNRValueClassNameImage);
    int beeps = BeepCount();
    // Has to come before editedText(), which makes a main window.
    source->insertMergeToken(text.get());
    EXPECT_EQ(BeepCount(), beeps) << "no main window: nothing at all";

    EditedText edited = editedText(harness, "Hello", 5);
    source->insertMergeToken(image.get());
    EXPECT_EQ(BeepCount(), beeps + 1) << "an image token cannot stand in text";
    Ref<TextView> plain = TextView::withFrame(Rect{{0, 0}, {50, 20}});
    edited.window->contentView()->addSubview(plain.get());
    edited.window->makeFirstResponder(plain.get());
    source->insertMergeToken(text.get());
    EXPECT_EQ(BeepCount(), beeps + 2) << "a plain text view takes no tokens";
    // Neither view may change when the insertion is refused.
    EXPECT_EQ(edited.view->string(), "Hello");
    EXPECT_EQ(plain->string(), "");
}

TEST_F(QVMergeTokenPanelTest, UndoGoesToTheMainWindowAndEscapeEndsEditingOnThePage) {
    add("Tokens", 0);
    EditedText edited = editedText(harness, "Hi", 2);
    update();
    EXPECT_EQ(panel->undoManager(), document->undoManager()) << "the shown source's document";
    // A text view inside the palette itself stands for a field being edited there.
    Ref<TextView> field = TextView::withFrame(Rect{{0, 0}, {50, 20}});
    panel->contentView()->addSubview(field.get());
    panel->makeFirstResponder(field.get());
    // AppKit's key bindings turn the Escape key into this command. Afterwards the panel is its own
    // first responder, which means that no field is being edited.
    panel->doCommandBySelector(SEL("cancelOperation:"));
    EXPECT_EQ(panel->firstResponder(), panel) << "Escape ends the editing";
    EXPECT_TRUE(panel->worksWhenModal());
    // The state is set by hand before the action, since calling the action directly does not flip
    // the button as a click would. The action takes the level from the state: on gives key 5, off
    // gives key 4.
    panel->levelButton()->setState(OnState);
    panel->toggleWindowLevel(panel->levelButton());
    EXPECT_EQ(panel->level(), WindowLevelForKey(5));
    panel->levelButton()->setState(OffState);
    panel->toggleWindowLevel(panel->levelButton());
    EXPECT_EQ(panel->level(), WindowLevelForKey(4));
    EXPECT_TRUE(panel->levelButton()->isTransparent());
}
