#pragma once
// A report group bound to an entity of its document's database model; its
// rows are the objects given to it, held in memory, else the rows of the
// database the model names.
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"

class NS_EXPORT ZNREOModelReportGroup : public ZNRInMemoryReportGroup {
    NS_OBJECT(ZNREOModelReportGroup, ZNRInMemoryReportGroup)
    struct Meta : ZNRInMemoryReportGroup::Meta {
        std::string localizedNameForUndo() const override { return "EO Model Report Group"; }
    };
    static void describeClass(ns::ClassBuilder<ZNREOModelReportGroup>& b);

    // The model of the document's database-model resource (nil without one).
    KLTModel* model() const override;
    // A new in-memory data source of the group's entity holding the group's
    // rows, or reading the model's database when it was given none, for the
    // caller's current use only.
    ns::Ref<ZNRReportGroupDataSource> masterDataSource() const override;
    bool areValidObjects(const ns::Array* objects, std::string* reason = nullptr) const override;
    // The rows given, else the database's rows now.
    std::vector<ns::Ref<ns::Object>> fetchRecords() override;

protected:
    ZNREOModelReportGroup() = default;
};
