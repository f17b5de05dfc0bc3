#pragma once
// The names other layers reach the engine by: notifications and their keys,
// pasteboard types, user-default names and value-class names (the graphic
// types are declared with the graphic base, the style and appearance
// pasteboard types with the styles' pasteboard operations).
// Each name's text is its own spelling, so callers may also post or read them
// by literal.
#include "foundation/runtime/Export.h"

// Notifications about documents (object: the document).
extern NS_EXPORT const char* const ZNRInitializationInformationNotification;
extern NS_EXPORT const char* const ZNRInitializationInformationNotificationInformationKey;
extern NS_EXPORT const char* const ZNRDocumentMessageNotification;
extern NS_EXPORT const char* const ZNRDocumentMessageKey;
extern NS_EXPORT const char* const ZNRDocumentWillInitializeNotification;
extern NS_EXPORT const char* const ZNRDocumentDidInitializeNotification;
extern NS_EXPORT const char* const ZNRDocumentDidChangeSelectionNotification;
extern NS_EXPORT const char* const ZNRDocumentDidUpdateChangeCountNotification;
extern NS_EXPORT const char* const ZNRDocumentDidChangeAllowsAlphaNotification;
extern NS_EXPORT const char* const ZNRDocumentDidSetMeasurementUnitsNotification;
extern NS_EXPORT const char* const ZNRDocumentWillEncodeWithArchiverNotification;
extern NS_EXPORT const char* const ZNRDocumentNotificationArchiverKey;
extern NS_EXPORT const char* const ZNRDocumentWillSaveNotification;
extern NS_EXPORT const char* const ZNRDocumentDidChangeLockStatusNotification;
extern NS_EXPORT const char* const ZNRDocumentDidChangePagesNotification;
extern NS_EXPORT const char* const ZNRDocumentDidChangeResourcesNotification;
// Posted by the layers above; named here so that engine and UI agree on the text.
extern NS_EXPORT const char* const ZNRDocumentDidBecomeSelectedNotification;
extern NS_EXPORT const char* const ZNRDocumentWindowDidSetZoomNotification;
// Keys of the selection notification's user info.
extern NS_EXPORT const char* const ZNRDocumentSelectedPageKey;
extern NS_EXPORT const char* const ZNRDocumentSelectedGraphicsKey;

// Notifications about graphics (object: the graphic).
extern NS_EXPORT const char* const ZNRGraphicWillEndEditingTextNotification;
extern NS_EXPORT const char* const ZNRGraphicDidRelocateTextNotification;

// Pasteboard types.
extern NS_EXPORT const char* const QuiveraEngineGraphicsPasteboardType;
extern NS_EXPORT const char* const QuiveraEngineLayerPasteboardType;
extern NS_EXPORT const char* const QuiveraEngineLayerProxyPasteboardType;
extern NS_EXPORT const char* const QuiveraEnginePagePasteboardType;
extern NS_EXPORT const char* const QuiveraEngineMergeTokenPasteboardType;
extern NS_EXPORT const char* const QuiveraEngineReportGroupNamePasteboardType;

// The context key of rotated containers.
extern NS_EXPORT const char* const ZNROriginalContainerRotationFromBase;

// The document icon's image name.
extern NS_EXPORT const char* const ZNRDocumentIconName;

// Engine preferences (user-default names).
extern NS_EXPORT const char* const ZNRNewDocumentTilePagesVertically;
extern NS_EXPORT const char* const ZNRMergeTokenDateFormatString;
extern NS_EXPORT const char* const ZNRMergeTokenTimeFormatString;
extern NS_EXPORT const char* const ZNRMergeTokenTimeDateFormatString;
// The paths of the documents open at the last quit.
extern NS_EXPORT const char* const ZNRPreviousOpenDocumentPaths;

// Value-class names of merge tokens and user merge items.
extern NS_EXPORT const char* const ZNRValueClassNameString;
extern NS_EXPORT const char* const ZNRValueClassNameNumber;
extern NS_EXPORT const char* const ZNRValueClassNameDecimalNumber;
extern NS_EXPORT const char* const ZNRValueClassNameDate;
extern NS_EXPORT const char* const ZNRValueClassNameImage;
extern NS_EXPORT const char* const ZNRValueClassNameBoolean;
extern NS_EXPORT const char* const ZNRValueClassNameData;
