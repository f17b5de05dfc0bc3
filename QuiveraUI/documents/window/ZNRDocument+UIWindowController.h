#pragma once
// What the user-interface framework adds to the engine's document: its
// window controllers (one per window, the first made when the document
// opens), the window state saved with it (read back as the "initial" values)
// and the live state of its main window (the "main" values, which the engine
// hands to the archiver when it saves), and the validation of its own menu
// commands.
#include "foundation/values/Geometry.h"

#include <string>

namespace ns {
class MenuItem;
class Object;
} // namespace ns
class ZNRDocument;
class ZNRDocumentWindowController;

NS_EXPORT void ZNRDocumentMakeWindowControllers(ZNRDocument* document);
// A new controller the document keeps.
NS_EXPORT ZNRDocumentWindowController* ZNRDocumentMakeNewWindowController(ZNRDocument* document);
// One more window on the document, at 100 % with the selected page in view.
NS_EXPORT void ZNRDocumentNewDocumentWindow(ZNRDocument* document, ns::Object* sender);
NS_EXPORT void ZNRDocumentCloseDocument(ZNRDocument* document, ns::Object* sender);

// The state saved with the document.
NS_EXPORT std::string ZNRDocumentInitialWindowFrame(const ZNRDocument* document);
NS_EXPORT float ZNRDocumentInitialWindowZoom(const ZNRDocument* document);
NS_EXPORT ns::Point ZNRDocumentInitialWindowScroll(const ZNRDocument* document);
NS_EXPORT bool ZNRDocumentInitialWindowTileVertically(const ZNRDocument* document);
NS_EXPORT void ZNRDocumentInitialWindowStateWasUsed(ZNRDocument* document);

// The state of the main window now; without one: no frame, (0, 0), 1.0 and
// the preference for tiling.
NS_EXPORT std::string ZNRDocumentMainWindowFrame(const ZNRDocument* document);
NS_EXPORT ns::Point ZNRDocumentMainWindowScroll(const ZNRDocument* document);
NS_EXPORT float ZNRDocumentMainWindowZoom(const ZNRDocument* document);
NS_EXPORT bool ZNRDocumentMainWindowTileVertically(const ZNRDocument* document);

// The preference "ZNRNewDocumentTilePagesVertically" (registered, default YES, on first use).
NS_EXPORT bool ZNRNewDocumentTilePagesVerticallyPreference();

NS_EXPORT bool ZNRDocumentValidateMenuItem(ZNRDocument* document, ns::MenuItem* item);
