/*
 * Attaches a dropped library file to a document through the shared data source, and registers the
 * same function as a document method.
 */
#include "ZNRDocument+iTunesLibraryDragHandling.h"

#include "QViTunesPlugin.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/Format.h"

ZNRResource* ZNRDocumentDepositDraggediTunesLibraryFilename(ZNRDocument* document, const std::string& path) {
    const QVFileDataSource& library = QViTunesDataSource();
    ZNRDataResource::Meta* cls = library.resourceClass();
    // The undo title needs the class's display name, so without the class nothing is attached.
    if (!cls) return nullptr;
    return library.attachFile(document, path,
                              ns::format(QViTunesString("add %@ to document"), cls->displayName()));
}

NS_DEFINE_CATEGORY(ZNRRegisterDocumentiTunesLibraryDragHandling) {
    // The document becomes the function's first parameter; the selector's colon stands for the
    // path.
    ns::Category<ZNRDocument>().method("depositDraggediTunesLibraryFilename:",
                                       &ZNRDocumentDepositDraggediTunesLibraryFilename);
}
