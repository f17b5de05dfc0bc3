// The document's method table: what the layers above reach by selector.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRAttributedStringDrawingContext.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRGraphicArchive.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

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
        // Callers format the message themselves: a format taken from outside
        // text must never reach a formatter.
        .method("documentMessageWithFormat:", +[](ZNRDocument* d, std::string text) { d->documentMessage(text); })
        .method("mergeTokenForUserMergeItemWithName:",
                +[](ZNRDocument* d, std::string name) { return d->mergeTokenForUserMergeItemWithName(name); })
        .classMethod("printingOffsetDefault", &ZNRDocument::printingOffsetDefault)
        .classMethod("setPrintingOffsetDefault:", &ZNRDocument::setPrintingOffsetDefault)
        .classMethod("sharedAttributedStringDrawingContext", &ZNRAttributedStringDrawingContext::sharedContext)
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
        .method("acceptResourcesOfClass:", &ZNRDocument::acceptResourcesOfClass)
        .method("acceptableResourceTypes",
                +[](ZNRDocument* d) { return Array::withStrings(d->acceptableResourceTypes()); })
        .method("resourcesOfType:", +[](ZNRDocument* d, std::string type) {
            Ref<MutableDictionary> named = make<MutableDictionary>();
            for (const auto& resource : d->resourcesOfType(type)) named->setObjectForKey(resource.get(), resource->name());
            return named;
        })
        .method("imageResources", +[](ZNRDocument* d) { return Array::with(d->imageResources()); })
        .method("resourceWithName:ofType:create:",
                +[](ZNRDocument* d, std::string name, std::string type, bool create) {
                    return d->resourceWithNameOfTypeCreate(name, type, create);
                })
        .method("resourceWithName:ofType:create:referenceOriginal:",
                +[](ZNRDocument* d, std::string name, std::string type, bool create, bool reference) {
                    return d->resourceWithNameOfTypeCreate(name, type, create, reference);
                })
        .method("resourceWithResource:create:", &ZNRDocument::resourceWithResource)
        .method("removeResource:ofType:",
                +[](ZNRDocument* d, std::string name, std::string type) { return d->removeResourceOfType(name, type); })
        .method("renameResourceWithName:ofType:toName:",
                +[](ZNRDocument* d, std::string name, std::string type, std::string to) {
                    return d->renameResourceWithNameOfType(name, type, to);
                })
        .method("newImageResourceWithFilename:",
                +[](ZNRDocument* d, std::string path) { return d->newImageResourceWithFilename(path); })
        .method("newImageResourcesWithFilenames:", +[](ZNRDocument* d, Array* paths) {
            return Array::with(d->newImageResourcesWithFilenames(stringsOf(paths)));
        })
        .method("resourcePath", &ZNRDocument::resourcePath)
        .method("pathForResource:", &ZNRDocument::pathForResource)
        .method("dataForResource:", &ZNRDocument::dataForResource)
        .method("iTunesLibraryResource", &ZNRDocument::iTunesLibraryResource)
        .method("hasITunesLibraryResource", &ZNRDocument::hasITunesLibraryResource)
        .method("addressbookResource", &ZNRDocument::addressbookResource)
        .method("hasAddressbookResource", &ZNRDocument::hasAddressbookResource)
        .method("addressbook", &ZNRDocument::addressbook)
        .classMethod("userMergeItemClassNames",
                     +[] { return Array::withStrings(ZNRDocument::userMergeItemClassNames()); });
}
