#include "QuiveraEngine/printing/ZNRPrintedPages.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRPage.h"

std::vector<ZNRPrintedPage> ZNRPrintedPagesOfDocument(const ZNRDocument* document) {
    std::vector<ZNRPrintedPage> printed;
    if (!document) return printed;
    const auto& pages = document->pages();
    for (std::size_t index = 0; index < pages.size(); ++index) {
        bool landsOnOdd = (printed.size() + 1) % 2 == 1;
        int force = pages[index]->pageForceType();
        if ((force == ZNRPageForceOdd && !landsOnOdd) || (force == ZNRPageForceEven && landsOnOdd))
            printed.push_back({index, true});
        printed.push_back({index, false});
    }
    return printed;
}
