/*
 * Shows the pane that fits the current style and passes edits, measurements and enabling between
 * the panes, the view selector and the delegate. Creating an editor makes its panes and loads the
 * nib; awakeFromNib then keeps the panes that have a view and adds those views to the selector in
 * the same order. From then on a pane's place in the list is also its view's index, which the
 * switch messages depend on. Setting a style picks a pane, selects its view and reloads it, while
 * setCurrentStyle only stores the style and tells the delegate.
 */
#include "QuiveraUI/styles/style-editor/QVStyleEditor.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorNibs.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorFillPane.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorStrokePane.h"

#include "QVKApplication/controls/KLTViewSelector.h"
#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "QVKFoundation/Object+KLTObjectAdditions.h"
#include "QVKFoundation/appkit/Bundle+KLTNibLoading.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "appkit/SelectorCall.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"

NS_DEFINE_CLASS(QVStyleEditor)

using namespace ns;

QVStyleEditorMeasurementParsing::~QVStyleEditorMeasurementParsing() = default;

void QVStyleEditor::describeClass(ClassBuilder<QVStyleEditor>& b) {
    NS_METHODS(b, init, setCurrentStyle, setStyle, isMultiple, descriptionForNoStyle, descriptionForMultipleStyles,
               viewSelectorShouldSwitch, viewSelectorWillSwitch, viewSelectorDidSwitch, editorView,
               stringFromMeasurement, awakeFromNib, endEditing, setStrokeColorEnabled, setStrokeDashEnabled,
               setStrokeCapEnabled, setStrokeJoinEnabled, setStrokeClipEnabled, setStrokeWidthEnabled,
               setFillColorEnabled, setFillTypeEnabled, setLineColorEnabled, setLineDashEnabled, setLineCapEnabled,
               setLineJoinEnabled, setLineClipEnabled, setLineWidthEnabled)
        .classMethod("styleEditor", &QVStyleEditor::styleEditor)
        .method("setStyle:isMultiple:", &QVStyleEditor::setStyleIsMultiple)
        .method("styleEditorPaneForStyle:isMultiple:", &QVStyleEditor::styleEditorPaneForStyleIsMultiple)
        .method("styleEditorPaneOfClass:", &QVStyleEditor::styleEditorPaneOfClass)
        .method("measurement:fromString:", &QVStyleEditor::measurementFromString)
        NS_PROPERTIES((style), (delegate, setDelegate), (viewSelector, setViewSelector));
}

QVStyleEditor::~QVStyleEditor() = default;

Ref<QVStyleEditor> QVStyleEditor::styleEditor() {
    Ref<QVStyleEditor> editor = make<QVStyleEditor>();
    // The new editor is already held by a reference when init hands it to the nib loader as owner.
    editor->init();
    return editor;
}

QVStyleEditor* QVStyleEditor::init() {
    // A second call does nothing, so the panes are not made twice. The flag is set before the nib
    // loads, which also covers a call that arrives during loading.
    if (initialized_) return this;
    initialized_ = true;
    QVRegisterStyleEditorNibs();
    // Panes are found by class, so a new subclass of the pane class joins without being listed
    // here. The order found here becomes the order in which panes are asked about a style.
    std::vector<Class*> classes = KLTSubclassesOfClass(QVStyleEditorPane::classObject());
    panes_.reserve(classes.size());
    for (Class* cls : classes)
        if (Ref<QVStyleEditorPane> pane = QVStyleEditorPane::paneOfClass(cls)) panes_.push_back(pane);
    // Loaded last, because awakeFromNib goes through the panes and would have no views to add if
    // they were not made yet.
    KLTLoadWithAlertNibNamed("QVStyleEditor", this);
    return this;
}

void QVStyleEditor::setStyleObject(ZNRGraphicStyle* style) {
    // Compares identity, not contents: an equal but distinct style object still replaces the old
    // one.
    if (style_.get() != style) style_ = Ref<ZNRGraphicStyle>(style);
}

void QVStyleEditor::setCurrentStyle(ZNRGraphicStyle* style) {
    // Neither chooses a pane nor reloads one, so the pane on show stays as it is. The delegate is
    // handed the editor and can read the new style from it, which is why the style is stored
    // first.
    setStyleObject(style);
    Object* delegate = this->delegate();
    static const SEL didEdit("styleEditorDidEditStyle:");
    if (delegate && delegate->respondsToSelector(didEdit)) delegate->performSelector(didEdit, this);
}

void QVStyleEditor::setStyleIsMultiple(ZNRGraphicStyle* style, bool multiple) {
    // Several styles still need one to stand for them, so null is refused here, before any state
    // changes. Null without the multiple flag is allowed and looks for the pane that accepts no
    // style.
    if (!style && multiple)
        raise(NSInvalidArgumentException, "Can't set isMultiple with a nil style in %@", "setStyle:isMultiple:");
    // Keeps the editor alive to the end of the method, since selecting a view can call back into
    // code that drops the last other reference.
    Ref<QVStyleEditor> keep(this);
    setStyleObject(style);
    isMultiple_ = multiple;
    QVStyleEditorPane* pane = styleEditorPaneForStyleIsMultiple(style_.get(), isMultiple_);
    if (viewSelector_) viewSelector_->selectSelectableView(pane ? pane->editorView() : nullptr);
    // Done even when the same pane was already showing, so setting the same style again refreshes
    // its controls.
    if (pane) pane->revertStyle(style_.get());
}

