#pragma once
// A well in an inspector that shows one merge token, centred in the
// 12-point system font, and takes a token dropped from the merge-token
// palette (and nothing else): while a droppable token is over it a focus
// frame shows, and a drop shows the token and tells the drag delegate
// `mergeTokenTextViewDidReceiveMergeToken:`.
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextView.h"

#include "appkit/DraggingInfo.h"
#include "appkit/Font.h"

#include <string>
#include <vector>

class NS_EXPORT QVInspectorMergeTokenTextView : public ZNRMergeTokenTextView {
    NS_OBJECT(QVInspectorMergeTokenTextView, ZNRMergeTokenTextView)
    static void describeClass(ns::ClassBuilder<QVInspectorMergeTokenTextView>& b);

    static ns::Ref<QVInspectorMergeTokenTextView> withFrame(ns::Rect frame);
    // The set-up an owner calls once: a fixed, centred, non-editable,
    // non-selectable well without background that takes only token drops.
    void standardConfiguration() override;
    static ns::Ref<ns::Font> mergeTokenFont();
    static const std::vector<std::string>& additionalDragTypes();
    void updateDragTypeRegistration();
    ns::Object* dragDelegate() const { return dragDelegate_.get(); }
    void setDragDelegate(ns::Object* delegate) { dragDelegate_ = delegate; }
    bool showDragAcceptable() const { return showDragAcceptable_; }
    void setShowDragAcceptable(bool flag);

    unsigned draggingEntered(ns::DraggingInfo* info) { return draggingUpdated(info); }
    unsigned draggingUpdated(ns::DraggingInfo* info);
    void draggingExited(ns::DraggingInfo* info);
    bool prepareForDragOperation(ns::DraggingInfo* info);
    bool performDragOperation(ns::DraggingInfo* info);
    void concludeDragOperation(ns::DraggingInfo* info);

    void drawRect(ns::Rect rect) override;
    void setAttributedString(const ns::AttributedString* text);
    ZNRMergeToken* mergeToken() const;
    // " <<Name>> " carrying the token; nil empties the well.
    void setMergeToken(ZNRMergeToken* token);

protected:
    QVInspectorMergeTokenTextView() = default;
    explicit QVInspectorMergeTokenTextView(ns::Rect frame) : ZNRMergeTokenTextView(frame) {}

private:
    bool isMergeTokenDrag(ns::DraggingInfo* info) const;
    // The merge-token font and centring over the whole text.
    void applyTokenStyle();

    ns::Weak<ns::Object> dragDelegate_;
    bool showDragAcceptable_ = false;
};
