/*
 * Builds the run that prints a document unmerged: index 0 gives a page set over the document with
 * no record, a later index gives nil, and enumeration hands out that one set.
 */
#include "QuiveraEngine/tokens/ZNRMergeRun.h"

#include "QuiveraEngine/documents/ZNRDocument.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRMergeRun)

void ZNRMergeRun::describeClass(ns::ClassBuilder<ZNRMergeRun>& b) {
    NS_METHODS(b, document, numberOfPageSets);
}

ns::Ref<ZNRMergeRun> ZNRMergeRun::singlePageSetRun(ZNRDocument* document) {
    auto run = ns::make<ZNRMergeRun>();
    run->document_ = document;
    return run;
}

ns::Ref<ZNRMergePageSet> ZNRMergeRun::pageSetAtIndex(std::size_t index) {
    return index == 0 ? ZNRMergePageSet::pageSet(document(), 0, nullptr) : nullptr;
}

std::size_t ZNRMergeRun::enumeratePageSets(const std::function<bool(const ZNRMergePageSet&)>& body) {
    // The answer of `body` is dropped, since no second set follows that it could stop.
    body(*pageSetAtIndex(0));
    return 1;
}
