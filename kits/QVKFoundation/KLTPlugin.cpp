/*
 * Resolves the bundle from the receiving class, so a subclass gets its own module's.
 */
#include "QVKFoundation/KLTPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTPlugin)

ns::Bundle* KLTPlugin::Meta::bundle() const { return ns::Bundle::bundleForClass(this); }

void KLTPlugin::describeClass(ns::ClassBuilder<KLTPlugin>& b) { NS_METHODS(b, Meta::bundle); }
