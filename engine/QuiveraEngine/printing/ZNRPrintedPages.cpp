/*
 * Turns a document's pages into the list of sheets to print, adding a blank where a forced page
 * would land on the wrong side.
 */
#include "QuiveraEngine/printing/ZNRPrintedPages.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRPage.h"

std::vector<ZNRPrintedPage> ZNRPrintedPagesOfDocument(const ZNRDocument* document,
                                                      const std::vector<std::size_t>& pageIndexes,
                                                      std::size_t pagesBefore) {
    std::vector<ZNRPrintedPage> printed;
    if (!document) return printed;
    const auto& pages = document->pages();
    auto add = [&](std::size_t index) {
        if (index >= pages.size()) return;
        // Blanks already added count too. If the second of two pages is forced odd, it would land
        // on sheet 2, so a blank takes 2 and the page 3.
        bool landsOnOdd = (pagesBefore + printed.size() + 1) % 2 == 1;
        int force = pages[index]->pageForceType();
        if ((force == ZNRPageForceOdd && !landsOnOdd) || (force == ZNRPageForceEven && landsOnOdd))
            printed.push_back({index, true});
        printed.push_back({index, false});
    };
    if (pageIndexes.empty())
        for (std::size_t index = 0; index < pages.size(); ++index)
            add(index);
    else
        for (std::size_t index : pageIndexes)
            add(index);
    return printed;
}
