#pragma once
// A style editor under the headless harness with a delegate that records
// what it is told and can give texts and parse widths, engine styles to show,
// and a pane class of the tests' own (a kind of style of their own, with its switch messages).
#include "QuiveraUI/styles/style-editor/QVStyleEditor.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorFillPane.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorStrokePane.h"

#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "foundation/runtime/ClassBuilder.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

class RecordingStyleDelegate : public ns::Object, public QVStyleEditorMeasurementParsing {
    NS_OBJECT(RecordingStyleDelegate, ns::Object)
    static void describeClass(ns::ClassBuilder<RecordingStyleDelegate>& b) {
        enterMeasurementParsing(b);
        b.method("styleEditorDidEditStyle:", &RecordingStyleDelegate::didEdit)
            .method("styleEditorDescriptionForNoStyle:", &RecordingStyleDelegate::noStyleText)
            .method("styleEditorDescriptionForMultipleStyles:", &RecordingStyleDelegate::multipleText);
    }

    void didEdit(QVStyleEditor* editor) { edited.emplace_back(editor->style()); }
    ns::Ref<ns::Object> noStyleText(QVStyleEditor*);
    ns::Ref<ns::Object> multipleText(QVStyleEditor*);
    bool styleEditorMeasurementFromString(QVStyleEditor*, float* value, const std::string& text) override {
        parsed.push_back(text);
        parsedInto.push_back(value);
        if (parsePlainly && value) {
            *value = std::strtof(text.c_str(), nullptr);
            return true;
        }
        if (!parseAnswer) return false;
        if (value) *value = *parseAnswer;
        return true;
    }

    std::vector<ns::Ref<ZNRGraphicStyle>> edited;
    std::optional<std::string> noStyle, multiple;
    std::optional<float> parseAnswer;
    // Reads the text's float value, as the editor does without a parsing delegate.
    bool parsePlainly = false;
    std::vector<std::string> parsed;
    std::vector<float*> parsedInto;

protected:
    RecordingStyleDelegate() = default;
};

class StyleEditorTest : public testing::Test {
protected:
    StyleEditorTest() : editor_(QVStyleEditor::styleEditor()), delegate_(ns::make<RecordingStyleDelegate>()) {}

    QVStyleEditorStrokePane* strokePane() const { return editor_->pane<QVStyleEditorStrokePane>(); }
    QVStyleEditorFillPane* fillPane() const { return editor_->pane<QVStyleEditorFillPane>(); }
    // The pane whose view the editor shows.
    QVStyleEditorPane* shownPane() const;
    ns::Ref<ZNRGraphicLineStyle> stroke(int cap = 0, int join = 0, ZNRDash* dash = nullptr, float width = 1) const;

    AppHarness harness_;
    ns::Ref<QVStyleEditor> editor_;
    ns::Ref<RecordingStyleDelegate> delegate_;
};
