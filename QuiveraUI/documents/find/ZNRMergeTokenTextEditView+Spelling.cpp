/*
 * Overrides two selectors of the in-place text editor so that each call looks up the current
 * document afresh and uses its spelling tag or its window controller, with TextView's own
 * behaviour as the fallback.
 */
#include "QuiveraUI/documents/find/ZNRMergeTokenTextEditView+Spelling.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextEditView.h"
#include "appkit/WindowController.h"
#include "foundation/runtime/Category.h"

using namespace ns;

int ZNRMergeTokenTextEditViewSpellCheckerDocumentTag(ZNRMergeTokenTextEditView* view) {
    if (ZNRDocument* document = ZNRDocumentController::sharedDocumentController()->currentDocument())
        return document->spellCheckerDocumentTag();
    // The qualified call runs TextView's own version directly, without virtual dispatch that could
    // lead back to an override.
    return view->TextView::spellCheckerDocumentTag();
}

void ZNRMergeTokenTextEditViewCheckSpelling(ZNRMergeTokenTextEditView* view, Object* sender) {
    ZNRDocument* document = ZNRDocumentController::sharedDocumentController()->currentDocument();
    WindowController* controller = document ? document->currentDocumentWindowController() : nullptr;
    // Asking by selector keeps this code independent of the controller's class; the view, not the
    // sender, is passed on.
    if (controller && controller->respondsToSelector("checkSpellingForTextView:")) {
        controller->performSelector("checkSpellingForTextView:", view);
        return;
    }
    view->TextView::checkSpelling(sender);
}

NS_DEFINE_CATEGORY(ZNRRegisterMergeTokenTextEditViewSpelling) {
    Category<ZNRMergeTokenTextEditView>()
        .method("spellCheckerDocumentTag", &ZNRMergeTokenTextEditViewSpellCheckerDocumentTag)
        .method("checkSpelling:", &ZNRMergeTokenTextEditViewCheckSpelling);
}
