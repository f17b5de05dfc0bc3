/*
 * Contributes one class, the photo library's database resource, through the metaclass's
 * resourceClasses(), so no plug-in instance is needed to ask for it.
 */
#include "ZNRiPhotoTallyrowPlugin.h"

#include "ZNRiPhotoDatabaseResource.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRiPhotoTallyrowPlugin)

void ZNRiPhotoTallyrowPlugin::describeClass(ns::ClassBuilder<ZNRiPhotoTallyrowPlugin>& b) { b.version(1); }

std::vector<ns::Class*> ZNRiPhotoTallyrowPlugin::Meta::resourceClasses() const {
    return {ZNRiPhotoDatabaseResource::classObject()};
}
