// Putting a token into the text being edited, and the fields of a source's page.
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenSource.h"

#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextView.h"
#include "appkit/Application.h"
#include "appkit/Control.h"
#include "appkit/TextStorage.h"
#include "appkit/TextViewSmartInsert.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

using namespace ns;

void QVMergeTokenSource::insertMergeTokenInto(ZNRMergeToken* token, ZNRMergeTokenTextView* textView) {
    if (!token || !textView) return;
    std::string text = token->formattedTemplateString();
    Range range = textView->effectiveSelectedRange();
    textView->setSelectedRange(range);
    std::string before, after;
    smartInsertForString(textView, text, range, &before, &after);
    // The storage lays its text out again once, after the template and its
    // attribute are both in, instead of once per step.
    struct EditingScope {
        TextStorage* storage;
        explicit EditingScope(TextStorage* s) : storage(s) { storage->beginEditing(); }
        ~EditingScope() { storage->endEditing(); }
    };
    {
        EditingScope scope(textView->textStorage());
        if (!before.empty()) textView->insertText(String::with(before).get());
        unsigned start = textView->selectedRange().location;
        textView->insertText(String::with(text).get());
        unsigned end = textView->selectedRange().location;
        if (!after.empty()) textView->insertText(String::with(after).get());
        Range tokenRange{start, end - start};
        if (end >= start && textView->shouldChangeTextInRange(tokenRange, nullptr))
            textView->textStorage()->addAttribute(KLTMergeTokenAttributeName, token, tokenRange);
    }
    // Only once the storage has processed the edits has its layout manager
    // heard of them: the view then sizes itself to the text, marks the lines
    // that changed for drawing and shows the insertion point, measured on
    // the text as it now is.
    textView->didChangeText();
    textView->scrollRangeToVisible(textView->selectedRange());
}

void QVMergeTokenSource::insertMergeToken(ZNRMergeToken* token) {
    Application* app = Application::existing();
    Window* main = app ? app->mainWindow() : nullptr;
    Responder* responder = main ? main->firstResponder() : nullptr;
    if (!responder) return;
    auto* textView = dynamicCast<ZNRMergeTokenTextView>(responder);
    if (!textView || (token && token->hasImageValueClass())) {
        Beep();
        return;
    }
    insertMergeTokenInto(token, textView);
    // Typing goes on in the text the token went into, whatever on the
    // palette was clicked to insert it.
    if (!main->isKeyWindow()) main->makeKeyWindow();
}

void QVMergeTokenSource::controlTextDidEndEditing(Notification* notification) {
    if (!notification) return;
    Dictionary* info = notification->userInfo();
    Object* movementValue = info ? info->objectForKey(NSTextMovementUserInfoKey) : nullptr;
    int movement = movementValue ? fromObject<int>(movementValue) : OtherTextMovement;
    if (movement != TabTextMovement && movement != BacktabTextMovement && movement != OtherTextMovement)
        return;
    auto* control = dynamicCast<Control>(notification->object());
    if (control && control->target() && !control->action().isNull())
        Application::sharedApplication()->sendAction(control->action(), control->target(), control);
}
