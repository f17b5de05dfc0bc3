/*
 * Defines the storage behind the names the header exports, so every user of the engine links
 * against one definition of each. Two groups differ in how their text arises: the names in the
 * macro list take their own spelling as text, while the value-class names at the end are given
 * theirs by hand.
 */
#include "QuiveraEngine/ZNREngineConstants.h"

// A name exported in the header needs an entry here or a definition below, or code that uses it
// will not link.
NS_DEFINE_STRINGS(ZNRInitializationInformationNotification,
                  ZNRInitializationInformationNotificationInformationKey, ZNRDocumentMessageNotification,
                  ZNRDocumentMessageKey, ZNRDocumentWillInitializeNotification,
                  ZNRDocumentDidInitializeNotification, ZNRDocumentDidChangeSelectionNotification,
                  ZNRDocumentDidUpdateChangeCountNotification, ZNRDocumentDidChangeAllowsAlphaNotification,
                  ZNRDocumentDidSetMeasurementUnitsNotification,
                  ZNRDocumentWillEncodeWithArchiverNotification, ZNRDocumentNotificationArchiverKey,
                  ZNRDocumentWillSaveNotification, ZNRDocumentDidChangeLockStatusNotification,
                  ZNRDocumentDidChangePagesNotification, ZNRDocumentDidChangeResourcesNotification,
                  ZNRDocumentDidBecomeSelectedNotification, ZNRDocumentWindowDidSetZoomNotification,
                  ZNRDocumentSelectedPageKey, ZNRDocumentSelectedGraphicsKey,
                  ZNRGraphicWillEndEditingTextNotification, ZNRGraphicDidRelocateTextNotification,
                  QuiveraEngineGraphicsPasteboardType, QuiveraEngineLayerPasteboardType,
                  QuiveraEngineLayerProxyPasteboardType, QuiveraEnginePagePasteboardType,
                  QuiveraEngineMergeTokenPasteboardType, QuiveraEngineReportGroupNamePasteboardType,
                  ZNROriginalContainerRotationFromBase, ZNRDocumentIconName,
                  ZNRNewDocumentTilePagesVertically, ZNRMergeTokenDateFormatString,
                  ZNRMergeTokenTimeFormatString, ZNRMergeTokenTimeDateFormatString,
                  ZNRPreviousOpenDocumentPaths);
// These are spelled out because the text is a class name, not the constant's own spelling: a
// caller matching by literal compares with "NSString", and for dates with "NSCalendarDate", not
// "NSDate".
const char* const ZNRValueClassNameString = "NSString";
const char* const ZNRValueClassNameNumber = "NSNumber";
const char* const ZNRValueClassNameDecimalNumber = "NSDecimalNumber";
const char* const ZNRValueClassNameDate = "NSCalendarDate";
const char* const ZNRValueClassNameImage = "NSImage";
const char* const ZNRValueClassNameBoolean = "NSBoolean";
const char* const ZNRValueClassNameData = "NSData";
