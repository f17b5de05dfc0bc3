/*
 * Answers a list with one resource class; offering another kind of resource means adding its class
 * object to that list.
 */
#include "ZNRKLTEOModelTallyrowPlugin.h"

#include "ZNRKLTEOModelResource.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRKLTEOModelTallyrowPlugin)

void ZNRKLTEOModelTallyrowPlugin::describeClass(ns::ClassBuilder<ZNRKLTEOModelTallyrowPlugin>& b) {
    b.version(1);
}

std::vector<ns::Class*> ZNRKLTEOModelTallyrowPlugin::Meta::resourceClasses() const {
    return {ZNRKLTEOModelResource::classObject()};
}
