/*
 * Fills a pop-up with one editor per resource class that names a usable editor class, and keeps
 * the pop-up, the current editor and the action pull-down in step. awakeFromNib makes the editors,
 * adds each to the base class and stores it as its menu item's represented object, so a choice in
 * the menu leads straight back to the editor. synchronizePopUp goes the other way, from the
 * current editor to the selected item, and runs after an attach and before a revert.
 */
#include "QVResourceInspector.h"

#include "QVImageResourceEditor.h"
#include "QVResourceInspectorPlugin.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/resources/ZNRResource.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

#include <algorithm>

using namespace ns;

NS_DEFINE_CLASS(QVResourceInspector)

void QVResourceInspector::describeClass(ClassBuilder<QVResourceInspector>& b) {
    NS_METHODS(b, synchronizePopUp, chooseResourceEditor, actionPullDownWillPopUp)
        .method("_configurePopUpForResourceEditor:", &QVResourceInspector::configurePopUpForResourceEditor)
        .classMethod(
            "resourceEditorsForResourceClasses:",
            +[](Array* classes) {
                // Entries that are not classes are dropped, and a null array gives an empty
                // result.
                std::vector<Class*> list;
                if (classes)
                    for (Object* item : *classes)
                        if (auto* cls = dynamicCast<Class>(item)) list.push_back(cls);
                Ref<MutableArray> editors = make<MutableArray>();
                for (const auto& editor : makeResourceEditors(list)) editors->addObject(editor.get());
                return editors;
            })
        NS_PROPERTIES((mainBox, setMainBox), (popUp, setPopUp), (actionPullDown, setActionPullDown));
}

// Ends the registration made in awakeFromNib, so no later notification is sent to a pane that is
// gone.
QVResourceInspector::~QVResourceInspector() { NotificationCenter::defaultCenter()->removeObserver(this); }

std::string QVResourceInspector::inspectorDisplayName() { return QVResourceInspectorString("Resource Inspector"); }

bool QVResourceInspector::isValidInspectorForDocumentPageSelection(ZNRDocument* document, ZNRPage*,
                                                                   const QVInspectorSelection&) {
    // Only the document decides; the page and the selection play no part.
    return document && !document->acceptableResourceTypes().empty();
}

std::vector<Ref<QVResourceEditor>> QVResourceInspector::makeResourceEditors(const std::vector<Class*>& resourceClasses) {
    static const SEL named("resourceEditorClassName");
    std::vector<Ref<QVResourceEditor>> editors;
    // The walk is from last to first, and the stable sort below keeps that order for equal names:
    // if the second and third classes bring editors of the same name, the third's comes first.
    for (auto cls = resourceClasses.rbegin(); cls != resourceClasses.rend(); ++cls) {
        if (!(*cls)->respondsToSelector(named)) continue;
        Ref<Object> answer = (*cls)->performSelector(named);
        auto* name = dynamicCast<String>(answer.get());
        // An answer that is not a string, or names no known class, ends in a null editorClass and
        // is skipped.
        Class* editorClass = name ? Class::named(name->string()) : nullptr;
        // Checked before createInstance, so a class of another kind is never instantiated here.
        if (!editorClass || !editorClass->isSubclassOfClass(QVResourceEditor::classObject())) continue;
        Ref<Object> instance = editorClass->createInstance();
        if (auto* editor = dynamicCast<QVResourceEditor>(instance.get())) editors.emplace_back(editor);
    }
    std::stable_sort(editors.begin(), editors.end(), [](const Ref<QVResourceEditor>& a, const Ref<QVResourceEditor>& b) {
        return a->compareDisplayName(b.get()) < 0;
    });
    return editors;
}

void QVResourceInspector::awakeFromNib() {
    std::vector<Class*> resourceClasses = ZNRResource::resourceClasses();
    QVInspectorWithEditors::awakeFromNib();
    if (mainBox_) mainBox_->setAutoresizesSubviews(true);
    // Items already there would carry no editor as represented object.
    if (popUp_) popUp_->removeAllItems();
    std::vector<Ref<QVResourceEditor>> made = makeResourceEditors(resourceClasses);
    for (const auto& editor : made) {
        addEditor(editor.get());
        configurePopUpForResourceEditor(editor.get());
    }
    setTargetAction(popUp_.get(), this, NS_ACTION(QVResourceInspector::chooseResourceEditor));
    // The comparison is for the exact class, so a subclass of the image editor does not count.
    // Without a match no editor is set here.
    for (const auto& editor : made)
        if (editor->isa() == QVImageResourceEditor::classObject()) {
            setEditor(editor.get());
            break;
        }
    // Passing the pull-down as the observed object keeps out the notifications of other pop-up
    // buttons, popUp_ included.
    if (actionPullDown_)
        NotificationCenter::defaultCenter()->addObserver(this, SEL("actionPullDownWillPopUp:"),
                                                         NSPopUpButtonWillPopUpNotification, actionPullDown_.get());
}

void QVResourceInspector::configurePopUpForResourceEditor(QVResourceEditor* editor) {
    if (!editor) return;
    if (popUp_) {
        popUp_->addItemWithTitle(editor->displayName());
        // Both synchronizePopUp and chooseResourceEditor rely on this link between item and
        // editor.
        popUp_->lastItem()->setRepresentedObject(editor);
    }
    editor->setInspector(this);
}

void QVResourceInspector::synchronizePopUp() {
    if (!popUp_ || !currentEditor()) return;
    // Found by object, not by title, so the text shown does not matter. A negative index leaves
    // the selection alone.
    long index = popUp_->indexOfItemWithRepresentedObject(currentEditor());
    if (index < 0) return;
    popUp_->selectItemAtIndex(index);
    popUp_->synchronizeTitleAndSelectedItem();
    popUp_->setNeedsDisplay(true);
}

void QVResourceInspector::didAttach() {
    QVInspectorWithEditors::didAttach();
    synchronizePopUp();
}

void QVResourceInspector::willDetach() { QVInspectorWithEditors::willDetach(); }

void QVResourceInspector::attachEditor(QVInspectorSubEditor* editor) {
    // The base class goes first because synchronizePopUp reads currentEditor().
    QVInspectorWithEditors::attachEditor(editor);
    synchronizePopUp();
}

void QVResourceInspector::chooseResourceEditor(Object*) {
    MenuItem* item = popUp_ ? popUp_->selectedItem() : nullptr;
    auto* editor = item ? dynamicCast<QVInspectorSubEditor>(item->representedObject()) : nullptr;
    // With nothing selected, the editor passed on is null.
    setEditor(editor);
    revert(this);
}

void QVResourceInspector::revert(Object*) {
    synchronizePopUp();
    if (QVInspectorSubEditor* editor = currentEditor()) send(editor, QVResourceEditorRevert, &QVInspectorSubEditor::revert);
}

void QVResourceInspector::actionPullDownWillPopUp(Notification*) {
    if (auto* editor = dynamicCast<QVResourceEditor>(currentEditor()); editor && actionPullDown_)
        editor->rebuildActionPullDown(actionPullDown_.get());
}