// The first match in list order wins. With `multiple` the style is not looked at and the panes are
// asked whether they serve several styles; otherwise each is asked about the style, which may be
// null. No match gives null, and the caller then selects no view.
QVStyleEditorPane* QVStyleEditor::styleEditorPaneForStyleIsMultiple(ZNRGraphicStyle* style, bool multiple) const {
    for (const Ref<QVStyleEditorPane>& pane : panes_)
        if (multiple ? pane->isMultipleStylePane() : pane->isPaneForStyle(style)) return pane.get();
    return nullptr;
}

// Matches the exact class: a pane of a subclass is not found under its parent's class.
QVStyleEditorPane* QVStyleEditor::styleEditorPaneOfClass(Class* cls) const {
    for (const Ref<QVStyleEditorPane>& pane : panes_)
        if (pane->isa() == cls) return pane.get();
    return nullptr;
}

namespace {
// The delegate's text for `selector`, or nil's stand-in: the table's text for `key`.
std::string styleEditorDelegateText(QVStyleEditor* editor, const char* selector, const char* key) {
    SEL sel(selector);
    // The delegate's answer counts only if it is a string; a null or another kind of object falls
    // through to the localised text.
    if (Object* delegate = editor->delegate(); delegate && delegate->respondsToSelector(sel))
        if (Ref<Object> text = delegate->performSelector(sel, editor); text && text->textIfString())
            return *text->textIfString();
    return QVLocalizedString(key, "Inspectors");
}
} // namespace

std::string QVStyleEditor::descriptionForNoStyle() const {
    // The delegate call takes a non-const editor as its argument, hence the cast in this const
    // method.
    return styleEditorDelegateText(const_cast<QVStyleEditor*>(this), "styleEditorDescriptionForNoStyle:",
                                   "No Style Selected");
}

std::string QVStyleEditor::descriptionForMultipleStyles() const {
    return styleEditorDelegateText(const_cast<QVStyleEditor*>(this), "styleEditorDescriptionForMultipleStyles:",
                                   "Multiple Styles");
}

// Uses the selector's view index directly as an index into the panes. With three panes, 2 gives
// the last one, while 3, a negative index, NotFound or a null selector gives null.
QVStyleEditorPane* QVStyleEditor::paneOfSelectedView(KLTViewSelector* selector) const {
    long index = selector ? selector->indexOfSelectedView() : static_cast<long>(NotFound);
    if (index < 0 || index == static_cast<long>(NotFound) || index >= static_cast<long>(panes_.size())) return nullptr;
    return panes_[static_cast<std::size_t>(index)].get();
}

void QVStyleEditor::viewSelectorWillSwitch(KLTViewSelector* selector) {
    // Before the switch the selected view is the one about to leave, so the lookup gives the pane
    // to detach. The same lookup in viewSelectorDidSwitch gives the pane that has arrived.
    if (QVStyleEditorPane* pane = paneOfSelectedView(selector)) pane->editorViewWillDetach();
}

void QVStyleEditor::viewSelectorDidSwitch(KLTViewSelector* selector) {
    if (QVStyleEditorPane* pane = paneOfSelectedView(selector)) pane->editorViewDidAttach();
}

bool QVStyleEditor::measurementFromString(float* value, const std::string& text) const {
    static const SEL sel("styleEditor:measurement:fromString:");
    auto* self = const_cast<QVStyleEditor*>(this);
    if (Object* delegate = this->delegate(); delegate && delegate->respondsToSelector(sel)) {
        // A delegate that implements the C++ interface is called directly with the float pointer.
        // Others are reached through the selector, which needs the pointer and the text boxed as
        // objects.
        if (auto* parser = dynamic_cast<QVStyleEditorMeasurementParsing*>(delegate))
            return parser->styleEditorMeasurementFromString(self, value, text);
        Ref<Object> answer;
        sendWithArguments(delegate, sel, {self, toObject(value).get(), String::with(text).get()}, &answer);
        return fromObject<bool>(answer.get());
    }
    // With no delegate to ask, the number at the start of the text is taken without regard to
    // units: "2.5 pt" gives 2.5.
    if (!value) return false;
    *value = static_cast<float>(std::strtod(text.c_str(), nullptr));
    return true;
}

std::string QVStyleEditor::stringFromMeasurement(float value) const {
    static const SEL sel("styleEditor:stringFromMeasurement:");
    if (Object* delegate = this->delegate(); delegate && delegate->respondsToSelector(sel)) {
        Ref<Object> text =
            delegate->performSelector(sel, const_cast<QVStyleEditor*>(this), Number::withFloat(value).get());
        // A delegate that responds has the last word: if its answer is not a string the result is
        // empty, and the format below is not used.
        return text && text->textIfString() ? *text->textIfString() : std::string();
    }
    // Two decimals without a unit: 1.5 becomes "1.50".
    return format("%.2f", value);
}

