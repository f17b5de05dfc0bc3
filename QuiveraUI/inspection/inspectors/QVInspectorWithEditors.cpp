/*
 * Shows one sub-editor at a time by moving the first view of its window into the editor box, and
 * back again on detaching. Changes go through setEditor, which detaches the current editor before
 * attaching the next. Between the two, originalWindow_ remembers where the view belongs. The
 * inspector's own attaching and detaching are reported to the current editor only.
 */
#include "QuiveraUI/inspection/inspectors/QVInspectorWithEditors.h"

#include "appkit/Box.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

NS_DEFINE_CLASS(QVInspectorWithEditors)

using namespace ns;

void QVInspectorWithEditors::describeClass(ClassBuilder<QVInspectorWithEditors>& b) {
    NS_METHODS(b, addEditor, editors, numberOfEditors, editorAtIndex, sortEditorsUsingSelector, selectEditorNamed,
               setEditor, detachEditor, attachEditor, currentEditor)
        .property("editorBox", &QVInspectorWithEditors::editorBox, &QVInspectorWithEditors::setEditorBox);
}

QVInspectorWithEditors::~QVInspectorWithEditors() {
    // Editors held elsewhere can outlive the inspector, so the current one gets its view back and
    // loses its delegate here.
    detachEditor();
}

void QVInspectorWithEditors::awakeFromNib() {
    QVInspector::awakeFromNib();
    if (!editorBox_) return;
    editorBox_->setAutoresizesSubviews(true);
    if (View* content = editorBox_->contentView()) content->setAutoresizesSubviews(true);
}

void QVInspectorWithEditors::didAttach() {
    QVInspector::didAttach();
    if (currentEditor_) currentEditor_->inspectorDidAttach();
}

void QVInspectorWithEditors::willDetach() {
    // The editor hears this before the base class acts, the reverse of didAttach, so its two hooks
    // lie within the base class's pair.
    if (currentEditor_) currentEditor_->inspectorWillDetach();
    QVInspector::willDetach();
}

void QVInspectorWithEditors::addEditor(QVInspectorSubEditor* editor) {
    if (editor) editors_.emplace_back(editor);
}

QVInspectorSubEditor* QVInspectorWithEditors::editorAtIndex(unsigned index) const {
    if (index >= editors_.size())
        raise(NSRangeException, "index %@ beyond bounds [0 .. %@]", index, editors_.size());
    return editors_[index].get();
}

void QVInspectorWithEditors::sortEditorsUsingSelector(SEL comparison) {
    // Editors that compare equal keep the order they were added in. The current editor is held by
    // reference, not by index, so sorting does not change it.
    std::stable_sort(editors_.begin(), editors_.end(),
                     [&](const Ref<QVInspectorSubEditor>& a, const Ref<QVInspectorSubEditor>& b) {
                         return fromObject<int>(a->performSelector(comparison, b.get()).get()) < 0;
                     });
}

void QVInspectorWithEditors::selectEditorNamed(const std::string& name) {
    for (const Ref<QVInspectorSubEditor>& editor : editors_)
        if (editor->editorName() == name) {
            setEditor(editor.get());
            return;
        }
}

void QVInspectorWithEditors::setEditor(QVInspectorSubEditor* editor) {
    // Choosing the current editor again runs no hooks and moves no view.
    if (editor == currentEditor_.get()) return;
    detachEditor();
    if (editor) attachEditor(editor);
}

void QVInspectorWithEditors::detachEditor() {
    if (!currentEditor_) return;
    // This reference keeps the editor alive through its hooks, even if one of them changes
    // currentEditor_.
    Ref<QVInspectorSubEditor> editor = currentEditor_;
    editor->willDetach();
    editor->setDelegate(nullptr);
    View* boxContent = editorBox_ ? editorBox_->contentView() : nullptr;
    if (boxContent && !boxContent->subviews().empty() && originalWindow_ && originalWindow_->contentView()) {
        // The box gives up its hold on the view when it is removed, so this reference keeps the
        // view alive until its window takes it.
        Ref<View> view = boxContent->subviews().front();
        view->removeFromSuperview();
        originalWindow_->contentView()->addSubview(view.get());
    }
    originalWindow_ = nullptr;
    editor->didDetach();
    currentEditor_ = nullptr;
}

void QVInspectorWithEditors::attachEditor(QVInspectorSubEditor* editor) {
    if (!editor) return;
    // A previous editor must be detached before this point, since its window is about to be
    // forgotten.
    currentEditor_ = Ref<QVInspectorSubEditor>(editor);
    editor->willAttach();
    // The first call may load the nib, so outlets can still be unset in willAttach.
    originalWindow_ = Ref<Window>(editor->window());
    View* boxContent = editorBox_ ? editorBox_->contentView() : nullptr;
    View* editorContent = originalWindow_ ? originalWindow_->contentView() : nullptr;
    // Without a box or a view to move, the editor still becomes current and gets its delegate and
    // didAttach.
    if (boxContent && editorContent && !editorContent->subviews().empty()) {
        Ref<View> view = editorContent->subviews().front();
        view->removeFromSuperview();
        boxContent->addSubview(view.get());
        editorBox_->resizeSubviewsWithOldSize(editorBox_->frame().size);
    }
    editor->setDelegate(this);
    editor->didAttach();
}
