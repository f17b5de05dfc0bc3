#pragma once
// What a document answers about its photo library (also by name:
// "_iPhotoDatabaseResources", "iPhotoDatabaseResource",
// "hasIPhotoDatabaseResource", "iPhotoDatabase").
#include "foundation/runtime/Object.h"

#include <vector>

class KLTiPhotoDatabase;
class ZNRDocument;
class ZNRiPhotoDatabaseResource;

std::vector<ns::Ref<ZNRiPhotoDatabaseResource>> ZNRDocumentiPhotoDatabaseResources(const ZNRDocument* document);
// The first of them, or nil.
ZNRiPhotoDatabaseResource* ZNRDocumentiPhotoDatabaseResource(const ZNRDocument* document);
bool ZNRDocumentHasIPhotoDatabaseResource(const ZNRDocument* document);
// The library of that resource, read when needed; nil without one.
KLTiPhotoDatabase* ZNRDocumentiPhotoDatabase(const ZNRDocument* document);
