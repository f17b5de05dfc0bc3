// The Arrange menu of the menu bar reaches the selected page view through the
// responder chain, by its items and by their key equivalents.
#include "Quivera/MainMenu.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/Application.h"
#include "appkit/Event.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/Window.h"
#include "foundation/runloop/UndoManager.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace ns;

// Loads the main menu nib, shows a document with two rectangles in a window, and drives grouping
// once through a menu item and once through a typed key. The Group item acts on the selection of
// the page view that is first responder, and Shift-Command-G then undoes that grouping. After each
// action the graphic count of the selected layer and the undo action name are checked. The second
// half depends on the group the first half leaves selected.
TEST(ArrangeMenu, ItsItemsAndKeysReachThePageViewAsNamedSteps) {
    AppHarness harness;
    QuiveraRegisterMainMenuNib();
    ASSERT_TRUE(Nib::loadNibNamed("MainMenu", harness.app()));
    auto* bar = dynamicCast<Menu>(harness.app()->mainMenu());
    ASSERT_NE(bar, nullptr);
    MenuItem* arrangeItem = bar->itemWithTitle("Arrange");
    ASSERT_NE(arrangeItem, nullptr);
    Menu* arrange = arrangeItem->submenu();
    Menu* layer = arrange->itemWithTitle("Layer")->submenu();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->itemWithTitle("Move Selection to Layer")->submenu()->className(),
              "QVMoveToLayerActionMenu");
    EXPECT_EQ(layer->itemWithTitle("Copy Selection to Layer")->submenu()->className(),
              "QVCopyToLayerActionMenu");

    // The class has to be set before the document view is built, because the page view it makes is
    // cast to ZNRPageEditorView below. The setting is static, so the end of the test puts
    // ZNRPageView back for later tests.
    ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    // Two separate rectangles, spanning x 10 to 50 and 100 to 140, let the count tell the steps
    // apart: grouping takes it from 2 to 1, ungrouping back to 2.
    for (float x : {10.0f, 100.0f}) {
        Ref<ZNRGraphic> graphic = make<ZNRRectangle>();
        graphic->setBounds({{x, 10}, {40, 40}});
        page->addGraphic(graphic.get());
    }
    Ref<Window> window = harness.showWindow({{0, 0}, {400, 500}});
    Ref<ZNRDocumentView> documentView = ZNRDocumentView::documentViewWithDocument(document.get(), true);
    documentView->setViewScale(0.5f);
    window->contentView()->addSubview(documentView.get());
    auto* view = dynamicCast<ZNRPageEditorView>(documentView->pageViews().at(0).get());
    // Menu actions and key equivalents search the responder chain from the first responder, so the
    // page view must hold that place before either is tried.
    window->makeFirstResponder(view);
    harness.runUntilIdle();

    page->selectAllGraphics();
    ASSERT_TRUE(arrange->performActionForItemAtIndex(arrange->indexOfItemWithTitle("Group")));
    harness.runUntilIdle();
    EXPECT_EQ(page->selectedLayer()->numberOfGraphics(), 1u);
    EXPECT_EQ(document->undoManager()->undoActionName(), "group graphics");

    harness.typeKey(window.get(), U'G', CommandKeyMask | ShiftKeyMask);
    EXPECT_EQ(page->selectedLayer()->numberOfGraphics(), 2u) << "Shift-Command-G ungroups";
    EXPECT_EQ(document->undoManager()->undoActionName(), "ungroup");
    ZNRDocumentView::setPageViewClass(ZNRPageView::classObject());
}
