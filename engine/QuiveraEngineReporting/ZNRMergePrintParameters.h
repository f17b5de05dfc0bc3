#pragma once
// What a print merge prints: which records of the master group (a range in
// report order, counted from 1), and whom to tell of its progress. Totals,
// breaks and record numbers are over the records printed, so a report of
// records 11-20 reads as a report of those ten.
#include "foundation/runtime/Object.h"

#include <functional>
#include <string>

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT ZNRMergePrintParameters : public ns::Object {
    NS_OBJECT(ZNRMergePrintParameters, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRMergePrintParameters>& b);

    static ns::Ref<ZNRMergePrintParameters> parameters();

    // First record printed, from 1 (0 reads as 1).
    std::size_t firstRecord() const { return firstRecord_; }
    void setFirstRecord(std::size_t number) { firstRecord_ = number; }
    // Last record printed; 0 for the last there is.
    std::size_t lastRecord() const { return lastRecord_; }
    void setLastRecord(std::size_t number) { lastRecord_ = number; }
    bool printsAllRecords() const { return firstRecord_ <= 1 && lastRecord_ == 0; }

    // Whether the master group fetches its records itself (from its data
    // resource, say) or prints exactly the objects it was given before the
    // merge. Fetches by default.
    bool mergeShouldExecuteDefaultFetchSpecification() const { return executesDefaultFetch_; }
    void setMergeShouldExecuteDefaultFetchSpecification(bool flag) { executesDefaultFetch_ = flag; }

    // Told after each page set (done, total); answering false cancels the merge.
    using ProgressHandler = std::function<bool(std::size_t done, std::size_t total)>;
    const ProgressHandler& progressHandler() const { return progress_; }
    void setProgressHandler(ProgressHandler handler) { progress_ = std::move(handler); }

    // Why the last merge printed with these parameters failed (also
    // "failureReason" by name); empty after a merge that did not fail.
    const std::string& failureReason() const { return failureReason_; }
    void setFailureReason(std::string reason) { failureReason_ = std::move(reason); }

protected:
    ZNRMergePrintParameters() = default;

private:
    std::size_t firstRecord_ = 1;
    std::size_t lastRecord_ = 0;
    bool executesDefaultFetch_ = true;
    ProgressHandler progress_;
    std::string failureReason_;
};
