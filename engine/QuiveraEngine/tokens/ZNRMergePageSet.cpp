#include "QuiveraEngine/tokens/ZNRMergePageSet.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"

#include "appkit/MutableAttributedString.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRMergePageSet)

void ZNRMergePageSet::describeClass(ns::ClassBuilder<ZNRMergePageSet>& b) {
    NS_METHODS(b, document, record, valueForMergeToken);
    b.property("index", &ZNRMergePageSet::index);
    b.property("pageNumber", &ZNRMergePageSet::pageNumber, &ZNRMergePageSet::setPageNumber);
    b.property("numberOfPages", &ZNRMergePageSet::numberOfPages, &ZNRMergePageSet::setNumberOfPages);
    b.property("continuation", &ZNRMergePageSet::continuation, &ZNRMergePageSet::setContinuation);
}

ns::Ref<ZNRMergePageSet> ZNRMergePageSet::pageSet(ZNRDocument* document, std::size_t index, ns::Object* record) {
    auto set = ns::make<ZNRMergePageSet>();
    set->document_ = document;
    set->index_ = index;
    set->record_ = record;
    return set;
}

namespace {
struct CurrentPageSet {
    ns::Ref<ZNRMergePageSet> pageSet;
};
ns::AssociationKey<CurrentPageSet> currentPageSetKey;
} // namespace

ZNRMergePageSet* ZNRMergePageSet::currentPageSetForDocument(const ZNRDocument* document) {
    auto* current = document ? document->findAssociated(currentPageSetKey) : nullptr;
    return current ? current->pageSet.get() : nullptr;
}

void ZNRMergePageSet::setCurrentPageSetForDocument(ZNRDocument* document, ZNRMergePageSet* pageSet) {
    if (document)
        document->associated(currentPageSetKey).pageSet = pageSet;
}

void ZNRMergePageSet::setItemsForGroup(std::string group, Items items, bool byBreakGroup) {
    items_[{std::move(group), byBreakGroup}] = std::move(items);
}

const ZNRMergePageSet::Items* ZNRMergePageSet::itemsForGroup(std::string_view group, bool byBreakGroup) const {
    auto it = items_.find(std::pair<std::string, bool>{group, byBreakGroup});
    if (it == items_.end() && byBreakGroup) it = items_.find(std::pair<std::string, bool>{group, false});
    return it == items_.end() ? nullptr : &it->second;
}

ns::Ref<ZNRMergePageSet> ZNRMergePageSet::pageSetWithRecord(ns::Object* record) const {
    auto set = pageSet(document(), index_, record);
    set->pageNumber_ = pageNumber_;
    set->bound_ = bound_;
    set->items_ = items_;
    return set;
}

ns::Object* ZNRMergePageSet::boundValueForKey(std::string_view key) const {
    auto it = bound_.find(key);
    return it == bound_.end() ? nullptr : it->second.get();
}

void ZNRMergePageSet::setBoundValueForKey(ns::Object* value, std::string key) {
    if (value)
        bound_[std::move(key)] = value;
    else
        bound_.erase(key);
}

ns::Ref<ns::Object> ZNRMergePageSet::valueForMergeToken(const ZNRMergeToken* token) const {
    return token ? token->valueInPageSet(*this) : nullptr;
}

std::string ZNRMergePageSet::stringForMergeToken(const ZNRMergeToken* token) const {
    if (!token)
        return {};
    auto value = token->valueInPageSet(*this);
    return token->stringForValue(value.get());
}

ns::Ref<ns::AttributedString> ZNRMergePageSet::attributedStringByBindingTokens(const ns::AttributedString* text) const {
    if (!text)
        return nullptr;
    auto result = ns::MutableAttributedString::with("");
    for (auto& run : text->attributeRuns()) {
        auto piece = text->attributedSubstringFromRange(run.range);
        auto* token = run.attributes ? ns::dynamicCast<ZNRMergeToken>(run.attributes->objectForKey(KLTMergeTokenAttributeName))
                                     : nullptr;
        if (!token) {
            result->appendAttributedString(piece.get());
            continue;
        }
        // A run of one token may hold the token's character more than once
        // (two tokens pasted side by side are equal and merge into one run):
        // each character stands for one value.
        auto attributes = ns::dynamicCast<ns::MutableDictionary>(run.attributes->mutableCopy());
        attributes->removeObjectForKey(KLTMergeTokenAttributeName);
        auto value = ns::AttributedString::with(stringForMergeToken(token), attributes.get());
        for (std::size_t i = 0; i < run.range.length; ++i)
            result->appendAttributedString(value.get());
    }
    return result;
}
