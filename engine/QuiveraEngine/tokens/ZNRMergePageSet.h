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

#include <map>
#include <string>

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

    // Values bound by the run, by key ("<group>.<state>", see ZNRReportGroupStateMergeToken).
    ns::Object* boundValueForKey(std::string_view key) const;
    void setBoundValueForKey(ns::Object* value, std::string key);
    const std::map<std::string, ns::Ref<ns::Object>, std::less<>>& boundValues() const { return bound_; }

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
    ns::Ref<ns::Object> record_;
    std::map<std::string, ns::Ref<ns::Object>, std::less<>> bound_;
};
