// Page layout as a sheet on the window (the platform's, or the document
// paper-size sheet), on a copy of the document's print info that the
// document takes only when the sheet ends with OK. Paper-size lists that
// cannot be read are told in an alert naming the file.
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QuiveraUI/documents/sheets/KLTCustomPaperSize.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/Alert.h"
#include "appkit/Button.h"
#include "appkit/Image.h"
#include "appkit/Panel.h"
#include "appkit/PageLayout.h"
#include "appkit/PrintInfo.h"
#include "foundation/runtime/Format.h"

using namespace ns;

void ZNRDocumentWindowController::runPageLayout(Object*) {
    ZNRDocument* doc = znrDocument();
    Window* win = window();
    if (!doc || !win) return;
    Ref<PrintInfo> info = dynamicCast<PrintInfo>(doc->printInfo()->copy());
    PageLayout::pageLayout()->beginSheetWithPrintInfo(
        info.get(), win, this, SEL("pageLayoutDidEnd:returnCode:contextInfo:"), nullptr);
}

void ZNRDocumentWindowController::runDocumentPageLayout(Object*) {
    ZNRDocument* doc = znrDocument();
    Window* win = window();
    if (!doc || !win) return;
    std::string unreadable;
    Ref<KLTCustomPaperSize> sheet = KLTCustomPaperSize::customPaperSizeWithDocument(doc, nullptr, &unreadable);
    if (!sheet) {
        Ref<Alert> alert = make<Alert>();
        alert->setMessageText(format("The paper sizes could not be read from \"%@\".", unreadable));
        alert->beginSheetModalForWindow(win, nullptr, SEL{}, nullptr);
        return;
    }
    sheet->beginSheetWithPrintInfo(doc->printInfo(), win, this, SEL("documentPageLayoutDidEnd:returnCode:contextInfo:"),
                                   nullptr);
}

void ZNRDocumentWindowController::documentPageLayoutDidEnd(KLTCustomPaperSize* sheet, int returnCode, Object*) {
    ZNRDocument* doc = znrDocument();
    if (returnCode != 1 || !doc || !sheet) return;
    if (PrintInfo* info = sheet->printInfo()) doc->setPrintInfo(info);
}

void ZNRDocumentWindowController::pageLayoutDidEnd(PageLayout* pageLayout, int returnCode, Object*) {
    ZNRDocument* doc = znrDocument();
    if (returnCode != 1 || !doc || !pageLayout) return;
    if (PrintInfo* info = pageLayout->printInfo()) doc->setPrintInfo(info);
}
