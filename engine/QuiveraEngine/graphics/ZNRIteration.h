#pragma once
// What printing a repeating container takes: drawing one item with its own
// page set current, and finding the containers whose items may run over
// onto further prints of their page.
#include "QuiveraEngine/graphics/ZNRIteratingContainer.h"

#include <vector>

class ZNRDocument;
class ZNRPage;

// Makes `pageSet` the document's current page set until the scope ends,
// then puts back the one that was current.
class NS_EXPORT ZNRCurrentPageSetScope {
public:
    ZNRCurrentPageSetScope(ZNRDocument* document, ZNRMergePageSet* pageSet);
    ~ZNRCurrentPageSetScope();
    ZNRCurrentPageSetScope(const ZNRCurrentPageSetScope&) = delete;
    ZNRCurrentPageSetScope& operator=(const ZNRCurrentPageSetScope&) = delete;

private:
    ZNRDocument* document_;
    ns::Ref<ZNRMergePageSet> previous_;
};

// The iterating containers on the document's pages that no other iterating
// container holds, page by page, layer by layer, back to front.
NS_EXPORT std::vector<ns::Ref<ZNRIteratingContainer>>
ZNROutermostIteratingContainers(const ZNRDocument* document);
// The same for one page: the containers that decide whether the page is
// printed again for its page set.
NS_EXPORT std::vector<ns::Ref<ZNRIteratingContainer>>
ZNROutermostIteratingContainersOnPage(const ZNRPage* page);
