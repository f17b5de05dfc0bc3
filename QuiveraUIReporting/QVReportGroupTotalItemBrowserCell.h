#pragma once
// A row of the total-item editor's browser: one total item of a report
// group, shown as its token's template text in the small system font.
#include "QVKApplication/dragging/KLTCustomBrowserCell.h"

class ZNRReportGroupTotalItem;

class NS_EXPORT QVReportGroupTotalItemBrowserCell : public KLTCustomBrowserCell {
    NS_OBJECT(QVReportGroupTotalItemBrowserCell, KLTCustomBrowserCell)
    static void describeClass(ns::ClassBuilder<QVReportGroupTotalItemBrowserCell>& b);

    ZNRReportGroupTotalItem* totalItem() const;
    // The template text of the item's token; empty without an item.
    std::string stringValue() const override;
    ns::Ref<ns::AttributedString> attributedStringForRepresentedObject(ns::Object* object) const override;
    ns::Ref<ns::Object> copy() const override { return ns::make<QVReportGroupTotalItemBrowserCell>(*this); }

protected:
    QVReportGroupTotalItemBrowserCell() = default;
    QVReportGroupTotalItemBrowserCell(const QVReportGroupTotalItemBrowserCell& other) = default;
};
