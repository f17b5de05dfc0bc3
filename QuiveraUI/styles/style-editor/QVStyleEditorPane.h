#pragma once
// One kind of style's page in the style editor: a view from the nib named
// after the pane's class, which shows a style and turns each control action
// into a new engine style handed to the editor's setCurrentStyle:. The
// editor makes one instance of every loaded subclass, so a pane for a new
// kind of style is added by deriving a class (and registering its nib).
#include "appkit/View.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/runtime/Weak.h"

#include <string>

namespace ns {
template <class T>
class ClassBuilder;
} // namespace ns
class QVStyleEditor;
class ZNRGraphicStyle;

class NS_EXPORT QVStyleEditorPane : public ns::Object {
    NS_OBJECT(QVStyleEditorPane, ns::Object)
    struct Meta : ns::Object::Meta {
        // The engine style class the pane edits; nil for panes that stand for no kind of style.
        virtual ns::Class* styleClass() const { return nullptr; }
    };
    static void describeClass(ns::ClassBuilder<QVStyleEditorPane>& b);

    // A new pane of `cls` (a subclass) with its nib loaded; nil for another class.
    static ns::Ref<QVStyleEditorPane> paneOfClass(ns::Class* cls);
    // Loads the pane's nib, once: what makes a pane allocated by name whole.
    QVStyleEditorPane* init();

    virtual std::string nibName() const { return isa()->name(); }
    // Subclasses connect their controls here, calling the base first.
    virtual void awakeFromNib() {}

    virtual bool isMultipleStylePane() const { return false; }
    virtual bool isPaneForStyle(ZNRGraphicStyle* style) const;

    QVStyleEditor* styleEditor() const { return styleEditor_.get(); }
    void setStyleEditor(QVStyleEditor* editor) { styleEditor_ = editor; }
    NS_OUTLET(ns::View, editorView, setEditorView)

    virtual void editorViewDidAttach() {}
    virtual void editorViewWillDetach() {}
    // The owning editor's current style.
    ZNRGraphicStyle* style() const;
    virtual void revertStyle(ZNRGraphicStyle* style);
    virtual void endEditing() {}

protected:
    QVStyleEditorPane() = default;
    ~QVStyleEditorPane() override;

private:
    ns::Weak<QVStyleEditor> styleEditor_;
    ns::Ref<ns::View> editorView_;
    bool initialized_ = false;
};
