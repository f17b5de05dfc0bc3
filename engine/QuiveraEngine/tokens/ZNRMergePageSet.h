#pragma once
// One output page set of a merge: the document's pages drawn once with every
// merge token bound to a value. A page set names the record it shows (nil when
// the document is printed once without records) and carries the values the
// report run worked out for it (record numbers, break state, totals, the items
// of related report groups) under keys the report-group tokens know. Drawing
// asks the page set for a token's value, or for a token-bearing attributed
// string with its tokens replaced by their formatted values.
#include "appkit/AttributedString.h"
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Dictionary.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace ns {
template <class T>
class ClassBuilder;
}

class ZNRDocument;
class ZNRMergeToken;

class NS_EXPORT ZNRMergePageSet : public ns::Object {
    NS_OBJECT(ZNRMergePageSet, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRMergePageSet>& b);

    static ns::Ref<ZNRMergePageSet> pageSet(ZNRDocument* document, std::size_t index, ns::Object* record);

    // The page set a document is being drawn for during a print merge (nil
    // otherwise): drawing binds tokens through it.
    static ZNRMergePageSet* currentPageSetForDocument(const ZNRDocument* document);
    static void setCurrentPageSetForDocument(ZNRDocument* document, ZNRMergePageSet* pageSet);

    ZNRDocument* document() const { return document_.get(); }
    // Position in the output, from 0.
    std::size_t index() const { return index_; }
    // The master record shown; nil for a document printed once.
    ns::Object* record() const { return record_.get(); }
    // The document's page being drawn, from 1 (0 before the first); the
    // merge's print view tells it before drawing each page.
    std::size_t pageNumber() const { return pageNumber_; }
    void setPageNumber(std::size_t number) { pageNumber_ = number; }
    // How many pages are printed for the set, blank ones included (0 when
    // not printing).
    std::size_t numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(std::size_t count) { numberOfPages_ = count; }

    // A page that shows more items than fit (a long table) is printed again
    // for the same page set; the copy number counts those prints from 0.
    std::size_t continuation() const { return continuation_; }
    void setContinuation(std::size_t number) { continuation_ = number; }

    // The items a table or matrix bound to report group `group` repeats over
    // on this page set (the related items of the record, or every record of
    // a list; by break group: one item per group of the innermost break),
    // each with a page set of its own that binds the item's tokens, made
    // from this one (`parent`).
    struct Items {
        std::size_t count = 0;
        // Whether item i is the last of its break group (its group's footer).
        std::function<bool(std::size_t)> closesBreak;
        std::function<ns::Ref<ZNRMergePageSet>(const ZNRMergePageSet& parent, std::size_t)> pageSetForItem;
    };
    void setItemsForGroup(std::string group, Items items, bool byBreakGroup = false);
    // Nil when the run iterates nothing for `group` here; by break group
    // falls back to the items one by one where the run has no groups.
    const Items* itemsForGroup(std::string_view group, bool byBreakGroup = false) const;
    // A page set like this one for another record (bound values and items
    // kept), as an item's page set starts out. It is a first print: a table
    // inside a repeated item shows only the rows that fit.
    ns::Ref<ZNRMergePageSet> pageSetWithRecord(ns::Object* record) const;

    // The keys a run binds in every page set it makes, spelled once for the
    // run: its page sets hold their values by place in the table, so making
    // one per record stores no key and inserts into no map.
    class NS_EXPORT KeyTable {
    public:
        // The key's place, added at the end when new.
        std::size_t placeOfKey(std::string key);
        // The key's place, or npos.
        std::size_t findKey(std::string_view key) const;
        std::size_t size() const { return keys_.size(); }
        const std::string& keyAt(std::size_t place) const { return keys_[place]; }
        static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    private:
        std::deque<std::string> keys_; // stable: places_ views them
        std::unordered_map<std::string_view, std::size_t> places_;
    };
    // Binds the table's keys here, each unbound until set (at its place or by key).
    void setKeyTable(std::shared_ptr<const KeyTable> table);
    // The value at a place of the key table (nil unbinds).
    void setBoundValueAtPlace(std::size_t place, ns::Object* value) { placed_[place] = value; }

    // Values bound by the run, by key ("<group>.<state>", see ZNRReportGroupStateMergeToken).
    ns::Object* boundValueForKey(std::string_view key) const;
    void setBoundValueForKey(ns::Object* value, std::string key);
    // Every bound key and value, in no particular order.
    void forEachBoundValue(const std::function<void(std::string_view key, ns::Object* value)>& body) const;

    // The token's value here (nil when it has none) and its text as shown:
    // through the token's formatter, else its value class's default form.
    ns::Ref<ns::Object> valueForMergeToken(const ZNRMergeToken* token) const;
    std::string stringForMergeToken(const ZNRMergeToken* token) const;
    // The text with each run carrying KLTMergeTokenAttributeName replaced by
    // the token's string, keeping the run's other attributes; nil in, nil out.
    ns::Ref<ns::AttributedString> attributedStringByBindingTokens(const ns::AttributedString* text) const;

protected:
    ZNRMergePageSet() = default;

private:
    ns::Weak<ZNRDocument> document_;
    std::size_t index_ = 0;
    std::size_t pageNumber_ = 0;
    std::size_t numberOfPages_ = 0;
    std::size_t continuation_ = 0;
    std::map<std::pair<std::string, bool>, Items, std::less<>> items_;
    ns::Ref<ns::Object> record_;
    std::map<std::string, ns::Ref<ns::Object>, std::less<>> bound_; // keys outside the key table
    std::shared_ptr<const KeyTable> keyTable_;
    std::vector<ns::Ref<ns::Object>> placed_;
};
