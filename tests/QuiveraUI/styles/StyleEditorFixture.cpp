/*
 * Answers the editor's requests for texts from what a test has stored, finds the pane on display
 * by comparing views, and builds stroke styles step by step.
 */
#include "StyleEditorFixture.h"

#include "QVKApplication/controls/KLTViewSelector.h"
#include "foundation/text/String.h"

NS_DEFINE_CLASS(RecordingStyleDelegate)

ns::Ref<ns::Object> RecordingStyleDelegate::noStyleText(QVStyleEditor*) {
    // An unset optional answers nil, while an empty string that a test stored is still handed on
    // as a string object.
    return noStyle ? ns::String::with(*noStyle) : nullptr;
}

ns::Ref<ns::Object> RecordingStyleDelegate::multipleText(QVStyleEditor*) {
    return multiple ? ns::String::with(*multiple) : nullptr;
}

QVStyleEditorPane* StyleEditorTest::shownPane() const {
    ns::View* shown = editor_->editorView()->selectedView();
    for (const ns::Ref<QVStyleEditorPane>& pane : editor_->panes())
        if (shown && pane->editorView() == shown) return pane.get();
    return nullptr;
}

// Each call takes the style made so far and returns another, so cap and join must build on the
// previous result.
ns::Ref<ZNRGraphicLineStyle> StyleEditorTest::stroke(int cap, int join, ZNRDash* dash, float width) const {
    auto style = ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(nullptr, width, dash);
    style = ZNRGraphicLineStyle::strokeStyleWithStyleCap(style.get(), cap);
    return ZNRGraphicLineStyle::strokeStyleWithStyleJoin(style.get(), join);
}
