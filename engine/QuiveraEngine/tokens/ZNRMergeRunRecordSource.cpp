/*
 * Makes one page set of the run current for the document at a time; the set bound last stays
 * current until another is bound or unbindRecords clears it.
 */
#include "QuiveraEngine/tokens/ZNRMergeRunRecordSource.h"

#include "QuiveraEngine/documents/ZNRDocument.h"

bool ZNRMergeRunRecordSource::bindRecord(std::size_t index, ZNRDocument* document, std::string& reason) {
    auto set = run_ ? run_->pageSetAtIndex(index) : nullptr;
    // Answering here leaves the page set bound before in place. The message counts records from 1:
    // index 4 is refused as record 5.
    if (!set) {
        reason = "The merge has no record " + std::to_string(index + 1) + ".";
        return false;
    }
    ZNRMergePageSet::setCurrentPageSetForDocument(document, set.get());
    return true;
}

void ZNRMergeRunRecordSource::unbindRecords(ZNRDocument* document) {
    ZNRMergePageSet::setCurrentPageSetForDocument(document, nullptr);
}
