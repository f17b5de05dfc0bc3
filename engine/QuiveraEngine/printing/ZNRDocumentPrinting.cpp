#include "QuiveraEngine/printing/ZNRDocumentPrinting.h"

#include "QuiveraEngine/tokens/ZNRMergeRun.h"
#include "QuiveraEngine/tokens/ZNRMergeRunRecordSource.h"

ZNRMergePrinter::Result ZNRPrintDocumentToPDFFile(ZNRDocument* document, const std::string& path,
                                                  std::string* error) {
    ZNRMergeRunRecordSource source(document ? ZNRMergeRun::singlePageSetRun(document).get() : nullptr);
    ZNRMergePrinter printer(document, &source);
    auto result = printer.printToPDFFile(path);
    if (error) *error = result == ZNRMergePrinter::Result::failed ? printer.lastError() : std::string();
    return result;
}
