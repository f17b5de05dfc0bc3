/*
 * Gives the nearest enclosing browser the keyboard focus before the base matrix handles the press.
 */
#include "QVImageResourceBrowserMatrix.h"

#include "appkit/Browser.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVImageResourceBrowserMatrix)

void QVImageResourceBrowserMatrix::mouseDown(ns::Event* event) {
    // Holds the matrix until the press is over, since handling it may rebuild the column.
    ns::Ref<QVImageResourceBrowserMatrix> keep(this);
    for (ns::View* up = superview(); up; up = up->superview())
        if (auto* browser = ns::dynamicCast<ns::Browser>(up)) {
            if (ns::Window* shown = window()) shown->makeFirstResponder(browser);
            break;
        }
    KLTCustomMatrix::mouseDown(event);
}
