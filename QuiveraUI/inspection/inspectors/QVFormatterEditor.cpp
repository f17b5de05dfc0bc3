/*
 * Finds the editor for a formatter by class name and keeps the formatter that editor works on. The
 * factory turns the formatter into a class name, looks that up in a map of editors made so far,
 * and creates an instance on a miss. The same editor object comes back for each formatter that
 * leads to the same name, so a caller has to set the formatter after fetching the editor, or it
 * still has the previous one.
 */
#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/text/String.h"
#include "foundation/values/Formatter.h"

#include <map>
#include <optional>

NS_DEFINE_CLASS(QVFormatterEditor)
NS_DEFINE_CLASS(QVMultipleFormatterEditor)
NS_DEFINE_CLASS(QVNAFormatterEditor)
NS_DEFINE_CLASS(QVNoneFormatterEditor)

using namespace ns;

namespace {

// The editor class name for the case, or nothing when the formatter's class names none.
std::optional<std::string> editorClassNameForFormatter(Formatter* formatter, bool isMultiple) {
    // The order matters: several tokens win over a formatter passed along with them, and the null
    // test must come before isa() is called.
    if (isMultiple) return "QVMultipleFormatterEditor";
    if (!formatter) return "QVNoneFormatterEditor";
    static const SEL named("formatterEditorClassName");
    Class* cls = formatter->isa();
    // The question goes to the formatter's class, not to the object. A class without the operation
    // gets a fallback editor, while one that answers nil gets no editor at all.
    if (!cls->respondsToSelector(named)) return "QVNAFormatterEditor";
    Ref<Object> answer = cls->performSelector(named);
    if (!answer) return std::nullopt;
    return fromObject<std::string>(answer.get());
}

template <class Editor>
void registerTextPaneNib(const char* text) {
    // The text is localized when the nib is built, not here. The closure captures a bare pointer,
    // so the string must live as long as the registration, as the literals passed below do.
    QVRegisterPaneNib(Editor::classObject()->name(), Editor::classObject(), [text](NibBuilder& nib) {
        QVBuildTextPaneNib<QVInspectorSubEditor>(nib, Size{230, 60}, QVLocalizedString(text, "Inspectors"));
    });
}

} // namespace

void QVFormatterEditor::describeClass(ClassBuilder<QVFormatterEditor>& b) {
    NS_METHODS(b, formatter, setFormatter, setFormatterTo)
        .classMethod("formatterEditorForFormatter:isMultiple:", &QVFormatterEditor::formatterEditorForFormatterIsMultiple);
}
void QVMultipleFormatterEditor::describeClass(ClassBuilder<QVMultipleFormatterEditor>&) {}
void QVNAFormatterEditor::describeClass(ClassBuilder<QVNAFormatterEditor>&) {}
void QVNoneFormatterEditor::describeClass(ClassBuilder<QVNoneFormatterEditor>&) {}

QVMultipleFormatterEditor::QVMultipleFormatterEditor() {
    registerTextPaneNib<QVMultipleFormatterEditor>("Multiple Formatters");
}
QVNAFormatterEditor::QVNAFormatterEditor() {
    registerTextPaneNib<QVNAFormatterEditor>("No Formatter Editor");
}
QVNoneFormatterEditor::QVNoneFormatterEditor() {
    registerTextPaneNib<QVNoneFormatterEditor>("No Formatter");
}

QVFormatterEditor* QVFormatterEditor::formatterEditorForFormatterIsMultiple(Formatter* formatter, bool isMultiple) {
    // One editor per class for the process; a process reset starts afresh, as
    // the observations an editor made when its nib loaded are gone with it.
    static std::map<std::string, Ref<QVFormatterEditor>>& sharedEditors = *[] {
        // The map is never freed, so the pointer held by the reset hook stays valid until the
        // process ends.
        auto* made = new std::map<std::string, Ref<QVFormatterEditor>>;
        addProcessReset([made] { made->clear(); });
        return made;
    }();
    std::optional<std::string> name = editorClassNameForFormatter(formatter, isMultiple);
    if (!name) return nullptr;
    if (auto found = sharedEditors.find(*name); found != sharedEditors.end()) return found->second.get();
    Class* cls = Class::named(*name);
    if (!cls) return nullptr;
    // The cast refuses a class that exists but isn't an editor. Failures aren't stored in the map,
    // so the next call tries again.
    auto editor = dynamicCast<QVFormatterEditor>(cls->createInstance());
    if (!editor) return nullptr;
    return sharedEditors.emplace(*name, editor).first->second.get();
}

void QVFormatterEditor::setFormatter(Formatter* formatter) {
    if (formatter != formatter_.get()) formatter_ = Ref<Formatter>(formatter);
    revert();
}

void QVFormatterEditor::setFormatterTo(Formatter* formatter) {
    // Unlike in setFormatter(), a different formatter is copied, which keeps the caller's object
    // apart from the edited one. An editor that changed formatter() in place can pass it back
    // here: it isn't copied, and the delegate is still told.
    if (formatter != formatter_.get()) formatter_ = formatter ? dynamicCast<Formatter>(formatter->copy()) : nullptr;
    static const SEL didEdit("formatterEditorDidEditFormatter:");
    // The delegate is handed the editor, so the new formatter has to be in place by now for it to
    // read.
    if (Object* host = delegate(); host && host->respondsToSelector(didEdit)) host->performSelector(didEdit, this);
    revert();
}
