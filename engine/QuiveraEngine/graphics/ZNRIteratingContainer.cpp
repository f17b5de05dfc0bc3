/*
 * Ties a container to a report group through a weak link and a name, and picks from a merge page
 * set the items the container repeats over. The name is what gets archived; mergeDataSource looks
 * the group up by it in the document and remembers the result in source_, even though it is const.
 * bind changes link and name together as one undo step.
 */
#include "QuiveraEngine/graphics/ZNRIteratingContainer.h"

#include "QuiveraEngine/documents/ZNRDocument.h"

#include "foundation/archives/Coder.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"

NS_DEFINE_CLASS(ZNRIteratingContainer)

void ZNRIteratingContainer::describeClass(ns::ClassBuilder<ZNRIteratingContainer>& b) {
    NS_METHODS(b, mergeDataSourceName, canIterateReportGroup)
        NS_PROPERTIES((mergeDataSource, setMergeDataSource), (iterateByGroup, setIterateByGroup));
}

// Takes the name from mergeDataSourceName rather than sourceName_, which may be out of date if the
// group was renamed while bound.
ZNRIteratingContainer::ZNRIteratingContainer(const ZNRIteratingContainer& other)
    : ZNRContainer(other), sourceName_(other.mergeDataSourceName()), iterateByGroup_(other.iterateByGroup_) {
    source_ = other.source_.get();
}

namespace {
std::string nameOfReportGroup(ns::Object* reportGroup) {
    if (!reportGroup || !reportGroup->respondsToSelector("name")) return {};
    return ns::fromObject<std::string>(reportGroup->performSelector("name").get());
}
} // namespace

ns::Object* ZNRIteratingContainer::mergeDataSource() const {
    // A live link wins over the name, so a renamed group stays bound.
    if (ns::Object* source = source_.get()) return source;
    ZNRDocument* owner = document();
    if (sourceName_.empty() || !owner || !owner->respondsToSelector("reportGroupWithName:")) return nullptr;
    // An opened or pasted container finds its group by name in its document.
    auto found = owner->performSelector("reportGroupWithName:", ns::String::with(sourceName_).get());
    // A lookup that finds nothing leaves the link empty, so the next call searches again.
    source_ = found.get();
    return found.get();
}

std::string ZNRIteratingContainer::mergeDataSourceName() const {
    // A group renamed since it was bound is archived by its new name.
    ns::Object* source = source_.get();
    return source ? nameOfReportGroup(source) : sourceName_;
}

void ZNRIteratingContainer::bind(ns::Object* reportGroup, std::string name) {
    // The strong reference keeps the old group alive for undo. The name is saved beside it because
    // a container may have a name whose group was not found.
    ns::Ref<ns::Object> oldSource(source_.get());
    registerUndo([this, oldSource, oldName = mergeDataSourceName()] { bind(oldSource.get(), oldName); });
    source_ = reportGroup;
    sourceName_ = std::move(name);
}

void ZNRIteratingContainer::setMergeDataSource(ns::Object* reportGroup) {
    if (reportGroup && reportGroup == source_.get()) return;
    // Clearing counts as a change while a name is left, even if no group was found for it;
    // otherwise that name would still be archived.
    if (!reportGroup && !source_.get() && sourceName_.empty()) return;
    bind(reportGroup, nameOfReportGroup(reportGroup));
}

ns::Object* ZNRIteratingContainer::effectiveMergeDataSource() const {
    if (ns::Object* own = mergeDataSource()) return own;
    return ZNRContainer::effectiveMergeDataSource();
}

const ZNRMergePageSet::Items* ZNRIteratingContainer::iteratedItems() const {
    ZNRMergePageSet* pageSet = ZNRMergePageSet::currentPageSetForDocument(document());
    return pageSet ? itemsInPageSet(*pageSet) : nullptr;
}

// Null and an empty list mean different things to callers: null is unbound, empty is bound with
// nothing to show. The empty list is static so that its address stays valid after the return.
const ZNRMergePageSet::Items* ZNRIteratingContainer::itemsInPageSet(const ZNRMergePageSet& pageSet) const {
    ns::Object* source = mergeDataSource();
    if (!source) return nullptr;
    // A bound container shows only its group's items: none where the run has none.
    static const ZNRMergePageSet::Items none;
    const ZNRMergePageSet::Items* items = pageSet.itemsForGroup(nameOfReportGroup(source), iterateByGroup_);
    return items ? items : &none;
}

void ZNRIteratingContainer::setIterateByGroup(bool flag) {
    if (flag == iterateByGroup_) return;
    // The early return above ensures that the old value is the opposite of flag.
    registerUndo([this, flag] { setIterateByGroup(!flag); });
    iterateByGroup_ = flag;
}

void ZNRIteratingContainer::encodeWithCoder(ns::Coder* coder) const {
    ZNRContainer::encodeWithCoder(coder);
    if (std::string name = mergeDataSourceName(); !name.empty())
        coder->encodeObject(ns::String::with(name).get(), "ZNRMergeDataSourceName");
    if (iterateByGroup_) coder->encodeBool(true, "ZNRIterateByGroup");
}

ns::Ref<ns::Object> ZNRIteratingContainer::initWithCoder(ns::Coder* coder) {
    ZNRContainer::initWithCoder(coder);
    // Restores just the name. The group itself is looked up when mergeDataSource is first asked
    // and a document is there to search.
    if (coder->containsValueForKey("ZNRMergeDataSourceName")) {
        auto name = ns::dynamicCast<ns::String>(coder->decodeObjectForKey("ZNRMergeDataSourceName"));
        if (!name) ns::raise(ns::NSInvalidArgumentException, "%@: the archived merge data source is no name", isa()->name());
        sourceName_ = name->string();
    }
    iterateByGroup_ = coder->decodeBoolForKey("ZNRIterateByGroup");
    return ns::Ref<ns::Object>(this);
}
