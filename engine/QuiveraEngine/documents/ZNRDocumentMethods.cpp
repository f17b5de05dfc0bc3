// The document's method table: what the layers above reach by selector.
#include "QuiveraEngine/documents/ZNRDocument.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRGraphicArchive.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

using namespace ns;

void ZNRDocument::describeClass(ClassBuilder<ZNRDocument>& b) {
    b.version(1);
    NS_METHODS(b, Meta::defaultDocumentType, isLocked, isUnlocked, isDocumentLocked, mainDocumentWindowController,
               currentDocumentWindowController, windowControllerForPageView, windowControllerForDocumentView,
               numberOfPages, firstPage, pageAtIndex, indexOfPage, selectedPageNumber, setSelectedPageNumber,
               selectFirstPage, selectLastPage, selectPreviousPage, selectNextPage, addPage, insertPage, duplicatePage,
               removeSelectedPage, copySelectedPage, pastePage, paperSize, paperName,
               postDidChangeSelectionNotificationWithUserInfo, isSampleDocument, stringFromNaturalMeasurement,
               stringFromScaledMeasurement, stringFromScaledPoint, numberOfGraphicPrototypes, removeAllPrototypes,
               spellCheckerDocumentTag, structuredDescription, userMergeItems, removeAllUserMergeItems,
               addUserMergeItem, addUserMergeItems, setUserMergeItems, printDocument, printMergedDocument)
        .property("locked", &ZNRDocument::isLocked, &ZNRDocument::setLocked)
        .property("selectedPage", &ZNRDocument::selectedPage, &ZNRDocument::setSelectedPage)
        .property("pages", &ZNRDocument::pages)
        .property("gridEnabled", &ZNRDocument::gridEnabled, &ZNRDocument::setGridEnabled)
        .property("gridVisible", &ZNRDocument::gridVisible, &ZNRDocument::setGridVisible)
        .property("postsSelectionNotifications", &ZNRDocument::postsSelectionNotifications,
                  &ZNRDocument::setPostsSelectionNotifications)
        .property("measurementUnitName", &ZNRDocument::measurementUnitName, &ZNRDocument::setMeasurementUnitName)
        .property("allowsAlphaChannelColours", &ZNRDocument::allowsAlphaChannelColours,
                  &ZNRDocument::setAllowsAlphaChannelColours)
        .property("currentFieldEditor", &ZNRDocument::currentFieldEditor, &ZNRDocument::setCurrentFieldEditor)
        .property("editingGraphic", &ZNRDocument::editingGraphic, &ZNRDocument::setEditingGraphic)
        .property("documentDescription", &ZNRDocument::documentDescription, &ZNRDocument::setDocumentDescription)
        .property("notes", &ZNRDocument::notes, &ZNRDocument::setNotes)
        .property("mainWindowFrame", &ZNRDocument::mainWindowFrame, &ZNRDocument::setMainWindowFrame)
        .property("mainWindowZoom", &ZNRDocument::mainWindowZoom, &ZNRDocument::setMainWindowZoom)
        .property("mainWindowScroll", &ZNRDocument::mainWindowScroll, &ZNRDocument::setMainWindowScroll)
        .property("mainWindowTileVertically", &ZNRDocument::mainWindowTileVertically,
                  &ZNRDocument::setMainWindowTileVertically)
        .method("setIsSampleDocument:", &ZNRDocument::setIsSampleDocument)
        .method("pageWithNumber:", &ZNRDocument::pageWithNumber)
        .method("naturalMeasurementFromString:",
                +[](ZNRDocument* d, std::string text) { return d->naturalMeasurementFromString(text); })
        .method("scaledMeasurementFromString:",
                +[](ZNRDocument* d, std::string text) { return d->scaledMeasurementFromString(text); })
        .method("prototypeForGraphicWithClassName:",
                +[](ZNRDocument* d, std::string name) { return d->prototypeForGraphicWithClassName(name); })
        .method("removePrototypesForGraphics:",
                +[](ZNRDocument* d, Array* graphics) { d->removePrototypesForGraphics(ZNRGraphicListFromArray(graphics)); })
        .method("setPrototypesFromGraphics:",
                +[](ZNRDocument* d, Array* graphics) { d->setPrototypesFromGraphics(ZNRGraphicListFromArray(graphics)); })
        .method("systemInfoObjectForKey:",
                +[](ZNRDocument* d, std::string key) { return d->systemInfoObjectForKey(key); })
        .method("setSystemInfoValue:forKey:",
                +[](ZNRDocument* d, Object* value, std::string key) { d->setSystemInfoValueForKey(value, key); })
        .method("removeSystemInfoObjectForKey:",
                +[](ZNRDocument* d, std::string key) { d->removeSystemInfoObjectForKey(key); })
        .method("documentMessage:", +[](ZNRDocument* d, std::string text) { d->documentMessage(text); })
        .method("userMergeItemWithName:", +[](ZNRDocument* d, std::string name) { return d->userMergeItemWithName(name); })
        .method("newUserMergeItemForName:defaultValue:",
                +[](ZNRDocument* d, std::string name, Object* value) { return d->newUserMergeItemForName(name, value); })
        .method("removeUserMergeItemWithName:",
                +[](ZNRDocument* d, std::string name) { return d->removeUserMergeItemWithName(name); })
        .method("duplicateUserMergeItemWithName:",
                +[](ZNRDocument* d, std::string name) { return d->duplicateUserMergeItemWithName(name); })
        .method("setUserMergeItemWithName:name:",
                +[](ZNRDocument* d, std::string name, std::string to) { return d->setUserMergeItemName(name, to); })
        .method("setUserMergeItemWithName:valueClassName:",
                +[](ZNRDocument* d, std::string name, std::string cls) {
                    return d->setUserMergeItemValueClassName(name, cls);
                })
        .method("setUserMergeItemWithName:defaultValue:",
                +[](ZNRDocument* d, std::string name, Object* value) { return d->setUserMergeItemDefaultValue(name, value); })
        .classMethod("userMergeItemClassNames",
                     +[]() { return Array::withStrings(ZNRDocument::userMergeItemClassNames()); });
}
