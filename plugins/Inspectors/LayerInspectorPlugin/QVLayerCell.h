#pragma once
// The layer well's cell: the bundle's "Layer" image, with its shadow,
// dragged out as a proxy for a new layer.
#include "QuiveraUI/styles/controls/QVDragMatrixCell.h"

class QVLayerCell : public QVDragMatrixCell {
    NS_OBJECT(QVLayerCell, QVDragMatrixCell)
    struct Meta : QVDragMatrixCell::Meta {
        ns::Image* representingImage() const override;
    };
    static void describeClass(ns::ClassBuilder<QVLayerCell>&) {}

    bool drawRepresentingImageWithShadow() const override { return true; }
    ns::Ref<ns::Object> copy() const override { return ns::make<QVLayerCell>(*this); }

protected:
    QVLayerCell() = default;
    QVLayerCell(const QVLayerCell&) = default;
};
