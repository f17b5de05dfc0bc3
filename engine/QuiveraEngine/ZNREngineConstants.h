#pragma once
// The names other layers reach the engine by: notifications and their keys,
// pasteboard types, user-default names and value-class names (the graphic
// types are declared with the graphic base, the style and appearance
// pasteboard types with the styles' pasteboard operations).
// Each name's text is its own spelling, so callers may also post or read them
// by literal.
#include "foundation/runtime/Export.h"

// Notifications about documents (object: the document).
NS_EXPORT_STRINGS(ZNRInitializationInformationNotification,
                  ZNRInitializationInformationNotificationInformationKey, ZNRDocumentMessageNotification,
                  ZNRDocumentMessageKey, ZNRDocumentWillInitializeNotification,
                  ZNRDocumentDidInitializeNotification, ZNRDocumentDidChangeSelectionNotification,
                  ZNRDocumentDidUpdateChangeCountNotification, ZNRDocumentDidChangeAllowsAlphaNotification,
                  ZNRDocumentDidSetMeasurementUnitsNotification,
                  ZNRDocumentWillEncodeWithArchiverNotification, ZNRDocumentNotificationArchiverKey,
                  ZNRDocumentWillSaveNotification, ZNRDocumentDidChangeLockStatusNotification,
                  ZNRDocumentDidChangePagesNotification, ZNRDocumentDidChangeResourcesNotification);
// Posted by the layers above; named here so that engine and UI agree on the text.
NS_EXPORT_STRINGS(ZNRDocumentDidBecomeSelectedNotification, ZNRDocumentWindowDidSetZoomNotification);
// Keys of the selection notification's user info.
NS_EXPORT_STRINGS(ZNRDocumentSelectedPageKey, ZNRDocumentSelectedGraphicsKey);

// Notifications about graphics (object: the graphic).
NS_EXPORT_STRINGS(ZNRGraphicWillEndEditingTextNotification, ZNRGraphicDidRelocateTextNotification);

// Pasteboard types.
NS_EXPORT_STRINGS(QuiveraEngineGraphicsPasteboardType, QuiveraEngineLayerPasteboardType,
                  QuiveraEngineLayerProxyPasteboardType, QuiveraEnginePagePasteboardType,
                  QuiveraEngineMergeTokenPasteboardType, QuiveraEngineReportGroupNamePasteboardType);

// The context key of rotated containers.
extern NS_EXPORT const char* const ZNROriginalContainerRotationFromBase;

// The document icon's image name.
extern NS_EXPORT const char* const ZNRDocumentIconName;

// Engine preferences (user-default names).
NS_EXPORT_STRINGS(ZNRNewDocumentTilePagesVertically, ZNRMergeTokenDateFormatString,
                  ZNRMergeTokenTimeFormatString, ZNRMergeTokenTimeDateFormatString);
// The paths of the documents open at the last quit.
extern NS_EXPORT const char* const ZNRPreviousOpenDocumentPaths;

// Value-class names of merge tokens and user merge items.
NS_EXPORT_STRINGS(ZNRValueClassNameString, ZNRValueClassNameNumber, ZNRValueClassNameDecimalNumber,
                  ZNRValueClassNameDate, ZNRValueClassNameImage, ZNRValueClassNameBoolean,
                  ZNRValueClassNameData);
