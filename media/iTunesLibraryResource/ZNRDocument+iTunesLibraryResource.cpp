// A document's music library, asked by name ("iTunesLibraryResource",
// "hasITunesLibraryResource"): added by the bundle that brings the class,
// so the document itself names no data source.
#include "iTunesLibraryResource/ZNRiTunesLibraryResource.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "foundation/runtime/Category.h"

namespace {

ZNRResource* documentMusicLibraryResource(ZNRDocument* document) {
    return document->firstResourceOfClassNamed(ZNRiTunesLibraryResource::classObject()->name());
}

bool documentHasMusicLibraryResource(ZNRDocument* document) {
    return documentMusicLibraryResource(document) != nullptr;
}

} // namespace

NS_DEFINE_CATEGORY(ZNRRegisterDocumentiTunesLibraryResource) {
    ns::Category<ZNRDocument>()
        .method("iTunesLibraryResource", &documentMusicLibraryResource)
        .method("hasITunesLibraryResource", &documentHasMusicLibraryResource);
}
