#pragma once
// A report group as a property list, the form it is saved in with its
// document: class, names, master flag, fetch limit and its four item lists.
// The records of a data source are not part of it (a source fetches them).
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"

#include "foundation/values/Dictionary.h"

NS_EXPORT ns::Ref<ns::Dictionary> ZNRReportGroupPropertyList(const ZNRBaseReportGroup* group);
// Nil for a list that holds no group; entries it cannot read are left out.
NS_EXPORT ns::Ref<ZNRBaseReportGroup> ZNRReportGroupWithPropertyList(ns::Object* propertyList);
