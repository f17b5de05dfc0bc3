#pragma once
// The layer of a name on every page of a document, in page order: what an
// Option-click on a layer's row changes together.
#include "foundation/values/Array.h"

#include <string_view>

class ZNRDocument;

ns::Ref<ns::Array> ZNRDocumentPageLayersWithName(const ZNRDocument* document, std::string_view name);
