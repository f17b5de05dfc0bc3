#pragma once
// Where a find or spell check is in its walk over a page's graphics: a stack
// with one item per level of nesting entered (groups, tables, columns), the
// top item being the level walked now. A new state holds one empty item; it
// lives for one search.
#include "foundation/runtime/Class.h"

#include <vector>

class ZNRDocumentSearchStateItem;
class ZNRGraphic;

class NS_EXPORT ZNRDocumentSearchState : public ns::Object {
    NS_OBJECT(ZNRDocumentSearchState, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRDocumentSearchState>& b);

    // The top item's graphics; none with an empty stack, whose setters do nothing.
    ZNRGraphic* startingGraphic() const;
    void setStartingGraphic(ZNRGraphic* graphic);
    ZNRGraphic* currentGraphic() const;
    void setCurrentGraphic(ZNRGraphic* graphic);
    ZNRGraphic* previousGraphic() const;
    void setPreviousGraphic(ZNRGraphic* graphic);

    void pushState();
    // Does nothing on an empty stack.
    void popState();
    unsigned count() const { return static_cast<unsigned>(stack_.size()); }
    std::string description() const override;

protected:
    ZNRDocumentSearchState();

private:
    ZNRDocumentSearchStateItem* top() const;

    std::vector<ns::Ref<ZNRDocumentSearchStateItem>> stack_;
};
