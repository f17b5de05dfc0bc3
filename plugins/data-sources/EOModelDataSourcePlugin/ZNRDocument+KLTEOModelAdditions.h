#pragma once
// What a document answers about its database-model resources (also by name:
// "_KLTEOModelResources", "KLTEOModelResource", "hasKLTEOModelResource").
#include "foundation/runtime/Object.h"

#include <vector>

class ZNRDocument;
class ZNRKLTEOModelResource;

std::vector<ns::Ref<ZNRKLTEOModelResource>> ZNRDocumentKLTEOModelResources(const ZNRDocument* document);
// The first of them, or nil.
ZNRKLTEOModelResource* ZNRDocumentKLTEOModelResource(const ZNRDocument* document);
bool ZNRDocumentHasKLTEOModelResource(const ZNRDocument* document);
