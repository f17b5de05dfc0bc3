#pragma once
// The token text view of editors that edit one line of template text (a
// token's template, a field of a report group): it edits as a field editor,
// so a return or tab ends editing instead of entering text.
//
// The document window's in-place editor is one of these; the user interface
// adds its own deletion warning and pasteboard readings to it as groups
// entered in the class's table, which the text views send through.
#include "QuiveraEngine/tokens/ZNRMergeTokenTextView.h"

class NS_EXPORT ZNRMergeTokenTextEditView : public ZNRMergeTokenTextView {
    NS_OBJECT(ZNRMergeTokenTextEditView, ZNRMergeTokenTextView)
    static void describeClass(ns::ClassBuilder<ZNRMergeTokenTextEditView>& b);

    static ns::Ref<ZNRMergeTokenTextEditView> withFrame(ns::Rect frame);
    void standardConfiguration() override;

protected:
    ZNRMergeTokenTextEditView() = default;
    explicit ZNRMergeTokenTextEditView(ns::Rect frame) : ZNRMergeTokenTextView(frame) {}
};
