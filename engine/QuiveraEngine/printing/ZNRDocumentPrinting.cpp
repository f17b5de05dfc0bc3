/*
 * Prints one document through the merge printer by wrapping it as a run for a record source, and
 * picks the folder to offer for the result.
 */
#include "QuiveraEngine/printing/ZNRDocumentPrinting.h"

#include "QuiveraEngine/tokens/ZNRMergeRun.h"
#include "QuiveraEngine/tokens/ZNRMergeRunRecordSource.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "foundation/text/String.h"

#include <filesystem>

#include <unistd.h>

ZNRMergePrinter::Result ZNRPrintDocumentToPDFFile(ZNRDocument* document, const std::string& path,
                                                  std::string* error) {
    // A null document is let through here, because the printer refuses it with a reason of its
    // own.
    ZNRMergeRunRecordSource source(document ? ZNRMergeRun::singlePageSetRun(document).get() : nullptr);
    ZNRMergePrinter printer(document, &source);
    auto result = printer.printToPDFFile(path);
    if (error) *error = result == ZNRMergePrinter::Result::failed ? printer.lastError() : std::string();
    return result;
}

std::string ZNRFolderForPrintedPDF(ZNRDocument* document) {
    const std::string file = document ? document->fileName() : std::string();
    if (file.empty() || document->isSampleDocument()) return ns::homeDirectory();
    // A bare file name has an empty parent path and so falls back to the home folder.
    const std::string folder = std::filesystem::path(file).parent_path().string();
    return !folder.empty() && access(folder.c_str(), W_OK) == 0 ? folder : ns::homeDirectory();
}
