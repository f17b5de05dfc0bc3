#pragma once
// The base of an inspector's sub-editor: a nib with one top-level view that a
// hosting inspector (QVInspectorWithEditors) shows in its editor box, a
// delegate (the host, while attached) and hooks that mirror the inspector's.
#include "foundation/runtime/Object.h"
#include "appkit/Window.h"
#include "foundation/runtime/Weak.h"

#include <string>

namespace ns {
class Notification;
class Window;
template <class T>
class ClassBuilder;
} // namespace ns

class NS_EXPORT QVInspectorSubEditor : public ns::Object {
    NS_OBJECT(QVInspectorSubEditor, ns::Object)
    static void describeClass(ns::ClassBuilder<QVInspectorSubEditor>& b);

    // Loads the nib on first use through the alerting loader.
    ns::Window* window();
    void setWindow(ns::Window* window);
    virtual std::string editorName() const;
    virtual std::string nibName() const;
    ns::Object* delegate() const { return delegate_.get(); }
    void setDelegate(ns::Object* delegate) { delegate_ = delegate; }

    virtual void revert() {}
    virtual void ok() {}
    virtual void inspectorWillDetach() {}
    virtual void inspectorDidAttach() {}
    virtual void willDetach() {}
    virtual void didDetach() {}
    virtual void willAttach() {}
    virtual void didAttach() {}
    // Hands the end of an edit to the host inspector, whose end-of-editing handling applies.
    void controlTextDidEndEditing(ns::Notification* notification);
    virtual void awakeFromNib();

protected:
    QVInspectorSubEditor() = default;

private:
    ns::Ref<ns::Window> window_;
    ns::Weak<ns::Object> delegate_;
    bool nibLoadTried_ = false;
};
