// The document windows' toolbars: which toolbar a document gets, the item
// lists, the plain items' actions, and the items that follow the document
// (page navigator, layers, change-colour mode, rulers, zoom), in the strip
// and in the text-only form.
#include "QuiveraUI/documents/window/QVDocumentScrollView.h"
#include "QuiveraUI/documents/toolbar/QVToolbarItem.h"
#include "QuiveraUI/documents/toolbar/QVToolbarItemChangeColourSelect.h"
#include "QuiveraUI/documents/toolbar/QVToolbarItemLayerSelect.h"
#include "QuiveraUI/documents/toolbar/QVToolbarItemPageSelect.h"
#include "QuiveraUI/documents/toolbar/QVToolbarItemRulerToggle.h"
#include "QuiveraUI/documents/toolbar/QVToolbarItemZoom.h"
#include "QuiveraUI/documents/toolbar/QVWindowControllerToolbarDelegate.h"
#include "QuiveraUI/documents/toolbar/QVZoomPopUpButton.h"
#include "QuiveraUI/documents/page-editor/ZNRDocument+ZNRChangeColorBehaviour.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QVKApplication/controls/KLTMultipleColorWell.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/ButtonCell.h"
#include "appkit/FontManager.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/PopUpButton.h"
#include "appkit/Toolbar.h"
#include "appkit/ToolbarView.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "support/ActionRecorder.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace ns;

namespace {

// Gives null when the controller's delegate is of another class. Ask again after locking or
// unlocking a document: the delegate answers for the current toolbar's identifier and throws for
// the other one.
QVWindowControllerToolbarDelegate* toolbarDelegateOf(ZNRDocumentWindowController* controller) {
    return dynamicCast<QVWindowControllerToolbarDelegate>(controller->toolbarDelegate());
}

// Identifiers come in strip order with repeats kept, so a comparison also checks the position of
// each flexible space.
std::vector<std::string> shownToolbarIdentifiers(Toolbar* toolbar) {
    std::vector<std::string> identifiers;
    for (const auto& item : toolbar->items())
        identifiers.push_back(item->itemIdentifier());
    return identifiers;
}

// Separators become "-" so that a whole menu can be compared as one list. A null menu gives an
// empty list, which then fails the comparison instead of crashing.
std::vector<std::string> toolbarMenuTitles(Menu* menu) {
    std::vector<std::string> titles;
    for (long i = 0; menu && i < menu->numberOfItems(); ++i)
        titles.push_back(menu->itemAtIndex(i)->isSeparatorItem() ? "-" : menu->itemAtIndex(i)->title());
    return titles;
}

// Untitled documents in windows of their own, each with its toolbar.
class DocumentToolbar : public testing::Test {
protected:
    // The program's page views, as the framework sets them up at launch.
    void SetUp() override { ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject()); }
    // Clears what outlives a single window: active colour wells, saved arrangements, open
    // documents and the page view class. The change-colour test, for one, leaves its well active
    // and relies on this.
    void TearDown() override {
        KLTMultipleColorWell::deactivateAllColorWells();
        // Arrangements the tests made are not the next test's defaults.
        for (const char* identifier : {"QuiveraDocumentToolbar", "QuiveraPaletteToolbar"})
            UserDefaults::standardUserDefaults()->removeObjectForKey(std::string("NSToolbar Configuration ") +
                                                                     identifier);
        // A copy holding references, so that closing a document can neither disturb the loop nor
        // free the document while it is being closed.
        std::vector<Ref<Document>> documents = ZNRDocumentController::sharedDocumentController()->documents();
        for (const auto& document : documents)
            document->close();
        // Puts the engine's plain page view class back, undoing SetUp for tests outside this
        // fixture.
        ZNRDocumentView::setPageViewClass(ZNRPageView::classObject());
    }
    // Returns null after a recorded failure, because a function with a return value cannot use
    // ASSERT. Callers therefore check the controller before using it.
    ZNRDocumentWindowController* open(int pages = 1) {
        ZNRDocument* document = ZNRDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
            ZNRDocument::defaultDocumentType(), true);
        EXPECT_TRUE(document);
        if (!document) return nullptr;
        // A new document already has one page, so counting starts at 1: open(12) adds eleven
        // pages, and open() adds none.
        for (int p = 1; p < pages; ++p)
            document->addPage();
        // Page numbers start at 1. Adding pages can move the selection, so it is set back to give
        // every test the same starting page.
        document->setSelectedPageNumber(1);
        auto* controller = dynamicCast<ZNRDocumentWindowController>(document->windowControllers().front().get());
        // Actions sent along the chain start at the selected page's view, as in the program.
        controller->window()->makeKeyAndOrderFront(nullptr);
        controller->window()->makeFirstResponder(controller->selectedPageView());
        // Lets pending work from opening the window finish before the test reads any state.
        harness.runUntilIdle();
        return controller;
    }
    // The item of class T in the window's toolbar, put at its end when it is not there yet.
    template <class T>
    T* item(ZNRDocumentWindowController* controller) {
        // The returned pointer does not own the item. A test that replaces the toolbar while using
        // the item must hold its own Ref, as the layer test does.
        Toolbar* toolbar = controller->window()->toolbar();
        // Looks before inserting, since the default arrangement already has the page navigator and
        // the zoom item; a second one would upset tests that count or compare items.
        for (const auto& candidate : toolbar->items())
            if (auto* found = dynamicCast<T>(candidate.get())) return found;
        // The identifier is read from the class itself, so no item is needed to ask for it. The
        // index equals the item count, which means after the last item: with the eleven default
        // items, index 11.
        toolbar->insertItemWithItemIdentifier(metaclassCast<QVToolbarItem>(T::classObject())->defaultIdentifier(),
                                              static_cast<long>(toolbar->items().size()));
        // The new item was put last, so back() is it. The cast gives null if the toolbar made an
        // item of another class.
        return dynamicCast<T>(toolbar->items().back().get());
    }
    // The window updates, which validates the toolbar's items.
    void update(ZNRDocumentWindowController* controller) {
        controller->window()->update();
        harness.runUntilIdle();
    }

    // Being a member, it is built before SetUp and destroyed after TearDown, so the application
    // exists during both.
    AppHarness harness;
};

