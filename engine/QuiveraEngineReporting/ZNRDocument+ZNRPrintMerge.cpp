#include "QuiveraEngineReporting/ZNRDocument+ZNRPrintMerge.h"

#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"

#include "QuiveraEngine/tokens/ZNRMergeRunRecordSource.h"

ZNRMergePrinter::Result ZNRDocumentPrintMergedWithParametersToPath(ZNRDocument* document,
                                                                   ZNRMergePrintParameters* parameters,
                                                                   const std::string& path, std::string* error) {
    auto chosen = parameters ? ns::Ref<ZNRMergePrintParameters>(parameters) : ZNRMergePrintParameters::parameters();
    ZNRMergeRunRecordSource source(ZNRDocumentMergeRunWithParameters(document, chosen.get()).get());
    ZNRMergePrinter printer(document, &source);
    if (auto handler = chosen->progressHandler())
        printer.setProgress([handler](std::size_t done, std::size_t total) { return handler(done, total); });
    auto result = printer.printToPDFFile(path);
    if (error)
        *error = result == ZNRMergePrinter::Result::failed ? printer.lastError() : std::string();
    return result;
}
