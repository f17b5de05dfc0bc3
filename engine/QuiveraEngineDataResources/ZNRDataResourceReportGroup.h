#pragma once
// A report group over the records of its document's data resource of one
// kind (the kind names the group's class as its `reportGroupClassName`):
// the group binds to the kind's model, and its records are read from the
// resource whenever the group fetches. Without such a resource it reports
// on whatever objects it was given, as any in-memory group.
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"

#include "QuiveraEngineDataResources/ZNRDataResourceDataSource.h"

class KLTModel;

class NS_EXPORT ZNRDataResourceReportGroup : public ZNRInMemoryReportGroup {
    NS_OBJECT(ZNRDataResourceReportGroup, ZNRInMemoryReportGroup)
    struct NS_EXPORT Meta : ZNRInMemoryReportGroup::Meta {
        // The name of the resource class whose records the group reports on.
        virtual std::string resourceClassName() const;
    };
    static void describeClass(ns::ClassBuilder<ZNRDataResourceReportGroup>& b);

    // The document's resource of the group's kind, or nil.
    ZNRDataResource* resource() const;
    // The model the group may be bound to: its resource's, else the kind's.
    KLTModel* model() const override;
    // A new data source of the group's entity over the resource (nil
    // without one), for the caller's current use only.
    ns::Ref<ZNRReportGroupDataSource> masterDataSource() const override;
    // Every array of records may become the group's rows.
    bool areValidObjects(const ns::Array* objects, std::string* reason = nullptr) const override;

    // Reads the resource's records now; when the resource cannot be read, the
    // document is told why and the report has no records.
    std::vector<ns::Ref<ns::Object>> fetchRecords() override;

protected:
    ZNRDataResourceReportGroup() = default;
};
