/*
 * Only registers the class; the group's behaviour is inherited from ZNRInMemoryReportGroup.
 */
#include "QuiveraEngineReporting/ZNRReportGroup.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRReportGroup)

void ZNRReportGroup::describeClass(ns::ClassBuilder<ZNRReportGroup>&) {}
