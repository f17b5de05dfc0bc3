// Page layout as a sheet on the window, on a copy of the document's print
// info that the document takes only when the sheet ends with OK.
#include "QuiveraUI/documents/ZNRDocumentWindowController.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/PageLayout.h"
#include "appkit/PrintInfo.h"

using namespace ns;

void ZNRDocumentWindowController::runPageLayout(Object*) {
    ZNRDocument* doc = znrDocument();
    Window* win = window();
    if (!doc || !win) return;
    Ref<PrintInfo> info = dynamicCast<PrintInfo>(doc->printInfo()->copy());
    PageLayout::pageLayout()->beginSheetWithPrintInfo(
        info.get(), win, this, SEL("pageLayoutDidEnd:returnCode:contextInfo:"), nullptr);
}

void ZNRDocumentWindowController::pageLayoutDidEnd(PageLayout* pageLayout, int returnCode, Object*) {
    ZNRDocument* doc = znrDocument();
    if (returnCode != 1 || !doc || !pageLayout) return;
    if (PrintInfo* info = pageLayout->printInfo()) doc->setPrintInfo(info);
}
