/*
 * Draws a total item as a browser row by turning the cell's represented object into text.
 */
#include "QuiveraUIReporting/QVReportGroupTotalItemBrowserCell.h"

#include "QuiveraEngineReporting/ZNRReportGroupTotalItem.h"
#include "foundation/runtime/ClassBuilder.h"
#include "appkit/AttributedString.h"
#include "foundation/values/Dictionary.h"

NS_DEFINE_CLASS(QVReportGroupTotalItemBrowserCell)

using namespace ns;

void QVReportGroupTotalItemBrowserCell::describeClass(ClassBuilder<QVReportGroupTotalItemBrowserCell>& b) {
    NS_METHODS(b, totalItem);
}

ZNRReportGroupTotalItem* QVReportGroupTotalItemBrowserCell::totalItem() const {
    return dynamicCast<ZNRReportGroupTotalItem>(representedObject());
}

std::string QVReportGroupTotalItemBrowserCell::stringValue() const {
    ZNRReportGroupTotalItem* item = totalItem();
    // An item without a token gives an empty text as well.
    return item && item->mergeToken() ? item->mergeToken()->templateString() : std::string();
}

Ref<AttributedString> QVReportGroupTotalItemBrowserCell::attributedStringForRepresentedObject(Object* object) const {
    // The object passed in sets just the attributes; the text comes from the cell's own
    // represented object through stringValue.
    return AttributedString::with(stringValue(), stringAttributesForRepresentedObject(object).get());
}
