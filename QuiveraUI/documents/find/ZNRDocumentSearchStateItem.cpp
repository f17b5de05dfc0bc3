/*
 * Holds the three graphics of one level by strong reference, so they stay alive while the walk
 * remembers them. The setters replace each reference independently, with no check that the three
 * agree; that is up to the caller.
 */
#include "QuiveraUI/documents/find/ZNRDocumentSearchStateItem.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

NS_DEFINE_CLASS(ZNRDocumentSearchStateItem)

using namespace ns;

void ZNRDocumentSearchStateItem::describeClass(ClassBuilder<ZNRDocumentSearchStateItem>& b) {
    b NS_PROPERTIES((startingGraphic, setStartingGraphic), (currentGraphic, setCurrentGraphic),
                    (previousGraphic, setPreviousGraphic));
}

void ZNRDocumentSearchStateItem::setStartingGraphic(ZNRGraphic* graphic) {
    starting_ = Ref<ZNRGraphic>(graphic);
}
void ZNRDocumentSearchStateItem::setCurrentGraphic(ZNRGraphic* graphic) {
    current_ = Ref<ZNRGraphic>(graphic);
}
void ZNRDocumentSearchStateItem::setPreviousGraphic(ZNRGraphic* graphic) {
    previous_ = Ref<ZNRGraphic>(graphic);
}

namespace {
// A graphic may be unset, as all three are in a new item, so null is given a text of its own
// instead of being dereferenced.
std::string summaryOf(const ZNRGraphic* graphic) {
    return graphic ? graphic->summaryDescription() : std::string("(null)");
}
} // namespace

std::string ZNRDocumentSearchStateItem::description() const {
    return format("%p %@ s %@ c %@ p %@", static_cast<const void*>(this), className(),
                  summaryOf(starting_.get()), summaryOf(current_.get()), summaryOf(previous_.get()));
}
