#pragma once
// A matrix a person can work from the keyboard: it joins its window's
// key-view loop while it has an enabled cell, the arrow keys move a ring to
// the nearest enabled cell that way, and Space, Return or Enter choose the
// ringed cell as a click would (selected, then the action sent). Any other
// key goes on up the responder chain, so Tab moves to the next key view.
#include "appkit/Matrix.h"
#include "foundation/runtime/Weak.h"

class NS_EXPORT KLTKeyboardMatrix : public ns::Matrix {
    NS_OBJECT(KLTKeyboardMatrix, ns::Matrix)
    static void describeClass(ns::ClassBuilder<KLTKeyboardMatrix>& b);

    // The cell the ring is on: the selected cell when the matrix becomes
    // first responder (else the first enabled one); nil once it left the grid.
    ns::Cell* keyCell() const;
    void setKeyCell(ns::Cell* cell);

    bool acceptsFirstResponder() override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void keyDown(ns::Event* event) override;
    void drawRect(ns::Rect rect) override;

protected:
    KLTKeyboardMatrix() : KLTKeyboardMatrix(ns::Rect{}) {}
    explicit KLTKeyboardMatrix(ns::Rect frame) : Matrix(frame) {}

private:
    bool hasEnabledCell() const;
    void moveKeyCell(long rowStep, long columnStep);

    ns::Weak<ns::Cell> keyCell_;
};