TEST_F(DocumentToolbar, ItemClassesKnowTheirIdentifiersAndTheDelegatesTheirLists) {
    // Pairs of class name and default identifier, in the order of toolbarItemClasses(). The
    // identifier cannot be derived from the name: QVToolbarItemInspector goes by
    // ZNRInspectorToolbarItem, while QVToolbarItemZoom uses its own name.
    const std::vector<std::pair<const char*, const char*>> identifiers = {
        {"QVToolbarItemAppearancePanel", "ZNRAppearancePanelToolbarItem"},
        {"QVToolbarItemChangeColourSelect", "QVToolbarItemChangeColourSelect"},
        {"QVToolbarItemFontBigger", "QVToolbarItemFontBigger"},
        {"QVToolbarItemFontSmaller", "QVToolbarItemFontSmaller"},
        {"QVToolbarItemFontLighter", "QVToolbarItemFontLighter"},
        {"QVToolbarItemFontHeavier", "QVToolbarItemFontHeavier"},
        {"QVToolbarItemInspector", "ZNRInspectorToolbarItem"},
        {"QVToolbarItemLayerSelect", "QVToolbarItemLayerSelect"},
        {"QVToolbarItemOpenDocuments", "ZNROpenDocumentsPanelToolbarItemIdentifier"},
        {"QVToolbarItemPageAdd", "QVToolbarItemPageAdd"},
        {"QVToolbarItemPageInsert", "QVToolbarItemPageInsert"},
        {"QVToolbarItemPageDuplicate", "QVToolbarItemPageDuplicate"},
        {"QVToolbarItemPageDelete", "QVToolbarItemPageDelete"},
        {"QVToolbarItemPageSelect", "QVToolbarItemPageSelect"},
        {"QVToolbarItemPreferencePanel", "ZNRPreferencesPanelToolbarItem"},
        {"QVToolbarItemPrintMerged", "ZNRPrintMergedToolbarItem"},
        {"QVToolbarItemRulerToggle", "QVToolbarItemRulerToggle"},
        {"QVToolbarItemTokens", "ZNRMergeTokenPanelToolbarItem"},
        {"QVToolbarItemToolBox", "ZNRToolBoxToolbarItem"},
        {"QVToolbarItemZoom", "QVToolbarItemZoom"},
    };
    const auto& classes = QVWindowControllerToolbarDelegate::toolbarItemClasses();
    // Stops here on a different count, because the loop below indexes both lists with the same i
    // and would run past the end of the shorter one.
    ASSERT_EQ(classes.size(), identifiers.size());
    for (std::size_t i = 0; i < classes.size(); ++i) {
        EXPECT_EQ(classes[i]->name(), identifiers[i].first);
        EXPECT_EQ(metaclassCast<QVToolbarItem>(classes[i])->defaultIdentifier(), identifiers[i].second);
    }

    ZNRDocumentWindowController* controller = open();
    ASSERT_TRUE(controller);
    Toolbar* toolbar = controller->window()->toolbar();
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(toolbar->identifier(), "QuiveraDocumentToolbar");
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_TRUE(toolbar->allowsUserCustomization());
    EXPECT_TRUE(toolbar->autosavesConfiguration());
    // Eleven items in four groups parted by three flexible spaces. This holds when no arrangement
    // is saved under the toolbar's identifier, which is why TearDown removes those defaults.
    EXPECT_EQ(shownToolbarIdentifiers(toolbar),
              (std::vector<std::string>{"ZNRToolBoxToolbarItem", NSToolbarShowColorsItemIdentifier,
                                        NSToolbarShowFontsItemIdentifier, NSToolbarFlexibleSpaceItemIdentifier,
                                        "ZNRInspectorToolbarItem", "ZNRMergeTokenPanelToolbarItem",
                                        NSToolbarFlexibleSpaceItemIdentifier, "ZNRPrintMergedToolbarItem",
                                        NSToolbarFlexibleSpaceItemIdentifier, "QVToolbarItemPageSelect",
                                        "QVToolbarItemZoom"}));
    // Twenty-seven identifiers: seven standard ones and one for each of the twenty classes in the
    // table above. A new item class needs an entry in both lists, and the order is compared too.
    const std::vector<std::string> allowed = {
        NSToolbarShowColorsItemIdentifier, NSToolbarShowFontsItemIdentifier, NSToolbarPrintItemIdentifier,
        "ZNRPrintMergedToolbarItem", NSToolbarCustomizeToolbarItemIdentifier, NSToolbarFlexibleSpaceItemIdentifier,
        NSToolbarSpaceItemIdentifier, NSToolbarSeparatorItemIdentifier, "ZNRToolBoxToolbarItem",
        "ZNRInspectorToolbarItem", "ZNRMergeTokenPanelToolbarItem", "ZNROpenDocumentsPanelToolbarItemIdentifier",
        "ZNRPreferencesPanelToolbarItem", "ZNRAppearancePanelToolbarItem", "QVToolbarItemZoom",
        "QVToolbarItemPageAdd", "QVToolbarItemPageInsert", "QVToolbarItemPageDuplicate", "QVToolbarItemPageDelete",
        "QVToolbarItemPageSelect", "QVToolbarItemLayerSelect", "QVToolbarItemRulerToggle",
        "QVToolbarItemChangeColourSelect", "QVToolbarItemFontSmaller", "QVToolbarItemFontBigger",
        "QVToolbarItemFontLighter", "QVToolbarItemFontHeavier"};
    auto* delegate = toolbarDelegateOf(controller);
    EXPECT_EQ(stringsOf(delegate->toolbarAllowedItemIdentifiersFor(toolbar).get()), allowed);
    // Every allowed item can be made; an identifier no class has makes none.
    for (const std::string& identifier : allowed) {
        // Standard items come from the toolbar framework, so the delegate is asked just for the
        // program's own.
        if (ToolbarItem::isStandardIdentifier(identifier)) continue;
        EXPECT_TRUE(delegate->toolbarItemForItemIdentifier(toolbar, identifier, false)) << identifier;
    }
    EXPECT_FALSE(delegate->toolbarItemForItemIdentifier(toolbar, "QVToolbarItem", false));
    // The lists of a toolbar of another identifier are refused.
    Ref<Toolbar> other = Toolbar::toolbarWithIdentifier("QuiveraPaletteToolbar");
    EXPECT_THROW(delegate->toolbarAllowedItemIdentifiersFor(other.get()), Exception);

    // A locked document gets the hidden palette toolbar, zoom only; unlocking brings the document toolbar back.
    ZNRDocument* document = controller->znrDocument();
    // The window changes its toolbar during this call; the checks that follow run no window update
    // in between.
    document->setLocked(true);
    // Fetched again because the earlier pointer refers to the toolbar that has just been replaced.
    toolbar = controller->window()->toolbar();
    EXPECT_EQ(toolbar->identifier(), "QuiveraPaletteToolbar");
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_EQ(shownToolbarIdentifiers(toolbar),
              (std::vector<std::string>{NSToolbarFlexibleSpaceItemIdentifier, "QVToolbarItemZoom"}));
    // The default list differs between the two toolbars, but the allowed list is the same for
    // both.
    EXPECT_EQ(stringsOf(toolbarDelegateOf(controller)->toolbarAllowedItemIdentifiersFor(toolbar).get()), allowed);
    // Made just to carry the identifier. It mirrors the refusal checked before locking: now the
    // document toolbar is the foreign one.
    Ref<Toolbar> documentToolbar = Toolbar::toolbarWithIdentifier("QuiveraDocumentToolbar");
    EXPECT_THROW(toolbarDelegateOf(controller)->toolbarDefaultItemIdentifiersFor(documentToolbar.get()), Exception);
    document->setLocked(false);
    EXPECT_EQ(controller->window()->toolbar()->identifier(), "QuiveraDocumentToolbar");
    EXPECT_TRUE(controller->window()->toolbar()->isVisible());
}

