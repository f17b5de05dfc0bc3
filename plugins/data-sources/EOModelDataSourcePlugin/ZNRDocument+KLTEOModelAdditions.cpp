/*
 * Finds a document's database-model resources. One function collects them, and the first-resource,
 * has-any and by-name answers are all derived from its list, so they agree on what counts. Nothing
 * is cached, so each call searches the document again, and a null document gives nil, false or an
 * empty dictionary.
 */
#include "ZNRDocument+KLTEOModelAdditions.h"

#include "ZNRKLTEOModelResource.h"

#include "QuiveraEngine/documents/ZNRDocument.h"

#include "foundation/runtime/Category.h"
#include "foundation/values/Dictionary.h"

std::vector<ns::Ref<ZNRKLTEOModelResource>> ZNRDocumentKLTEOModelResources(const ZNRDocument* document) {
    std::vector<ns::Ref<ZNRKLTEOModelResource>> found;
    if (!document) return found;
    // The type key narrows the search, and the cast then leaves out a resource that has the key
    // but not the class.
    for (const auto& resource :
         document->resourcesOfType(ns::metaclassCast<ZNRResource>(ZNRKLTEOModelResource::classObject())->resourceTypeKey()))
        if (auto* own = ns::dynamicCast<ZNRKLTEOModelResource>(resource.get())) found.emplace_back(own);
    return found;
}

ZNRKLTEOModelResource* ZNRDocumentKLTEOModelResource(const ZNRDocument* document) {
    auto all = ZNRDocumentKLTEOModelResources(document);
    // The list's reference ends with this call, so the caller gets a pointer it does not own.
    return all.empty() ? nullptr : all.front().get();
}

bool ZNRDocumentHasKLTEOModelResource(const ZNRDocument* document) {
    return !ZNRDocumentKLTEOModelResources(document).empty();
}

static ns::Ref<ns::Dictionary> eoModelResourcesByName(const ZNRDocument* document) {
    auto byName = ns::make<ns::MutableDictionary>();
    // Names are the keys, so of two resources with the same name only the later one remains; the
    // dictionary can hold fewer entries than the list.
    for (const auto& resource : ZNRDocumentKLTEOModelResources(document))
        byName->setObjectForKey(resource.get(), resource->name());
    return byName;
}

NS_DEFINE_CATEGORY(ZNRDocument_KLTEOModelAdditions) {
    ns::Category<ZNRDocument>()
        .method("_KLTEOModelResources", &eoModelResourcesByName)
        .method("KLTEOModelResource", &ZNRDocumentKLTEOModelResource)
        .method("hasKLTEOModelResource", &ZNRDocumentHasKLTEOModelResource);
}
