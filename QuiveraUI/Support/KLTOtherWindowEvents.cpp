/*
 * Asks by dynamic_cast whether a window takes such events; null gives null.
 */
#include "QuiveraUI/Support/KLTOtherWindowEvents.h"

#include "foundation/runtime/Object.h"

KLTOtherWindowEvents::~KLTOtherWindowEvents() = default;

KLTOtherWindowEvents* KLTOtherWindowEvents::of(ns::Object* window) {
    return dynamic_cast<KLTOtherWindowEvents*>(window);
}
