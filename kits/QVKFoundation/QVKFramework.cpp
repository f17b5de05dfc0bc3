/*
 * Finds the bundle through the receiving class, so a subclass in another module gets that module's
 * bundle.
 */
#include "QVKFoundation/QVKFramework.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVKFramework)

ns::Bundle* QVKFramework::Meta::bundle() const { return ns::Bundle::bundleForClass(this); }

void QVKFramework::describeClass(ns::ClassBuilder<QVKFramework>& b) { NS_METHODS(b, Meta::bundle); }
