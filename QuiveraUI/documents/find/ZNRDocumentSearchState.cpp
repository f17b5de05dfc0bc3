/*
 * Lets a search enter a nested level and return to where it stood. The graphic getters and setters
 * work on the top item through top(); pushState covers it with an empty item, and popState
 * uncovers the one below with its three graphics unchanged. The constructor pushes the first item,
 * so count() starts at 1 and reaches 0 only once that outermost level is popped.
 */
#include "QuiveraUI/documents/find/ZNRDocumentSearchState.h"

#include "QuiveraUI/documents/find/ZNRDocumentSearchStateItem.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

NS_DEFINE_CLASS(ZNRDocumentSearchState)

using namespace ns;

void ZNRDocumentSearchState::describeClass(ClassBuilder<ZNRDocumentSearchState>& b) {
    NS_METHODS(b, pushState, popState, count)
        NS_PROPERTIES((startingGraphic, setStartingGraphic), (currentGraphic, setCurrentGraphic),
                      (previousGraphic, setPreviousGraphic));
}

ZNRDocumentSearchState::ZNRDocumentSearchState() {
    pushState();
}

// The pointer is borrowed from the stack and should not be kept across popState, which drops the
// stack's reference to the item.
ZNRDocumentSearchStateItem* ZNRDocumentSearchState::top() const {
    return stack_.empty() ? nullptr : stack_.back().get();
}

ZNRGraphic* ZNRDocumentSearchState::startingGraphic() const {
    return top() ? top()->startingGraphic() : nullptr;
}
ZNRGraphic* ZNRDocumentSearchState::currentGraphic() const {
    return top() ? top()->currentGraphic() : nullptr;
}
ZNRGraphic* ZNRDocumentSearchState::previousGraphic() const {
    return top() ? top()->previousGraphic() : nullptr;
}

void ZNRDocumentSearchState::setStartingGraphic(ZNRGraphic* graphic) {
    if (top()) top()->setStartingGraphic(graphic);
}
void ZNRDocumentSearchState::setCurrentGraphic(ZNRGraphic* graphic) {
    if (top()) top()->setCurrentGraphic(graphic);
}
void ZNRDocumentSearchState::setPreviousGraphic(ZNRGraphic* graphic) {
    if (top()) top()->setPreviousGraphic(graphic);
}

void ZNRDocumentSearchState::pushState() {
    stack_.push_back(make<ZNRDocumentSearchStateItem>());
}

void ZNRDocumentSearchState::popState() {
    if (!stack_.empty()) stack_.pop_back();
}

std::string ZNRDocumentSearchState::description() const {
    std::string items = "(";
    // Items are listed from the outermost level to the current one, so the last entry is the one
    // the getters read.
    for (std::size_t i = 0; i < stack_.size(); ++i)
        items += (i ? ", " : "") + stack_[i]->description();
    return format("%p %@ %@", static_cast<const void*>(this), className(), items + ")");
}
