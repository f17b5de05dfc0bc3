#pragma once
// Hands a merge run to the merge printer: record `index` is the run's page
// set `index`, made the document's current page set while its pages are
// drawn, and cleared after the last.
#include "QuiveraEngine/printing/ZNRMergeRecordSource.h"
#include "QuiveraEngine/tokens/ZNRMergeRun.h"

class NS_EXPORT ZNRMergeRunRecordSource : public ZNRMergeRecordSource {
public:
    explicit ZNRMergeRunRecordSource(ZNRMergeRun* run) : run_(run) {}
    std::size_t numberOfRecords() const override { return run_ ? run_->numberOfPageSets() : 0; }
    bool bindRecord(std::size_t index, ZNRDocument* document, std::string& reason) override;
    std::vector<std::size_t> pageIndexesOfRecord(std::size_t index) const override {
        return run_ ? run_->pageIndexesOfPageSet(index) : std::vector<std::size_t>{};
    }
    bool recordContinuesPrevious(std::size_t index) const override {
        return run_ && run_->pageSetContinuesPrevious(index);
    }
    void unbindRecords(ZNRDocument* document) override;

private:
    ns::Ref<ZNRMergeRun> run_;
};
