#pragma once
// The token of a drag well: no room kept at its left and no drop shadow.
#include "QVKExpressionUI/KLTExpressionCell.h"

class NS_EXPORT KLTDragExpressionCell : public KLTExpressionCell {
    NS_OBJECT(KLTDragExpressionCell, KLTExpressionCell)
    static void describeClass(ns::ClassBuilder<KLTDragExpressionCell>& b);

    static ns::Ref<KLTDragExpressionCell> textCell(const std::string& text) {
        return ns::make<KLTDragExpressionCell>(text);
    }
    float ovalInset() const override { return 0.0f; }
    ns::Ref<ns::Object> copy() const override { return ns::make<KLTDragExpressionCell>(*this); }

protected:
    KLTDragExpressionCell() = default;
    explicit KLTDragExpressionCell(const std::string& text) : KLTExpressionCell(text) {}
    KLTDragExpressionCell(const KLTDragExpressionCell& other) = default;
};
