/*
 * Finds the page-window interface on a controller by dynamic_cast, so a null or unrelated
 * controller gives null.
 */
#include "QuiveraUI/documents/page-editor/QVPageWindowController.h"

#include "appkit/Window.h"

QVPageWindowController::~QVPageWindowController() = default;

QVPageWindowController* QVPageWindowController::of(ns::Object* controller) {
    return dynamic_cast<QVPageWindowController*>(controller);
}

QVPageWindowController* QVPageWindowController::ofWindow(ns::Window* window) {
    return window ? of(window->windowController()) : nullptr;
}