void QVStyleEditor::awakeFromNib() {
    // The panes keep the order of the views: the switch messages find a pane by its view's index.
    std::vector<Ref<QVStyleEditorPane>> shown;
    for (const Ref<QVStyleEditorPane>& pane : panes_) {
        // A pane without a view must leave the list, not just be skipped. With panes A, B and C
        // and no view for B, the selector holds A and C at 0 and 1, and index 1 has to find C.
        if (!pane->editorView()) {
            Log("%@ doesn't have an editorView", pane->className());
            continue;
        }
        if (viewSelector_) viewSelector_->addSelectableView(pane->editorView());
        pane->setStyleEditor(this);
        shown.push_back(pane);
    }
    panes_ = std::move(shown);
    // Set only once the list of panes is final, as a switch message looks its pane up there by
    // index. The call below can already cause the first switch.
    if (viewSelector_) viewSelector_->setSwitchDelegate(this);
    setStyle(nullptr);
    if (viewSelector_) viewSelector_->setAutoresizingMask(ViewWidthSizable);
}

void QVStyleEditor::endEditing() {
    // Goes to each pane, not only to the one whose view is selected.
    for (const Ref<QVStyleEditorPane>& pane : panes_) pane->endEditing();
}

// The member pointer tells forwardEnabling both the kind of pane and the setter to call, so the
// stroke setters here name the stroke pane and the two fill setters name the fill pane.
void QVStyleEditor::setStrokeColorEnabled(bool flag) {
    forwardEnabling(&QVStyleEditorStrokePane::setStrokeColorEnabled, flag);
}
void QVStyleEditor::setStrokeDashEnabled(bool flag) {
    forwardEnabling(&QVStyleEditorStrokePane::setStrokeDashEnabled, flag);
}
void QVStyleEditor::setStrokeCapEnabled(bool flag) {
    forwardEnabling(&QVStyleEditorStrokePane::setStrokeCapEnabled, flag);
}
void QVStyleEditor::setStrokeJoinEnabled(bool flag) {
    forwardEnabling(&QVStyleEditorStrokePane::setStrokeJoinEnabled, flag);
}
void QVStyleEditor::setStrokeClipEnabled(bool flag) {
    forwardEnabling(&QVStyleEditorStrokePane::setStrokeClipEnabled, flag);
}
void QVStyleEditor::setStrokeWidthEnabled(bool flag) {
    forwardEnabling(&QVStyleEditorStrokePane::setStrokeWidthEnabled, flag);
}
void QVStyleEditor::setFillColorEnabled(bool flag) {
    forwardEnabling(&QVStyleEditorFillPane::setFillColorEnabled, flag);
}
void QVStyleEditor::setFillTypeEnabled(bool flag) {
    forwardEnabling(&QVStyleEditorFillPane::setFillTypeEnabled, flag);
}

void QVStyleEditor::deprecated(const char* selector, const char* replacement,
                               void (QVStyleEditor::*setter)(bool), bool flag) {
    // Reports the old selector together with its replacement, then runs the replacement with the
    // same flag, so old callers still get the effect. For setLineCapEnabled: the advice reads "use
    // setStrokeCapEnabled: instead".
    KLTDeprecatedMethod(this, SEL(selector), format("use %@ instead", replacement));
    (this->*setter)(flag);
}

// The line setters hold no state of their own: each ends in the stroke setter it names, so both
// names drive the same control.
void QVStyleEditor::setLineColorEnabled(bool flag) {
    deprecated("setLineColorEnabled:", "setStrokeColorEnabled:", &QVStyleEditor::setStrokeColorEnabled, flag);
}
void QVStyleEditor::setLineDashEnabled(bool flag) {
    deprecated("setLineDashEnabled:", "setStrokeDashEnabled:", &QVStyleEditor::setStrokeDashEnabled, flag);
}
void QVStyleEditor::setLineCapEnabled(bool flag) {
    deprecated("setLineCapEnabled:", "setStrokeCapEnabled:", &QVStyleEditor::setStrokeCapEnabled, flag);
}
void QVStyleEditor::setLineJoinEnabled(bool flag) {
    deprecated("setLineJoinEnabled:", "setStrokeJoinEnabled:", &QVStyleEditor::setStrokeJoinEnabled, flag);
}
void QVStyleEditor::setLineClipEnabled(bool flag) {
    deprecated("setLineClipEnabled:", "setStrokeClipEnabled:", &QVStyleEditor::setStrokeClipEnabled, flag);
}
void QVStyleEditor::setLineWidthEnabled(bool flag) {
    deprecated("setLineWidthEnabled:", "setStrokeWidthEnabled:", &QVStyleEditor::setStrokeWidthEnabled, flag);
}
