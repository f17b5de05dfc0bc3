#pragma once
// Attaching a dropped music library to a document: the library becomes the
// document's resource as one undo step ("add <kind> to document"), and the
// inspector panel comes forward showing the library's model inspector.
// Also answered by the document as "depositDraggediTunesLibraryFilename:".
#include <string>

class ZNRDocument;
class ZNRResource;

// The resource made; nil when the document does not take music libraries.
ZNRResource* ZNRDocumentDepositDraggediTunesLibraryFilename(ZNRDocument* document, const std::string& path);
