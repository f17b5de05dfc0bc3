#pragma once
// An inspector that shows one sub-editor at a time in a box of its own view
// (the formatter and resource inspectors). Its display order stays at -1, so
// it is never registered itself; a subclass names its own.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorSubEditor.h"

#include "appkit/Box.h"
#include "foundation/runtime/Outlet.h"

namespace ns {
}

class NS_EXPORT QVInspectorWithEditors : public QVInspector {
    NS_OBJECT(QVInspectorWithEditors, QVInspector)
    static void describeClass(ns::ClassBuilder<QVInspectorWithEditors>& b);

    // The name the subclass gives, else its class name.
    std::string inspectorName() const override {
        return traits().name.empty() ? isa()->name() : traits().name;
    }
    void awakeFromNib() override;
    void didAttach() override;
    void willDetach() override;

    NS_OUTLET(ns::Box, editorBox, setEditorBox)
    void addEditor(QVInspectorSubEditor* editor);
    const std::vector<ns::Ref<QVInspectorSubEditor>>& editors() const { return editors_; }
    unsigned numberOfEditors() const { return static_cast<unsigned>(editors_.size()); }
    QVInspectorSubEditor* editorAtIndex(unsigned index) const;
    // Sorts with a comparison the editors answer (one argument, answering -1, 0 or 1).
    void sortEditorsUsingSelector(ns::SEL comparison);
    // The first editor of that name becomes the current one; nothing when none has it.
    void selectEditorNamed(const std::string& name);
    // Nothing when it is current already; nil leaves no editor attached.
    void setEditor(QVInspectorSubEditor* editor);
    void detachEditor();
    virtual void attachEditor(QVInspectorSubEditor* editor);
    QVInspectorSubEditor* currentEditor() const { return currentEditor_.get(); }

protected:
    QVInspectorWithEditors() = default;
    explicit QVInspectorWithEditors(QVInspectorTraits traits) : QVInspector(std::move(traits)) {}
    ~QVInspectorWithEditors() override;

private:
    ns::Ref<ns::Box> editorBox_;
    ns::Ref<ns::Window> originalWindow_;
    std::vector<ns::Ref<QVInspectorSubEditor>> editors_;
    ns::Ref<QVInspectorSubEditor> currentEditor_;
};