// Items are made through the delegate without being inserted in the strip. Each one's properties
// are compared with the table, then the application is asked who would receive its action.
TEST_F(DocumentToolbar, PlainItemsSendTheirActionsToTheirTargets) {
    ZNRDocumentWindowController* controller = open();
    ASSERT_TRUE(controller);
    Toolbar* toolbar = controller->window()->toolbar();
    // Who takes the action: the font manager (the item's target), or along the
    // chain the application's delegate (the program's controller), the
    // application (the base frameworks' panels) or the document (merge print).
    enum Receiver { fontManager, appDelegate, application, document };
    // One row per item. The class is looked up by name at run time, so a single loop covers them
    // all. The four font items share modifyFont:, and the font manager tells them apart by the
    // sender's tag: 3 for Bigger, 4 for Smaller, 5 for Heavier and 6 for Lighter.
    struct Case {
        const char* className;
        const char* label;
        const char* action;
        long tag;
        Receiver receiver;
    } cases[] = {
        {"QVToolbarItemAppearancePanel", "Appearances", "showAppearancePanel:", 0, appDelegate},
        {"QVToolbarItemFontBigger", "Bigger", "modifyFont:", 3, fontManager},
        {"QVToolbarItemFontSmaller", "Smaller", "modifyFont:", 4, fontManager},
        {"QVToolbarItemFontHeavier", "Heavier", "modifyFont:", 5, fontManager},
        {"QVToolbarItemFontLighter", "Lighter", "modifyFont:", 6, fontManager},
        {"QVToolbarItemInspector", "Inspector", "showInspector:", 0, appDelegate},
        {"QVToolbarItemOpenDocuments", "Documents", "orderFrontLoadedDocumentsWindow:", 0, application},
        {"QVToolbarItemPreferencePanel", "Preferences", "orderFrontPreferencePanel:", 0, application},
        {"QVToolbarItemPrintMerged", "Merge", "printMergedDocument:", 0, document},
        {"QVToolbarItemTokens", "Merge Tokens", "showMergeTokens:", 0, appDelegate},
        {"QVToolbarItemToolBox", "Tool Box", "showToolBox:", 0, appDelegate},
    };
    // Stands in for the program's controller and answers exactly the four actions marked
    // appDelegate in the table. The Ref keeps it alive while the application points to it.
    Ref<ActionRecorder> delegate =
        ActionRecorder::answering({"showAppearancePanel:", "showInspector:", "showMergeTokens:", "showToolBox:"});
    Object* previousDelegate = harness.app()->delegate();
    harness.app()->setDelegate(delegate.get());
    // An action without a target is looked up from the key window, so this window must be key for
    // the merge print action to reach its document.
    controller->window()->makeKeyAndOrderFront(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        Ref<ToolbarItem> made = toolbarDelegateOf(controller)->toolbarItemForItemIdentifier(
            toolbar, metaclassCast<QVToolbarItem>(Class::named(c.className))->defaultIdentifier(), true);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->isa()->name(), c.className);
        EXPECT_EQ(made->label(), c.label);
        EXPECT_EQ(made->action(), SEL(c.action));
        EXPECT_EQ(made->tag(), c.tag);
        EXPECT_TRUE(made->isEnabled());
        // Turns the row's receiver into the object expected to take the action. The casts give the
        // branches a common type.
        Object* expected = c.receiver == fontManager   ? FontManager::sharedFontManager()
                           : c.receiver == appDelegate ? static_cast<Object*>(delegate.get())
                           : c.receiver == application ? static_cast<Object*>(harness.app())
                                                       : static_cast<Object*>(controller->znrDocument());
        // Just the font items name a target. The others have null, which leaves the receiver to be
        // found along the chain when the action is sent.
        EXPECT_EQ(made->target(), c.receiver == fontManager ? expected : nullptr);
        // Finds the receiver without sending anything, so rows for the document, the application
        // and the font manager can be checked without carrying out their actions.
        EXPECT_EQ(harness.app()->targetForAction(made->action(), made->target(), made.get()), expected);
        if (c.receiver != appDelegate) continue;
        // Clearing first makes the count below belong to this item alone; otherwise earlier rows
        // would still be recorded.
        delegate->clear();
        harness.app()->sendAction(made->action(), made->target(), made.get());
        EXPECT_EQ(delegate->count(SEL(c.action)), 1u);
        EXPECT_EQ(delegate->lastSender(), made.get());
    }
    harness.app()->setDelegate(previousDelegate);
}

