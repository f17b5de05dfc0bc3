/*
 * Supports printing with a scope that swaps a document's current page set and a search for the
 * outermost iterating containers. The search goes through pages, layers and graphics in order, and
 * gather descends into plain containers.
 */
#include "QuiveraEngine/graphics/ZNRIteration.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"

// The previous page set is read before the body replaces it, and is held strongly until it is put
// back. Nested scopes on one document must end in reverse order.
ZNRCurrentPageSetScope::ZNRCurrentPageSetScope(ZNRDocument* document, ZNRMergePageSet* pageSet)
    : document_(document), previous_(ZNRMergePageSet::currentPageSetForDocument(document)) {
    ZNRMergePageSet::setCurrentPageSetForDocument(document_, pageSet);
}

ZNRCurrentPageSetScope::~ZNRCurrentPageSetScope() {
    ZNRMergePageSet::setCurrentPageSetForDocument(document_, previous_.get());
}

namespace {
void gather(ZNRGraphic* graphic, std::vector<ns::Ref<ZNRIteratingContainer>>& found) {
    // Tested before ZNRContainer, which it derives from. Returning here keeps the containers
    // nested inside it out of the result.
    if (auto* container = ns::dynamicCast<ZNRIteratingContainer>(graphic)) {
        found.emplace_back(container);
        return;
    }
    if (auto* container = ns::dynamicCast<ZNRContainer>(graphic))
        for (const auto& part : container->containedGraphics())
            gather(part.get(), found);
}
} // namespace

std::vector<ns::Ref<ZNRIteratingContainer>> ZNROutermostIteratingContainers(const ZNRDocument* document) {
    std::vector<ns::Ref<ZNRIteratingContainer>> found;
    if (!document) return found;
    for (const auto& page : document->pages())
        for (auto& container : ZNROutermostIteratingContainersOnPage(page.get()))
            found.push_back(std::move(container));
    return found;
}

std::vector<ns::Ref<ZNRIteratingContainer>> ZNROutermostIteratingContainersOnPage(const ZNRPage* page) {
    std::vector<ns::Ref<ZNRIteratingContainer>> found;
    if (!page) return found;
    for (const auto& layer : page->layers())
        for (const auto& graphic : layer->graphics())
            gather(graphic.get(), found);
    return found;
}
