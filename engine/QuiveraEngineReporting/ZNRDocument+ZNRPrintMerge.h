#pragma once
// Prints a document merged over its master group's records (the records the
// parameters choose) into a PDF file, telling the parameters' progress
// handler after each record; the handler stops the merge by answering false.
#include "QuiveraEngineReporting/ZNRMergePrintParameters.h"

#include "QuiveraEngine/printing/ZNRMergePrinter.h"

#include <string>

class ZNRDocument;

// Cancelled and failed merges leave no file; `error` gets a failure's reason.
NS_EXPORT ZNRMergePrinter::Result ZNRDocumentPrintMergedWithParametersToPath(ZNRDocument* document,
                                                                             ZNRMergePrintParameters* parameters,
                                                                             const std::string& path,
                                                                             std::string* error = nullptr);
