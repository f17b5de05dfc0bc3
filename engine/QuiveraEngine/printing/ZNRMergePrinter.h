#pragma once
// Prints a document once per record of a record source into one PDF file,
// through the windowing layer's print operation: every record's pages in
// order, each page streamed to the file as it is drawn, so memory does not
// grow with the number of records.
#include "QuiveraEngine/printing/ZNRMergeRecordSource.h"

#include <functional>
#include <string>
#include <vector>

class ZNRDocument;

class NS_EXPORT ZNRMergePrinter {
public:
    // Told after each record's pages are drawn: records done and total.
    // Answering false cancels the merge there.
    using Progress = std::function<bool(std::size_t recordsDone, std::size_t numberOfRecords)>;

    enum class Result { printed, cancelled, failed };

    ZNRMergePrinter(ZNRDocument* document, ZNRMergeRecordSource* source);
    void setProgress(Progress progress) { progress_ = std::move(progress); }
    // Only the layers marked printable are drawn; each page keeps its own
    // size. Failed, with the reason in lastError, when there is nothing to
    // print, the file cannot be written or the source stops; cancelled when
    // progress said so. Neither leaves a file at `path`.
    Result printToPDFFile(const std::string& path);
    const std::string& lastError() const { return lastError_; }
    // Why each image the pages showed could not be drawn (damaged, gone, or
    // beyond the bound on the work one image may cost), records' photos
    // included (ZNRMergePhotos): the pages print without it, and each reason
    // also goes out as a document message.
    const std::vector<std::string>& refusedImages() const { return refusedImages_; }
    std::size_t pagesPrinted() const { return pagesPrinted_; }

private:
    Result fail(std::string reason);
    void reportRefusedImages();

    ZNRDocument* document_;
    ZNRMergeRecordSource* source_;
    Progress progress_;
    std::string lastError_;
    std::vector<std::string> refusedImages_;
    std::size_t pagesPrinted_ = 0;
};
