/*
 * Finds the photo library resources of a document and answers questions about them. One function
 * makes the search and the others build on it, so they agree on what counts as a library. The
 * category at the end publishes the same answers under selector names. Without a document the
 * answers are an empty list, nil or false.
 */
#include "ZNRDocument+iPhotoDatabaseAdditions.h"

#include "ZNRiPhotoDatabaseResource.h"

#include "QuiveraEngine/documents/ZNRDocument.h"

#include "foundation/runtime/Category.h"
#include "foundation/values/Dictionary.h"

std::vector<ns::Ref<ZNRiPhotoDatabaseResource>> ZNRDocumentiPhotoDatabaseResources(const ZNRDocument* document) {
    std::vector<ns::Ref<ZNRiPhotoDatabaseResource>> found;
    if (!document) return found;
    auto* kind = ns::metaclassCast<ZNRResource>(ZNRiPhotoDatabaseResource::classObject());
    // The type key narrows the search and the cast then drops anything filed under that key that
    // is of another class.
    for (const auto& resource : document->resourcesOfType(kind->resourceTypeKey()))
        if (auto* own = ns::dynamicCast<ZNRiPhotoDatabaseResource>(resource.get())) found.emplace_back(own);
    return found;
}

// The local list lets go of its references on return, so the pointer is good only while something
// else, such as the document, keeps the resource.
ZNRiPhotoDatabaseResource* ZNRDocumentiPhotoDatabaseResource(const ZNRDocument* document) {
    auto all = ZNRDocumentiPhotoDatabaseResources(document);
    return all.empty() ? nullptr : all.front().get();
}

bool ZNRDocumentHasIPhotoDatabaseResource(const ZNRDocument* document) {
    return !ZNRDocumentiPhotoDatabaseResources(document).empty();
}

// May read the library from disk through photos(); the test for a resource above does not.
KLTiPhotoDatabase* ZNRDocumentiPhotoDatabase(const ZNRDocument* document) {
    ZNRiPhotoDatabaseResource* resource = ZNRDocumentiPhotoDatabaseResource(document);
    return resource ? resource->photos() : nullptr;
}

static ns::Ref<ns::Dictionary> photoLibraryResourcesByName(const ZNRDocument* document) {
    auto byName = ns::make<ns::MutableDictionary>();
    // When two resources share a name, the later one replaces the earlier.
    for (const auto& resource : ZNRDocumentiPhotoDatabaseResources(document))
        byName->setObjectForKey(resource.get(), resource->name());
    return byName;
}

NS_DEFINE_CATEGORY(ZNRDocumentiPhotoDatabaseAdditions) {
    ns::Category<ZNRDocument>()
        .method("_iPhotoDatabaseResources", &photoLibraryResourcesByName)
        .method("iPhotoDatabaseResource", &ZNRDocumentiPhotoDatabaseResource)
        .method("hasIPhotoDatabaseResource", &ZNRDocumentHasIPhotoDatabaseResource)
        .method("iPhotoDatabase", &ZNRDocumentiPhotoDatabase);
}
