/*
 * Finds the samples menu's owner by a dynamic_cast, which gives null for a null delegate too.
 */
#include "QuiveraUI/QVSamplesMenuOwner.h"

#include "foundation/runtime/Object.h"

QVSamplesMenuOwner::~QVSamplesMenuOwner() = default;

QVSamplesMenuOwner* QVSamplesMenuOwner::of(ns::Object* delegate) {
    return dynamic_cast<QVSamplesMenuOwner*>(delegate);
}
