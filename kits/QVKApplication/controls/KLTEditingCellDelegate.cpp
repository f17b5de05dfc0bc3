/*
 * Lends the window's shared field editor to a cell and takes the text back when editing ends.
 * editInView places the editor and becomes its delegate; textDidEndEditing then removes it, stores
 * the text and sends the action. `editor_` is set only between the two, and marks an edit as open.
 */
#include "QVKApplication/controls/KLTEditingCellDelegate.h"

#include "appkit/Cell.h"
#include "appkit/Control.h"
#include "appkit/Text.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

NS_DEFINE_CLASS(KLTEditingCellDelegate)

void KLTEditingCellDelegate::describeClass(ns::ClassBuilder<KLTEditingCellDelegate>& b) {
    NS_METHODS(b, cell, isEditing, textShouldEndEditing, textDidEndEditing);
}

bool KLTEditingCellDelegate::editInView(ns::View* view, ns::Rect rect) {
    ns::Window* window = view ? view->window() : nullptr;
    if (!window || !cell_) return false;
    auto* editor = ns::dynamicCast<ns::Text>(window->fieldEditor(true, cell_.get()));
    // Making the window first responder closes an edit already running in the shared editor, so
    // its text is delivered before being overwritten below. If that edit refuses to end, nothing
    // has been changed yet.
    if (!editor || !window->makeFirstResponder(window)) return false;
    editor->setFieldEditor(true);
    editor->setString(cell_->stringValue());
    editor->setFrame(rect);
    editor->setDelegate(this);
    view->addSubview(editor);
    editor_ = editor;
    if (!window->makeFirstResponder(editor)) {
        editor->removeFromSuperview();
        editor_ = nullptr;
        return false;
    }
    editor->setSelectedRange({0, static_cast<unsigned>(ns::String::with(editor->string())->length())});
    return true;
}

void KLTEditingCellDelegate::textDidEndEditing(ns::Notification* notification) {
    ns::Ref<KLTEditingCellDelegate> keep(this);
    ns::Ref<ns::Text> editor(editor_.get());
    if (!editor) return;
    // Cleared before the editor is taken down, so a second end notice set off by the removal
    // returns at the check above.
    editor_ = nullptr;
    int movement = 0;
    if (ns::Dictionary* info = notification ? notification->userInfo() : nullptr)
        movement = ns::fromObject<int>(info->objectForKey(ns::NSTextMovementUserInfoKey));
    bool cancelled = movement == ns::CancelTextMovement;
    std::string text = editor->string();
    editor->setDelegate(nullptr);
    // Window and superview are read before the removal, which would lose them.
    ns::Window* window = editor->window();
    ns::View* view = editor->superview();
    editor->removeFromSuperview();
    if (window && window->firstResponder() == editor.get()) window->makeFirstResponder(window);
    if (cancelled || !cell_) return;
    cell_->setStringValue(text);
    // The cell already holds the new text when its action goes out; without a control or an
    // action, the view is just redrawn.
    if (auto* control = ns::dynamicCast<ns::Control>(view); control && !cell_->action().isNull())
        control->sendActionTo(cell_->action(), cell_->target());
    else if (view)
        view->setNeedsDisplay(true);
}
