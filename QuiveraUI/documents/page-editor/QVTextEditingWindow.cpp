/*
 * Finds the text-editing interface on a window by dynamic_cast; null gives null.
 */
#include "QuiveraUI/documents/page-editor/QVTextEditingWindow.h"

#include "foundation/runtime/Object.h"

QVTextEditingWindow::~QVTextEditingWindow() = default;

QVTextEditingWindow* QVTextEditingWindow::of(ns::Object* window) {
    return dynamic_cast<QVTextEditingWindow*>(window);
}
