/*
 * Prints one merge to a PDF by wrapping the document's merge run as a record source for the
 * printer. A failure the printer reports and an exception thrown on the way both end as the same
 * failed result, with the reason left in the parameters and in `error`.
 */
#include "QuiveraEngineReporting/ZNRDocument+ZNRPrintMerge.h"

#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"

#include "QuiveraEngine/tokens/ZNRMergeRunRecordSource.h"

#include "foundation/runtime/Exception.h"

#include <filesystem>

ZNRMergePrinter::Result ZNRDocumentPrintMergedWithParametersToPath(ZNRDocument* document,
                                                                   ZNRMergePrintParameters* parameters,
                                                                   const std::string& path, std::string* error) {
    // Null parameters become a default set, which prints all records, so nothing below needs a
    // null check.
    auto chosen = parameters ? ns::Ref<ZNRMergePrintParameters>(parameters) : ZNRMergePrintParameters::parameters();
    chosen->setFailureReason({});
    ZNRMergePrinter::Result result = ZNRMergePrinter::Result::failed;
    std::string reason;
    std::error_code ignored;
    // Noted before printing starts: the exception path removes only a file that was not there
    // before this merge.
    const bool existed = std::filesystem::exists(path, ignored);
    try {
        ZNRMergeRunRecordSource source(ZNRDocumentMergeRunWithParameters(document, chosen.get()).get());
        ZNRMergePrinter printer(document, &source);
        if (auto handler = chosen->progressHandler())
            printer.setProgress([handler](std::size_t done, std::size_t total) { return handler(done, total); });
        result = printer.printToPDFFile(path);
        if (result == ZNRMergePrinter::Result::failed) reason = printer.lastError();
    } catch (const ns::Exception& e) {
        // A data source that cannot give its records ends the merge: it is
        // no finished print, and what was written of it goes.
        result = ZNRMergePrinter::Result::failed;
        reason = e.reason();
        if (!existed) std::filesystem::remove(path, ignored);
    }
    chosen->setFailureReason(reason);
    if (error) *error = reason;
    return result;
}
