// The plug-in's classes, registered when the bundle loads.
#include "iTunesLibraryResource/ZNRiTunesLibraryPlugin.h"
#include "iTunesLibraryResource/ZNRiTunesLibraryResource.h"
#include "iTunesLibraryResource/ZNRiTunesReportGroup.h"

#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(iTunesLibraryResource) {
    // The resource and its report group name each other as strings in their Meta objects, so
    // renaming either class means changing both places.
    ns::registerClass<ZNRiTunesLibraryResource>();
    ns::registerClass<ZNRiTunesReportGroup>();
    ns::registerClass<ZNRiTunesLibraryPlugin>();
}
