#pragma once
// A document printed once, without records, into a PDF file: the same
// printed pages as one record of a print merge (forced pages kept on their
// side by blank pages, the printing offset applied, document and page
// tokens showing their values), so the two never print a page differently.
#include "QuiveraEngine/printing/ZNRMergePrinter.h"

#include <string>

class ZNRDocument;

// `error` gets a failure's reason; a failed print leaves no file.
NS_EXPORT ZNRMergePrinter::Result ZNRPrintDocumentToPDFFile(ZNRDocument* document, const std::string& path,
                                                            std::string* error = nullptr);

// Where the file panel for a PDF printed from `document` starts: beside the
// document, where a person looks for what it printed; the home folder for an
// unsaved document, a sample (inside the application) or one in a folder
// that cannot be written.
NS_EXPORT std::string ZNRFolderForPrintedPDF(ZNRDocument* document);
