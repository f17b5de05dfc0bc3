#pragma once
// One level of a walk over a page's graphics for find and spelling: where
// the level's walk began (meeting it again ends the level), the graphic being
// visited and the one visited before it (none right after the level was entered).
#include "foundation/runtime/Class.h"

class ZNRGraphic;

class NS_EXPORT ZNRDocumentSearchStateItem : public ns::Object {
    NS_OBJECT(ZNRDocumentSearchStateItem, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRDocumentSearchStateItem>& b);

    ZNRGraphic* startingGraphic() const { return starting_.get(); }
    void setStartingGraphic(ZNRGraphic* graphic);
    ZNRGraphic* currentGraphic() const { return current_.get(); }
    void setCurrentGraphic(ZNRGraphic* graphic);
    ZNRGraphic* previousGraphic() const { return previous_.get(); }
    void setPreviousGraphic(ZNRGraphic* graphic);
    std::string description() const override;

protected:
    ZNRDocumentSearchStateItem() = default;

private:
    ns::Ref<ZNRGraphic> starting_;
    ns::Ref<ZNRGraphic> current_;
    ns::Ref<ZNRGraphic> previous_;
};
