#pragma once
// Edits one engine style at a time for an inspector. It owns one pane per
// loaded QVStyleEditorPane subclass, shows the pane that fits the current
// style in a view selector, and never changes a graphic: every edit becomes a
// new style that it keeps and hands to its delegate (styleEditorDidEditStyle:),
// which writes it back and names the undo step. The delegate also gives the
// no-style and multiple-style texts and converts widths to and from text.
//
// Delegate messages by selector, all optional, each asked with
// respondsToSelector: first: styleEditorDidEditStyle:,
// styleEditorDescriptionForNoStyle:, styleEditorDescriptionForMultipleStyles:,
// styleEditor:measurement:fromString: (its float out-parameter travels as a
// FloatReference) and styleEditor:stringFromMeasurement:. A C++ delegate
// answers the parsing message through QVStyleEditorMeasurementParsing, which
// enters the selector in its table and is then called directly.
#include "QVKApplication/controls/KLTViewSelector.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorPane.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/runtime/Selector.h"

#include <string>
#include <vector>


class NS_EXPORT QVStyleEditorMeasurementParsing {
public:
    virtual ~QVStyleEditorMeasurementParsing();
    // "styleEditor:measurement:fromString:": YES, with the width in the
    // engine's unit stored through `value`, when `text` is a measurement.
    virtual bool styleEditorMeasurementFromString(QVStyleEditor* editor, float* value, const std::string& text) = 0;

    // Enters the message in the table of T, a class deriving from this one,
    // from its describeClass: the editor asks respondsToSelector: first.
    template <class T>
    static void enterMeasurementParsing(ns::ClassBuilder<T>& b) {
        b.method("styleEditor:measurement:fromString:", &QVStyleEditorMeasurementParsing::styleEditorMeasurementFromString);
    }
};

class NS_EXPORT QVStyleEditor : public ns::Object {
    NS_OBJECT(QVStyleEditor, ns::Object)
    static void describeClass(ns::ClassBuilder<QVStyleEditor>& b);

    // An editor with every pane, showing the no-style pane.
    static ns::Ref<QVStyleEditor> styleEditor();
    // Makes one pane of every loaded pane class and loads the editor's nib,
    // once: what makes an editor allocated by name whole.
    QVStyleEditor* init();

    ZNRGraphicStyle* style() const { return style_.get(); }
    // A pane's edit: the new style becomes current and the delegate is told.
    void setCurrentStyle(ZNRGraphicStyle* style);
    // Shows a style; nil with `multiple` raises NSInvalidArgumentException, changing nothing.
    void setStyleIsMultiple(ZNRGraphicStyle* style, bool multiple);
    void setStyle(ZNRGraphicStyle* style) { setStyleIsMultiple(style, false); }
    bool isMultiple() const { return isMultiple_; }

    QVStyleEditorPane* styleEditorPaneForStyleIsMultiple(ZNRGraphicStyle* style, bool multiple) const;
    // The first pane of exactly that class.
    QVStyleEditorPane* styleEditorPaneOfClass(ns::Class* cls) const;
    template <class Pane>
    Pane* pane() const {
        return static_cast<Pane*>(styleEditorPaneOfClass(Pane::classObject()));
    }
    const std::vector<ns::Ref<QVStyleEditorPane>>& panes() const { return panes_; }

    std::string descriptionForNoStyle() const;
    std::string descriptionForMultipleStyles() const;

    bool viewSelectorShouldSwitch(KLTViewSelector*) { return true; }
    void viewSelectorWillSwitch(KLTViewSelector* selector);
    void viewSelectorDidSwitch(KLTViewSelector* selector);

    ns::Object* delegate() const { return delegate_.get(); }
    void setDelegate(ns::Object* delegate) { delegate_ = delegate; }
    // The one view users embed.
    KLTViewSelector* editorView() const { return viewSelector_.get(); }
    NS_OUTLET(KLTViewSelector, viewSelector, setViewSelector)

    // The delegate's parse when it offers one; otherwise NO for a null
    // pointer, else the text's float value and YES.
    bool measurementFromString(float* value, const std::string& text) const;
    std::string stringFromMeasurement(float value) const;

    void awakeFromNib();
    void endEditing();

    void setStrokeColorEnabled(bool flag);
    void setStrokeDashEnabled(bool flag);
    void setStrokeCapEnabled(bool flag);
    void setStrokeJoinEnabled(bool flag);
    void setStrokeClipEnabled(bool flag);
    void setStrokeWidthEnabled(bool flag);
    void setFillColorEnabled(bool flag);
    void setFillTypeEnabled(bool flag);

    // Older names: each logs its deprecation and calls the newer one.
    void setLineColorEnabled(bool flag);
    void setLineDashEnabled(bool flag);
    void setLineCapEnabled(bool flag);
    void setLineJoinEnabled(bool flag);
    void setLineClipEnabled(bool flag);
    void setLineWidthEnabled(bool flag);

protected:
    QVStyleEditor() = default;
    ~QVStyleEditor() override;

private:
    void setStyleObject(ZNRGraphicStyle* style);
    QVStyleEditorPane* paneOfSelectedView(KLTViewSelector* selector) const;
    template <class Pane> void forwardEnabling(void (Pane::*setter)(bool), bool flag) const {
        if (Pane* shown = pane<Pane>()) (shown->*setter)(flag);
    }
    void deprecated(const char* selector, const char* replacement, void (QVStyleEditor::*setter)(bool),
                    bool flag);

    std::vector<ns::Ref<QVStyleEditorPane>> panes_;
    bool initialized_ = false;
    ns::Ref<KLTViewSelector> viewSelector_;
    ns::Ref<ZNRGraphicStyle> style_;
    ns::Weak<ns::Object> delegate_;
    bool isMultiple_ = false;
};