TEST_F(DocumentToolbar, DeletePageIsEnabledOnlyWithMoreThanOnePage) {
    ZNRDocumentWindowController* controller = open();
    ASSERT_TRUE(controller);
    ZNRDocument* document = controller->znrDocument();
    auto* remove = item<QVToolbarItemPageDelete>(controller);
    ASSERT_TRUE(remove);
    // The item handles its own action, unlike the add-page item, whose action is resolved along
    // the chain.
    EXPECT_EQ(remove->target(), remove);
    update(controller);
    EXPECT_FALSE(remove->isEnabled());
    // The add-page item goes along the chain to the document view.
    auto* add = item<QVToolbarItemPageAdd>(controller);
    harness.app()->sendAction(add->action(), add->target(), add);
    EXPECT_EQ(document->numberOfPages(), 2u);
    update(controller);
    EXPECT_TRUE(remove->isEnabled());
    remove->deletePageAction(remove);
    EXPECT_EQ(document->numberOfPages(), 1u);
    // No window update comes between, so the deletion itself must bring the enabled state up to
    // date when the count falls from two to one.
    EXPECT_FALSE(remove->isEnabled());
}

TEST_F(DocumentToolbar, ThePageNavigatorFollowsTheDocumentAndGoesToTypedPages) {
    ZNRDocumentWindowController* controller = open(12);
    ASSERT_TRUE(controller);
    ZNRDocument* document = controller->znrDocument();
    auto* navigator = item<QVToolbarItemPageSelect>(controller);
    ASSERT_TRUE(navigator && navigator->pageSelectField());
    // Reads the four states at the time of the call, in the order first, previous, next, last.
    auto buttons = [&] {
        return std::vector<bool>{navigator->pageSelectFirstCell()->isEnabled(),
                                 navigator->pageSelectPrevCell()->isEnabled(),
                                 navigator->pageSelectNextCell()->isEnabled(),
                                 navigator->pageSelectLastCell()->isEnabled()};
    };
    update(controller);
    EXPECT_EQ(navigator->pageSelectField()->stringValue(), "1 of 12");
    EXPECT_EQ(buttons(), (std::vector<bool>{false, false, true, true}));

    struct Case {
        const char* typed;
        // Numbers past the end stop at the last page, and 0 goes to the first. A negative number
        // goes to the last page, not the first. Text without a number acts like 0: "abc" follows
        // "-3", so the selection really moves from 12 to 1 and is not merely kept.
        unsigned page;
    } cases[] = {{"0", 1}, {"99", 12}, {"5", 5}, {"-3", 12}, {"abc", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        navigator->pageSelectField()->setStringValue(c.typed);
        // Setting the text sends no action, so the method is called by hand with the field as
        // sender. It also rewrites the field: "99" becomes "12 of 12" without a window update.
        navigator->selectPageNumber(navigator->pageSelectField());
        EXPECT_EQ(document->selectedPageNumber(), c.page);
        EXPECT_EQ(navigator->pageSelectField()->stringValue(), std::to_string(c.page) + " of 12");
    }
    // A page added and the addition undone: the field follows at each update.
    harness.app()->sendAction(SEL("addPage:"), nullptr, nullptr);
    update(controller);
    // The last typed case left page 1 selected. The new page goes after it and becomes the
    // selection, hence 2 of 13.
    EXPECT_EQ(navigator->pageSelectField()->stringValue(), "2 of 13");
    document->undoManager()->undo();
    update(controller);
    EXPECT_EQ(document->numberOfPages(), 12u);
    // The page count after undo is fixed at 12, but the selected page is taken from the document,
    // so the test does not prescribe where undo leaves the selection.
    EXPECT_EQ(navigator->pageSelectField()->stringValue(),
              std::to_string(document->selectedPageNumber()) + " of 12");

    navigator->selectLastPage(navigator);
    EXPECT_EQ(document->selectedPageNumber(), 12u);
    // On the last page the two backward buttons are enabled and the two forward ones are not,
    // again without a window update.
    EXPECT_EQ(buttons(), (std::vector<bool>{true, true, false, false}));
    navigator->selectPreviousPage(navigator);
    EXPECT_EQ(navigator->pageSelectField()->stringValue(), "11 of 12");

    // With no selected page the navigator shows a dash and disables all four buttons, even though
    // the document still has twelve pages.
    document->setSelectedPage(nullptr);
    update(controller);
    EXPECT_EQ(navigator->pageSelectField()->stringValue(), "-");
    EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(DocumentToolbar, TheLayerPopUpListsSelectableLayersTopFirstAndTellsNamesApart) {
    ZNRDocumentWindowController* controller = open();
    ASSERT_TRUE(controller);
    ZNRDocument* document = controller->znrDocument();
    ZNRPage* page = document->selectedPage();
    ZNRLayer* lower = page->selectedLayer();
    ZNRLayer* upper = page->addNewLayer();
    // Only these two can be selected.
    for (const auto& layer : page->layers())
        if (layer.get() != lower && layer.get() != upper && layer->canSelectLayer()) layer->setLocked(true);
    // layers() runs from the bottom up, so this list ends with the upper layer. The size check
    // below guards the later calls to front() and back().
    std::vector<ZNRLayer*> selectable;
    for (const auto& layer : page->layers())
        if (layer->canSelectLayer()) selectable.push_back(layer.get());
    ASSERT_EQ(selectable.size(), 2u);
    for (ZNRLayer* layer : selectable)
        layer->setLayerName("Art");
    // Kept: locking the document replaces the toolbar with its items.
    Ref<QVToolbarItemLayerSelect> layers(item<QVToolbarItemLayerSelect>(controller));
    PopUpButton* popUp = layers->layerSelectPopUp();
    layers->configureLayerSelectPopUpFromDocument(document);
    // The index counts all the page's layers, including those just locked, so it is asked of the
    // page and not taken from the position in selectable.
    unsigned lowerIndex = page->indexOfLayer(selectable.front());
    // Two commands and a separator come first, then the layers from the top down. The first "Art"
    // keeps its plain name; the repeated one gets its page index, so with index 1 it would read
    // "Art (1)".
    EXPECT_EQ(toolbarMenuTitles(popUp->menu()),
              (std::vector<std::string>{"Add Layer", "Open Layer Inspector", "-", "Art",
                                        "Art (" + std::to_string(lowerIndex) + ")"}));
    // The menu item carries the layer itself, so equal names cannot confuse which layer it stands
    // for.
    EXPECT_EQ(popUp->itemAtIndex(3)->representedObject(), selectable.back());
    EXPECT_EQ(upper, selectable.back());
    EXPECT_TRUE(popUp->itemAtIndex(0)->isEnabled());
    document->setLocked(true);
    // The item has left the window's toolbar by now, so it is configured directly from the
    // document. Locking must disable "Add Layer".
    layers->configureLayerSelectPopUpFromDocument(document);
    EXPECT_FALSE(popUp->itemAtIndex(0)->isEnabled());
    document->setLocked(false);
    // Opening it outside a window controller is refused.
    auto loose = QVToolbarItem::itemOfClass(QVToolbarItemLayerSelect::classObject());
    EXPECT_THROW(dynamicCast<QVToolbarItemLayerSelect>(loose.get())->layerSelectPopUpButtonWillPopUp(nullptr), Exception);
}

TEST_F(DocumentToolbar, TheChangeColourPopUpShowsTheModeAndStepsAsideForColourWells) {
    ZNRDocumentWindowController* controller = open();
    ASSERT_TRUE(controller);
    ZNRDocument* document = controller->znrDocument();
    // Mode 3 is "Fill". Starting from a mode other than none shows that the pop-up reads the
    // document instead of resting on its first entry.
    ZNRDocumentSetChangeColorChanges(document, 3);
    auto* modes = item<QVToolbarItemChangeColourSelect>(controller);
    PopUpButton* popUp = modes->changeColourSelectPopUp();
    modes->configureChangeColourSelectPopUpFromDocument(document);
    EXPECT_EQ(toolbarMenuTitles(popUp->menu()), (std::vector<std::string>{"- None -", "Main", "Stroke", "Fill", "Text",
                                                                   "Text Background", "Shadow"}));
    EXPECT_EQ(popUp->titleOfSelectedItem(), "Fill");
    update(controller);
    EXPECT_TRUE(popUp->isEnabled());
    // Choosing a mode sets the document's, and the title follows.
    popUp->selectItemAtIndex(6);
    harness.app()->sendAction(popUp->action(), popUp->target(), popUp);
    // Menu positions are not mode values. "Fill" is 3 both ways, but "Shadow" stands at position 6
    // and is mode 4, so the action must translate and not store the index.
    EXPECT_EQ(ZNRDocumentChangeColorChanges(document), 4);
    update(controller);
    EXPECT_EQ(popUp->titleOfSelectedItem(), "Shadow");

    Ref<KLTMultipleColorWell> well = make<KLTMultipleColorWell>(MakeRect(0, 0, 20, 20));
    // The well is in no window; being active is enough to disable the pop-up at the next update.
    well->activate(false);
    update(controller);
    EXPECT_FALSE(popUp->isEnabled());
    // The menu offers seven modes. A value outside them raises an exception instead of giving a
    // title.
    EXPECT_THROW(QVToolbarItemChangeColourSelect::descriptionOfChangeColorMode(7), Exception);
}

TEST_F(DocumentToolbar, RulerSwitchesAndZoomFollowTheWindow) {
    ZNRDocumentWindowController* controller = open();
    ASSERT_TRUE(controller);
    auto* rulers = item<QVToolbarItemRulerToggle>(controller);
    auto* zoom = item<QVToolbarItemZoom>(controller);
    update(controller);
    EXPECT_EQ(rulers->rulerToggleHCell()->state(), controller->scrollView()->rulersVisible() ? 1 : 0);
    // Sent without a target, so it travels from the page view, made first responder in open(), to
    // whoever handles the ruler switch.
    harness.app()->sendAction(rulers->rulerToggleVCell()->action(), nullptr, rulers->rulerToggleVCell());
    update(controller);
    QVDocumentScrollView* scroll = controller->scrollView();
    // A switch is on when rulers are shown at all and its own direction is present. The expected
    // value is read from the scroll view, so the check holds whatever ruler setting the document
    // started with.
    EXPECT_EQ(rulers->rulerToggleVCell()->state(), scroll->rulersVisible() && scroll->hasVerticalRuler() ? 1 : 0);
    EXPECT_EQ(rulers->rulerToggleHCell()->state(), scroll->rulersVisible() && scroll->hasHorizontalRuler() ? 1 : 0);

    controller->setDocumentZoomPercentage(150);
    update(controller);
    EXPECT_EQ(zoom->zoomPopUp()->titleOfSelectedItem(), QVZoomPopUpButton::zoomTitleForPercentage(150));
    // In text-only form the zoom's submenu marks the current zoom.
    Ref<MenuItem> form = zoom->menuFormRepresentation();
    ASSERT_TRUE(form->submenu());
    // The loop checks the title of each marked entry, which would pass if none were marked; the
    // count of exactly one closes that gap.
    long marked = 0;
    for (long i = 0; i < form->submenu()->numberOfItems(); ++i)
        if (form->submenu()->itemAtIndex(i)->state() == OnState) {
            ++marked;
            EXPECT_EQ(form->submenu()->itemAtIndex(i)->title(), QVZoomPopUpButton::zoomTitleForPercentage(150));
        }
    EXPECT_EQ(marked, 1);
}

TEST_F(DocumentToolbar, TextOnlyModeShowsSubmenusWithSixteenPointImages) {
    ZNRDocumentWindowController* controller = open();
    ASSERT_TRUE(controller);
    // Called for their effect: these three lines add the dynamic items that the default
    // arrangement lacks.
    item<QVToolbarItemChangeColourSelect>(controller);
    item<QVToolbarItemLayerSelect>(controller);
    item<QVToolbarItemRulerToggle>(controller);
    Toolbar* toolbar = controller->window()->toolbar();
    toolbar->setDisplayMode(ToolbarDisplayMode::LabelOnly);
    auto* strip = dynamicCast<ToolbarView>(controller->window()->toolbarView());
    ASSERT_TRUE(strip);
    int dynamicItems = 0;
    for (const auto& shown : toolbar->items()) {
        auto* dynamic = dynamicCast<QVToolbarItemDynamic>(shown.get());
        // Plain items have no control or submenu to check, so they are passed over.
        if (!dynamic) continue;
        ++dynamicItems;
        SCOPED_TRACE(shown->itemIdentifier());
        EXPECT_NE(dynamic->view()->superview(), strip) << "the control is not shown in text-only mode";
        Ref<MenuItem> form = dynamic->menuFormRepresentation();
        ASSERT_TRUE(form && form->submenu());
        EXPECT_GT(form->submenu()->numberOfItems(), 0);
        ASSERT_TRUE(form->image());
        Size size = form->image()->size();
        // The longer side must be 16 points; the other may be shorter, so images need not be
        // square.
        EXPECT_FLOAT_EQ(std::max(size.width, size.height), 16.0f);
    }
    // The navigator and zoom from the default arrangement plus the three added above. The count
    // also proves that the loop did not skip them.
    EXPECT_EQ(dynamicItems, 5);
    // The arrangement and the mode are kept for the next window of the same toolbar.
    ZNRDocumentWindowController* next = open();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->window()->toolbar()->displayMode(), ToolbarDisplayMode::LabelOnly);
    EXPECT_EQ(shownToolbarIdentifiers(next->window()->toolbar()), shownToolbarIdentifiers(toolbar));
}

TEST_F(DocumentToolbar, PaletteCopiesAreFreshItemsWithControlsOfTheirOwn) {
    ZNRDocumentWindowController* controller = open();
    ASSERT_TRUE(controller);
    auto* zoom = item<QVToolbarItemZoom>(controller);
    // The Ref owns the new item; the cast pointer below just borrows it and must not outlive it.
    Ref<Object> copied = zoom->copy();
    auto* copy = dynamicCast<QVToolbarItemZoom>(copied.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->itemIdentifier(), zoom->itemIdentifier());
    EXPECT_TRUE(copy->zoomPopUp());
    // A view has one superview at a time, so a shared control would be taken out of the strip when
    // the palette showed it.
    EXPECT_NE(copy->zoomPopUp(), zoom->zoomPopUp());
    EXPECT_FALSE(copy->toolbar());
}

} // namespace
