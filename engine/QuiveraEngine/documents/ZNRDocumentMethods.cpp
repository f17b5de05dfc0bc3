// The document's method table: what the layers above reach by selector.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRAttributedStringDrawingContext.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRGraphicArchive.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "foundation/values/Data.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include "appkit/Color.h"
#include "appkit/Pasteboard.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

using namespace ns;

void ZNRDocument::describeClass(ClassBuilder<ZNRDocument>& b) {
    b.version(1);
    NS_METHODS(b, Meta::defaultDocumentType, isLocked, isUnlocked, isDocumentLocked,
               mainDocumentWindowController, currentDocumentWindowController, windowControllerForPageView,
               windowControllerForDocumentView, numberOfPages, firstPage, pageAtIndex, indexOfPage,
               selectedPageNumber, setSelectedPageNumber, selectFirstPage, selectLastPage, selectPreviousPage,
               selectNextPage, addPage, insertPage, duplicatePage, removeSelectedPage, copySelectedPage,
               pastePage, paperSize, paperName, postDidChangeSelectionNotificationWithUserInfo,
               isSampleDocument, stringFromNaturalMeasurement, stringFromScaledMeasurement,
               stringFromScaledPoint, numberOfGraphicPrototypes, removeAllPrototypes, spellCheckerDocumentTag,
               structuredDescription, userMergeItems, removeAllUserMergeItems, addUserMergeItem,
               addUserMergeItems, setUserMergeItems, printDocument, printMergedDocument, saveDocument,
               saveDocumentAs, saveDocumentTo)
        .property("locked", &ZNRDocument::isLocked, &ZNRDocument::setLocked)
        NS_PROPERTIES((selectedPage, setSelectedPage), (pages), (gridEnabled, setGridEnabled),
                      (gridVisible, setGridVisible),
                      (postsSelectionNotifications, setPostsSelectionNotifications),
                      (measurementUnitName, setMeasurementUnitName),
                      (allowsAlphaChannelColours, setAllowsAlphaChannelColours),
                      (currentFieldEditor, setCurrentFieldEditor), (editingGraphic, setEditingGraphic),
                      (documentDescription, setDocumentDescription), (notes, setNotes),
                      (presentationUseTimer, setPresentationUseTimer),
                      (presentationSecondsPerPage, setPresentationSecondsPerPage),
                      (presentationRunInLoop, setPresentationRunInLoop),
                      (presentationBackgroundColor, setPresentationBackgroundColor),
                      (presentationStartPage, setPresentationStartPage),
                      (mainWindowFrame, setMainWindowFrame), (mainWindowZoom, setMainWindowZoom),
                      (mainWindowScroll, setMainWindowScroll),
                      (mainWindowTileVertically, setMainWindowTileVertically))
        .method("setIsSampleDocument:", &ZNRDocument::setIsSampleDocument)
        .method("pageWithNumber:", &ZNRDocument::pageWithNumber)
        .method("naturalMeasurementFromString:", &ZNRDocument::naturalMeasurementFromString)
        .method("scaledMeasurementFromString:", &ZNRDocument::scaledMeasurementFromString)
        .method("prototypeForGraphicWithClassName:", &ZNRDocument::prototypeForGraphicWithClassName)
        .method("removePrototypesForGraphics:", &ZNRDocument::removePrototypesForGraphics)
        .method("setPrototypesFromGraphics:", &ZNRDocument::setPrototypesFromGraphics)
        .method("systemInfoObjectForKey:", &ZNRDocument::systemInfoObjectForKey)
        .method("setSystemInfoValue:forKey:", &ZNRDocument::setSystemInfoValueForKey)
        .method("removeSystemInfoObjectForKey:", &ZNRDocument::removeSystemInfoObjectForKey)
        .method("documentMessage:", &ZNRDocument::documentMessage)
        // Callers format the message themselves: a format taken from outside
        // text must never reach a formatter.
        .method("documentMessageWithFormat:", &ZNRDocument::documentMessage)
        .method("mergeTokenForUserMergeItemWithName:", &ZNRDocument::mergeTokenForUserMergeItemWithName)
        .classMethod("printingOffsetDefault", &ZNRDocument::printingOffsetDefault)
        .classMethod("setPrintingOffsetDefault:", &ZNRDocument::setPrintingOffsetDefault)
        .classMethod("sharedAttributedStringDrawingContext",
                     &ZNRAttributedStringDrawingContext::sharedContext)
        .method("userMergeItemWithName:", &ZNRDocument::userMergeItemWithName)
        .method("newUserMergeItemForName:defaultValue:", &ZNRDocument::newUserMergeItemForName)
        .method("removeUserMergeItemWithName:", &ZNRDocument::removeUserMergeItemWithName)
        .method("duplicateUserMergeItemWithName:", &ZNRDocument::duplicateUserMergeItemWithName)
        .method("setUserMergeItemWithName:name:", &ZNRDocument::setUserMergeItemName)
        .method("setUserMergeItemWithName:valueClassName:", &ZNRDocument::setUserMergeItemValueClassName)
        .method("setUserMergeItemWithName:defaultValue:", &ZNRDocument::setUserMergeItemDefaultValue)
        .method("acceptResourcesOfClass:", &ZNRDocument::acceptResourcesOfClass)
        .method("acceptableResourceTypes", &ZNRDocument::acceptableResourceTypes)
        .method(
            "resourcesOfType:",
            +[](ZNRDocument* d, std::string type) {
                Ref<MutableDictionary> named = make<MutableDictionary>();
                for (const auto& resource : d->resourcesOfType(type))
                    named->setObjectForKey(resource.get(), resource->name());
                return named;
            })
        .method("imageResources", &ZNRDocument::imageResources)
        .method(
            "resourceWithName:ofType:create:",
            +[](ZNRDocument* d, std::string_view name, std::string_view type, bool create) {
                return d->resourceWithNameOfTypeCreate(name, type, create);
            })
        .method("resourceWithName:ofType:create:referenceOriginal:",
                &ZNRDocument::resourceWithNameOfTypeCreate)
        .method("resourceWithResource:create:", &ZNRDocument::resourceWithResource)
        .method("removeResource:ofType:", &ZNRDocument::removeResourceOfType)
        .method("renameResourceWithName:ofType:toName:", &ZNRDocument::renameResourceWithNameOfType)
        .method("newImageResourceWithFilename:", &ZNRDocument::newImageResourceWithFilename)
        .method("newImageResourcesWithFilenames:", &ZNRDocument::newImageResourcesWithFilenames)
        .method("replaceImageResource:withResource:", &ZNRDocument::replaceImageResourceWithResource)
        .method("updateImageResource:withFilename:", &ZNRDocument::updateImageResourceWithFilename)
        .method("removeImageResource:", &ZNRDocument::removeImageResource)
        .method("removeUnusedImageResources", &ZNRDocument::removeUnusedImageResources)
        .method("hasUnusedImageResources", &ZNRDocument::hasUnusedImageResources)
        .method("loadAllImageResources", &ZNRDocument::loadAllImageResources)
        .method("locateImageResource:", &ZNRDocument::locateImageResource)
        .method("imageResourceFromPasteboard:type:", &ZNRDocument::imageResourceFromPasteboardType)
        .method("resourcePath", &ZNRDocument::resourcePath)
        .method("pathForResource:", &ZNRDocument::pathForResource)
        .method("dataForResource:", &ZNRDocument::dataForResource)
        .classMethod(
            "userMergeItemClassNames",
            +[] { return Array::withStrings(ZNRDocument::userMergeItemClassNames()); });
}
