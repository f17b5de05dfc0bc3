// Music libraries and address books dragged from a file manager onto a page:
// which drags each handler takes, and what the document holds 0.1 s after
// the drop.
#include "DataSourcePanes.h"

#include "QuiveraUI/inspection/inspectors/QVInspector.h"

#include "foundation/runloop/UndoManager.h"

using namespace ns;

// Every set of files is offered to both handlers in turn, so a case checks that one handler takes
// the files and also that the other refuses them.
TEST_F(DataSourcePanes, EachHandlerTakesOnlyItsOwnFiles) {
    QVDragOperationHandler* music = handlerNamed("iTunes Library handler");
    QVDragOperationHandler* cards = handlerNamed("Address Book handler");
    ASSERT_TRUE(music && cards);
    // The priorities are equal, so rank can't settle which handler gets a file. That rests on each
    // one answering DragOperationNone for the other's files.
    EXPECT_EQ(music->priority(), 95u);
    EXPECT_EQ(cards->priority(), 95u);
    const std::string library = libraryFile("one/iTunes Music Library.xml");
    // The two handlers count files differently: two libraries in one drag are taken, while two
    // address books are refused even though either alone would pass. The vCard handler also goes
    // by file name, since Cards.vcf has the same content as AddressBook.vcf and is refused.
    struct Case {
        const char* name;
        std::vector<std::string> files;
        DragOperation musicAnswer, cardsAnswer;
    } cases[] = {
        {"two default-named libraries", {library, libraryFile("two/iTunes Music Library.xml")}, DragOperationGeneric,
         DragOperationNone},
        {"a library of another name", {libraryFile("Favourites.xml")}, DragOperationGeneric, DragOperationNone},
        {"AddressBook.vcf", {vCardFile("AddressBook.vcf")}, DragOperationNone, DragOperationGeneric},
        {"AddressBook.vcard", {vCardFile("x/AddressBook.vcard")}, DragOperationNone, DragOperationGeneric},
        {"two address books", {vCardFile("a/AddressBook.vcf"), vCardFile("b/AddressBook.vcf")}, DragOperationNone,
         DragOperationNone},
        {"Cards.vcf", {vCardFile("Cards.vcf")}, DragOperationNone, DragOperationNone},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        offerFiles(each.files);
        for (auto [handler, expected] : {std::pair{music, each.musicAnswer}, std::pair{cards, each.cardsAnswer}}) {
            EXPECT_EQ(hover(handler, {300, 300}), expected) << handler->name();
            EXPECT_EQ(handler->highlightedPageView() != nullptr, expected != DragOperationNone) << handler->name();
            // The highlight outlasts the hover, so it is cleared here before the next handler or
            // case starts.
            handler->deactivateInPageView(view());
            EXPECT_EQ(handler->highlightedPageView(), nullptr);
        }
    }
}

TEST_F(DataSourcePanes, ADroppedLibraryBecomesTheResourceATenthOfASecondLater) {
    QVDragOperationHandler* music = handlerNamed("iTunes Library handler");
    const std::string first = libraryFile("one/iTunes Music Library.xml");
    offerFiles({first, libraryFile("two/iTunes Music Library.xml")});
    ASSERT_TRUE(drop(music, {300, 300}));
    // A successful drop only schedules the change. The document stays empty until
    // runDelayedChanges lets the waiting deposit run.
    EXPECT_TRUE(resourcesOf(library()).empty());
    runDelayedChanges();
    std::vector<Ref<ZNRResource>> added = resourcesOf(library());
    // Two libraries were dropped but one resource results, and its path is that of the first file
    // in the list.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->resourcePath(), first);
    EXPECT_EQ(document->undoManager()->undoActionName(), "add " + library()->displayName() + " to document");
    QVInspector* shown = QVInspectorManager::sharedInspectorManager()->selectedInspector();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->inspectorName(), "iTunes Model Inspector");
}

TEST_F(DataSourcePanes, ADroppedAddressBookIsReferencedWithItsFixedUndoName) {
    QVDragOperationHandler* cards = handlerNamed("Address Book handler");
    const std::string file = vCardFile("AddressBook.vcf");
    offerFiles({file});
    hover(cards, {300, 300});
    EXPECT_EQ(cards->infoWindowAnnotationString(), "Add " + addressBook()->displayName());
    // The hover was only for reading the annotation. It is ended here so that the drop below
    // starts from an inactive handler.
    cards->deactivateInPageView(view());
    ASSERT_TRUE(drop(cards, {300, 300}));
    runDelayedChanges();
    std::vector<Ref<ZNRResource>> added = resourcesOf(addressBook());
    ASSERT_EQ(added.size(), 1u);
    EXPECT_FALSE(added[0]->isLocal());
    EXPECT_EQ(added[0]->resourcePath(), file);
    // This undo name says "Address Book" literally, where the music library's is built from
    // displayName().
    EXPECT_EQ(document->undoManager()->undoActionName(), "add Address Book to document");
    QVInspector* shown = QVInspectorManager::sharedInspectorManager()->selectedInspector();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->inspectorName(), "Address Book Model Inspector");
    // The display name is a general one, so inspectorName() is what tells this inspector from
    // others.
    EXPECT_EQ(shown->inspectorDisplayName(), "Database Model Inspector");
}

TEST_F(DataSourcePanes, ADocumentClosedBeforeTheDepositIsLeftAlone) {
    offerFiles({vCardFile("AddressBook.vcf")});
    QVDragOperationHandler* cards = handlerNamed("Address Book handler");
    dragAt({300, 300}, [&](DraggingInfo* info) {
        EXPECT_TRUE(cards->performDragOperation(info, document.get(), view()));
    });
    // The weak reference shows whether the waiting deposit keeps the document alive. It must be
    // null once closeDocument has run, although the deposit is still pending.
    Weak<ZNRDocument> dropped(document.get());
    closeDocument();
    EXPECT_EQ(dropped.get(), nullptr);
    // The deposit now comes due with its document gone. There is nothing left to compare, so the
    // test passes by getting through this call.
    runDelayedChanges();
}
