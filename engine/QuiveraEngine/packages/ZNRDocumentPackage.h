#pragma once
// Document packages: a folder "<name>.qvdoc" holding
//   Info.plist        the metadata other programs read (description, last
//                     saved by, number of pages, paper size, notes), XML;
//   Contents.archive  the document as a keyed archive (binary property list);
//   Resources/        files of the resources kept inside the document.
// Saving writes a complete package beside the old one and then swaps the
// two in one step, so a failed save leaves the old package as it was.
#include "foundation/runtime/Export.h"

#include <string>
#include <string_view>

class ZNRDocument;

namespace ZNRDocumentPackage {

NS_EXPORT_STRINGS(infoFileName, contentsFileName, resourcesFolderName);

// Writes `document` to `path`; false with the reason in `error` when it
// could not (and then `path` is as it was).
NS_EXPORT bool write(ZNRDocument* document, std::string_view path, std::string* error);
// Reads the package at `path` into `document` (a fresh one); false with the
// reason in `error` for a missing, foreign or damaged package.
NS_EXPORT bool read(ZNRDocument* document, std::string_view path, std::string* error);

} // namespace ZNRDocumentPackage
