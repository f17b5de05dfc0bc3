#pragma once
// The column of the image editor's browser: a click on a row makes the
// inspector panel key and the browser the first responder, so that the
// arrow keys move through the images and Tab goes on to the name field. A
// row pressed and dragged is its image dragged out (onto a page), as its
// cell offers.
#include "QVKApplication/dragging/KLTCustomMatrix.h"

class QVImageResourceBrowserMatrix : public KLTCustomMatrix {
    NS_OBJECT(QVImageResourceBrowserMatrix, KLTCustomMatrix)
    static void describeClass(ns::ClassBuilder<QVImageResourceBrowserMatrix>&) {}

    bool needsPanelToBecomeKey() override { return true; }
    bool acceptsFirstMouse(ns::Event*) override { return true; }
    // The browser answers the keys for its column.
    bool acceptsFirstResponder() override { return false; }
    void mouseDown(ns::Event* event) override;

protected:
    QVImageResourceBrowserMatrix() = default;
    explicit QVImageResourceBrowserMatrix(ns::Rect frame) : KLTCustomMatrix(frame) {}
};
