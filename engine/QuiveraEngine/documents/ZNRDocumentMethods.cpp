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

// Registers each entry under a name that callers use in place of the C++ method, so renaming a
// method here can break callers that the compiler does not check. The macros take entries from
// bare member names, while the explicit calls spell out the selector, which may differ from the
// C++ name: "setUserMergeItemWithName:name:" reaches setUserMergeItemName. Lambdas stand in where
// the C++ signature does not suit a caller by selector, as when a vector of strings has to become
// an Array. Two selectors may share one method, as the two documentMessage entries do.
void ZNRDocument::describeClass(ClassBuilder<ZNRDocument>& b) {
    b.version(1);
    // From here to the last line the table is one chained expression. The first macro takes the
    // builder and the later ones continue from its result, so a semicolon placed between entries
    // would cut the chain. Some state is listed twice on purpose of access: isLocked can be called
    // as a method and also serves as the getter of the "locked" property, which adds a setter.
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
        NS_MEMBERS(setIsSampleDocument, pageWithNumber, naturalMeasurementFromString,
                   scaledMeasurementFromString, prototypeForGraphicWithClassName, removePrototypesForGraphics,
                   setPrototypesFromGraphics, systemInfoObjectForKey)
        .method("setSystemInfoValue:forKey:", &ZNRDocument::setSystemInfoValueForKey)
        NS_MEMBERS(removeSystemInfoObjectForKey, documentMessage)
        // Callers format the message themselves: a format taken from outside
        // text must never reach a formatter.
        .method("documentMessageWithFormat:", &ZNRDocument::documentMessage)
        NS_MEMBERS(mergeTokenForUserMergeItemWithName, printingOffsetDefault, setPrintingOffsetDefault)
        .classMethod("sharedAttributedStringDrawingContext",
                     &ZNRAttributedStringDrawingContext::sharedContext)
        .method("userMergeItemWithName:", &ZNRDocument::userMergeItemWithName)
        .method("newUserMergeItemForName:defaultValue:", &ZNRDocument::newUserMergeItemForName)
        NS_MEMBERS(removeUserMergeItemWithName, duplicateUserMergeItemWithName)
        .method("setUserMergeItemWithName:name:", &ZNRDocument::setUserMergeItemName)
        .method("setUserMergeItemWithName:valueClassName:", &ZNRDocument::setUserMergeItemValueClassName)
        .method("setUserMergeItemWithName:defaultValue:", &ZNRDocument::setUserMergeItemDefaultValue)
        NS_MEMBERS(acceptResourcesOfClass, acceptableResourceTypes)
        .method(
            "resourcesOfType:",
            +[](ZNRDocument* d, std::string type) {
                // Callers by selector receive a dictionary from resource name to resource, where
                // the C++ method returns a vector. Nothing is lost to duplicate keys, because the
                // table holds a name only once within a type. A type with no resources gives an
                // empty dictionary, not null, so the result can be enumerated without a check.
                Ref<MutableDictionary> named = make<MutableDictionary>();
                for (const auto& resource : d->resourcesOfType(type))
                    named->setObjectForKey(resource.get(), resource->name());
                // The dictionary is a snapshot built for this call. Adding to it or removing from
                // it does not change the document; changes must go through the add, remove and
                // rename methods, which record undo and post the notification.
                return named;
            })
        .method("imageResources", &ZNRDocument::imageResources)
        .method(
            "resourceWithName:ofType:create:",
            +[](ZNRDocument* d, std::string_view name, std::string_view type, bool create) {
                // The C++ method has a fourth parameter, referenceOriginal, with a default value.
                // A member pointer carries no default arguments, so the three-part selector needs
                // this lambda to fill it in, while the four-part selector below can bind the
                // method directly.
                return d->resourceWithNameOfTypeCreate(name, type, create);
            })
        .method("resourceWithName:ofType:create:referenceOriginal:",
                &ZNRDocument::resourceWithNameOfTypeCreate)
        .method("resourceWithResource:create:", &ZNRDocument::resourceWithResource)
        .method("removeResource:ofType:", &ZNRDocument::removeResourceOfType)
        .method("renameResourceWithName:ofType:toName:", &ZNRDocument::renameResourceWithNameOfType)
        NS_MEMBERS(newImageResourceWithFilename, newImageResourcesWithFilenames)
        .method("replaceImageResource:withResource:", &ZNRDocument::replaceImageResourceWithResource)
        .method("updateImageResource:withFilename:", &ZNRDocument::updateImageResourceWithFilename)
        NS_MEMBERS(removeImageResource, removeUnusedImageResources, hasUnusedImageResources,
                   loadAllImageResources, locateImageResource)
        .method("imageResourceFromPasteboard:type:", &ZNRDocument::imageResourceFromPasteboardType)
        NS_MEMBERS(resourcePath, pathForResource, dataForResource)
        .classMethod(
            "userMergeItemClassNames",
            +[] { return Array::withStrings(ZNRDocument::userMergeItemClassNames()); });
}
