/*
 * Collects the same-named layers of a document's pages and offers the function to the runtime as a
 * ZNRDocument method.
 */
#include "ZNRDocument+LayersWithName.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "foundation/runtime/Category.h"

ns::Ref<ns::Array> ZNRDocumentPageLayersWithName(const ZNRDocument* document, std::string_view name) {
    std::vector<ns::Ref<ZNRLayer>> layers;
    // Without a document the array is empty; pages lacking the name are skipped, so positions are
    // not page numbers.
    if (document)
        for (const auto& page : document->pages())
            if (ZNRLayer* layer = page->layerWithName(name)) layers.emplace_back(layer);
    return ns::Array::with(layers);
}

NS_DEFINE_CATEGORY(QVRegisterDocumentLayersWithName) {
    ns::Category<ZNRDocument>().method("pageLayersWithName:", &ZNRDocumentPageLayersWithName);
}
