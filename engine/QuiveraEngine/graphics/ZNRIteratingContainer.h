#pragma once
// A container that repeats its content once per record of its merge data
// source, a report group of the document (or once per group of records when
// it iterates by group). The report group belongs to the document: the
// container links to it weakly and archives its name, by which it finds the
// group again in the document it is opened with.
#include "QuiveraEngine/graphics/ZNRContainer.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"

#include <string>

class NS_EXPORT ZNRIteratingContainer : public ZNRContainer {
    NS_OBJECT(ZNRIteratingContainer, ZNRContainer)
public:
    static void describeClass(ns::ClassBuilder<ZNRIteratingContainer>& b);

    // The report group bound to this container itself (nil: none, or a name
    // the document no longer knows). Setting it is one undo step.
    ns::Object* mergeDataSource() const;
    void setMergeDataSource(ns::Object* reportGroup);
    // The name it is archived by.
    std::string mergeDataSourceName() const;
    ns::Object* effectiveMergeDataSource() const override;
    bool iterateByGroup() const { return iterateByGroup_; }
    void setIterateByGroup(bool flag);
    virtual bool canIterateReportGroup() const { return true; }
    // While a merge prints: the items of the group bound to this container
    // itself on the page set being drawn (none when the run gives none; nil
    // on screen or when unbound). A container bound through its container
    // only does not repeat.
    const ZNRMergePageSet::Items* iteratedItems() const;
    // The items it repeats over in `pageSet` (nil: unbound).
    const ZNRMergePageSet::Items* itemsInPageSet(const ZNRMergePageSet& pageSet) const;
    // How many prints of its page the container needs to show all `items`.
    virtual std::size_t numberOfCopiesForItems(const ZNRMergePageSet::Items&) const { return 1; }

    NS_CODING_OVERRIDES

protected:
    ZNRIteratingContainer() = default;
    using ZNRContainer::ZNRContainer;
    ZNRIteratingContainer(const ZNRIteratingContainer& other);

private:
    void bind(ns::Object* reportGroup, std::string name);

    mutable ns::Weak<ns::Object> source_;
    std::string sourceName_;
    bool iterateByGroup_ = false;
};
