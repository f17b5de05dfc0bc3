#pragma once
// The token text view of editors that edit one line of template text (a
// token's template, a field of a report group): it edits as a field editor,
// so a return or tab ends editing instead of entering text.
//
// The document window's in-place editor is one of these, and the user
// interface adds its own deletion warning and pasteboard readings to it as
// groups entered in the class's table. The text system reaches those through
// plain C++ calls, so this class hands the calls to an entry a group made
// for its own class (the inherited behaviour otherwise).
#include "QuiveraEngine/tokens/ZNRMergeTokenTextView.h"

class NS_EXPORT ZNRMergeTokenTextEditView : public ZNRMergeTokenTextView {
    NS_OBJECT(ZNRMergeTokenTextEditView, ZNRMergeTokenTextView)
    static void describeClass(ns::ClassBuilder<ZNRMergeTokenTextEditView>& b);

    static ns::Ref<ZNRMergeTokenTextEditView> withFrame(ns::Rect frame);
    void standardConfiguration() override;

    bool doDeletionWarningIfNecessaryForTokens(const std::vector<ns::Ref<ZNRMergeToken>>& tokens) override;
    std::vector<std::string> readablePasteboardTypes() const override;
    bool readSelectionFromPasteboard(ns::Object* pasteboard, const std::string& type) override;

protected:
    ZNRMergeTokenTextEditView() = default;
    explicit ZNRMergeTokenTextEditView(ns::Rect frame) : ZNRMergeTokenTextView(frame) {}

private:
    // The entry a group made for `selector` on the receiver's class, or nil
    // when the class answers it as its superclass does.
    const ns::Method* groupEntry(ns::SEL selector) const;
};
