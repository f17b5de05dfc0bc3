#pragma once
// The column of the image editor's browser: a click on a row makes the
// inspector panel key and the browser the first responder, so that the
// arrow keys move through the images and Tab goes on to the name field.
#include "appkit/Matrix.h"

class QVImageResourceBrowserMatrix : public ns::Matrix {
    NS_OBJECT(QVImageResourceBrowserMatrix, ns::Matrix)
    static void describeClass(ns::ClassBuilder<QVImageResourceBrowserMatrix>&) {}

    bool needsPanelToBecomeKey() override { return true; }
    bool acceptsFirstMouse(ns::Event*) override { return true; }
    // The browser answers the keys for its column.
    bool acceptsFirstResponder() override { return false; }
    void mouseDown(ns::Event* event) override;

protected:
    QVImageResourceBrowserMatrix() = default;
    explicit QVImageResourceBrowserMatrix(ns::Rect frame) : Matrix(frame) {}
};
