/*
 * Defines the report group's runtime class and sets its version to 1.
 */
#include "iTunesLibraryResource/ZNRiTunesReportGroup.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRiTunesReportGroup)

void ZNRiTunesReportGroup::describeClass(ns::ClassBuilder<ZNRiTunesReportGroup>& b) { b.version(1); }
