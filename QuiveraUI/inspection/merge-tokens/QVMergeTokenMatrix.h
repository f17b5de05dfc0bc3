#pragma once
// The rows of a token browser's column. A click on a token chooses it to
// drag or insert, and the keyboard stays with the document window, whose
// text the token goes into: the palette does not become key for it.
#include "QVKApplication/dragging/KLTCustomMatrix.h"

class NS_EXPORT QVMergeTokenMatrix : public KLTCustomMatrix {
    NS_OBJECT(QVMergeTokenMatrix, KLTCustomMatrix)
    static void describeClass(ns::ClassBuilder<QVMergeTokenMatrix>& b);

    bool needsPanelToBecomeKey() override { return false; }

protected:
    QVMergeTokenMatrix() = default;
    explicit QVMergeTokenMatrix(ns::Rect frame) : KLTCustomMatrix(frame) {}
};
