#pragma once
// The layer well: a one-cell matrix whose cell drags out a new layer's
// proxy; a double click, or "Add Layer" in its context menu, adds a layer.
#include "QVKApplication/dragging/KLTCustomMatrix.h"

#include "appkit/Menu.h"

class QVLayerDragMatrix : public KLTCustomMatrix {
    NS_OBJECT(QVLayerDragMatrix, KLTCustomMatrix)
    static void describeClass(ns::ClassBuilder<QVLayerDragMatrix>& b);

    static ns::Ref<QVLayerDragMatrix> withFrame(ns::Rect frame) { return ns::make<QVLayerDragMatrix>(frame); }
    ns::Object* menuForEvent(ns::Event* event) override;

protected:
    QVLayerDragMatrix() = default;
    explicit QVLayerDragMatrix(ns::Rect frame) : KLTCustomMatrix(frame) {}

private:
    ns::Ref<ns::Menu> menu_;
};
