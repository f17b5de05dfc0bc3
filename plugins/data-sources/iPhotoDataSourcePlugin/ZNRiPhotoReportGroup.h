#pragma once
// A report group over the rows of its document's photo library.
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"

class NS_EXPORT ZNRiPhotoReportGroup : public ZNRInMemoryReportGroup {
    NS_OBJECT(ZNRiPhotoReportGroup, ZNRInMemoryReportGroup)
    struct Meta : ZNRInMemoryReportGroup::Meta {
        std::string localizedNameForUndo() const override;
    };
    static void describeClass(ns::ClassBuilder<ZNRiPhotoReportGroup>& b);

    // The library's model (nil when the document has no library resource).
    KLTModel* model() const override;
    // A new photo-library data source of the group's entity over the
    // document's library (read when needed), for the caller's current use only.
    ns::Ref<ZNRReportGroupDataSource> masterDataSource() const override;
    bool areValidObjects(const ns::Array* objects, std::string* reason = nullptr) const override;
    // The library's rows now; a fetch that fails raises with the library's name.
    std::vector<ns::Ref<ns::Object>> fetchRecords() override;

protected:
    ZNRiPhotoReportGroup() = default;
};
