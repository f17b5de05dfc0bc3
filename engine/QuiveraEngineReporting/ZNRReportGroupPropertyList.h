#pragma once
// A report group as a property list, the form it is saved in with its
// document: class, names, master flag, fetch limit and its four item lists.
// An in-memory group's records (property-list values, decimals too) go with
// it; other data sources fetch theirs again. Records that cannot be kept or
// read back are logged and left out, and nothing else is lost.
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"

#include "foundation/values/Dictionary.h"

NS_EXPORT ns::Ref<ns::Dictionary> ZNRReportGroupPropertyList(const ZNRBaseReportGroup* group);
// Nil for a list that holds no group; entries it cannot read are left out.
NS_EXPORT ns::Ref<ZNRBaseReportGroup> ZNRReportGroupWithPropertyList(ns::Object* propertyList);
