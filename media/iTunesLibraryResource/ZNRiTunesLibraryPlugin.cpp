/*
 * Offers documents one resource class, ZNRiTunesLibraryResource, through the Meta object, so the
 * list can be asked for without a plug-in instance.
 */
#include "iTunesLibraryResource/ZNRiTunesLibraryPlugin.h"

#include "iTunesLibraryResource/ZNRiTunesLibraryResource.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRiTunesLibraryPlugin)

void ZNRiTunesLibraryPlugin::describeClass(ns::ClassBuilder<ZNRiTunesLibraryPlugin>& b) { b.version(1); }

std::vector<ns::Class*> ZNRiTunesLibraryPlugin::Meta::resourceClasses() const {
    return {ZNRiTunesLibraryResource::classObject()};
}
