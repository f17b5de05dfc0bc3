/*
 * Finds, orders and creates the report-group editors, and links each one to the inspector that
 * hosts it. A host asks for the editor classes, sorts them by display order and makes an editor
 * from a class; the new editor then keeps a weak link to that host. Everything an editor needs
 * later goes through that link: the selected group is read from it, and changes are sent back with
 * `ok`. Once the link is empty these calls do nothing or answer nil. Subclasses change their data
 * first and then call `reportChange`.
 */
#include "QuiveraUIReporting/QVReportGroupEditor.h"

#include "QuiveraUIReporting/QVReportGroupEditorHost.h"
#include "QuiveraUIReporting/QuiveraUIReportingFramework.h"

#include "QuiveraUI/inspection/inspectors/QVInspector.h"

#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "QVKFoundation/Object+KLTObjectAdditions.h"
#include "QVKFoundation/appkit/Bundle+KLTNibLoading.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "appkit/View.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

NS_DEFINE_CLASS(QVReportGroupEditor)

using namespace ns;

// The two class operations are bound to `Meta` members, so sent to a subclass they work on that
// subclass's own class object.
void QVReportGroupEditor::describeClass(ClassBuilder<QVReportGroupEditor>& b) {
    using T = QVReportGroupEditor;
    NS_METHODS(b, initWithInspector, reportGroupEditorName, reportGroupEditorDisplayName, revert, ok,
               selectedReportGroup, inspector, controlTextDidEndEditing, Meta::displayOrder)
        .property("view", &T::view, &T::setView)
        .classMethod("reportGroupEditorClasses", +[] { return reportGroupEditorClasses(); })
        .classMethod("compareDisplayOrder:", &Meta::compareDisplayOrder)
        .classMethod("reportGroupEditorWithInspector:", &Meta::reportGroupEditorWithInspector);
}

int QVReportGroupEditor::Meta::compareDisplayOrder(Class* other) const {
    // The metaclass object is itself the `Class` being compared; the cast only drops the const
    // that the shared static function does not take.
    return QVReportGroupEditor::compareDisplayOrder(const_cast<Meta*>(this), other);
}

Ref<QVReportGroupEditor> QVReportGroupEditor::Meta::reportGroupEditorWithInspector(QVInspector* inspector) {
    // Passing `this` makes an instance of the class that received the message, not of the base.
    return QVReportGroupEditor::reportGroupEditorWithInspector(this, inspector);
}

std::vector<Class*> QVReportGroupEditor::reportGroupEditorClasses() {
    std::vector<Class*> classes = KLTSubclassesOfClass(classObject());
    // Bases that only share code cannot be instantiated, and a host would get no editor from them.
    std::erase_if(classes, [](Class* cls) { return !cls->canCreateInstances(); });
    return classes;
}

// Nil and classes that are no editors get 999, the same as the base's default, so they sort behind
// the editors that declare a lower order.
double QVReportGroupEditor::displayOrderOfClass(Class* cls) {
    return cls && cls->isSubclassOfClass(classObject()) ? metaclassCast<QVReportGroupEditor>(cls)->displayOrder()
                                                        : 999.0;
}

// An order of 40 against 999 gives -1, the reverse gives 1, and 40 against 40 gives 0.
int QVReportGroupEditor::compareDisplayOrder(Class* cls, Class* other) {
    double mine = displayOrderOfClass(cls), theirs = displayOrderOfClass(other);
    if (theirs > mine) return -1;
    if (mine > theirs) return 1;
    return 0;
}

std::vector<Class*> QVReportGroupEditor::sortedByDisplayOrder(std::vector<Class*> classes) {
    // Testing for `< 0` gives the strict ordering the sort requires: two classes of order 40 are
    // not less than each other either way round, so the stable sort leaves them as they came.
    std::stable_sort(classes.begin(), classes.end(),
                     [](Class* a, Class* b) { return compareDisplayOrder(a, b) < 0; });
    return classes;
}

Ref<QVReportGroupEditor> QVReportGroupEditor::reportGroupEditorWithInspector(Class* cls, QVInspector* inspector) {
    if (!cls || !cls->isSubclassOfClass(classObject())) return nullptr;
    Ref<QVReportGroupEditor> editor = dynamicCast<QVReportGroupEditor>(cls->createInstance().get());
    // The call is virtual, so a concrete editor's own set-up runs here, before the caller sees the
    // editor.
    if (editor) editor->initWithInspector(inspector);
    return editor;
}

// Until this has run `inspector()` is nil, so the editor finds no group and its `ok` reaches
// nobody.
void QVReportGroupEditor::initWithInspector(QVInspector* inspector) {
    inspector_ = inspector;
}

std::string QVReportGroupEditor::reportGroupEditorName() const {
    return className();
}

// The fallback is whatever `reportGroupEditorName` answers, which is the class name unless a
// subclass overrides it.
std::string QVReportGroupEditor::reportGroupEditorDisplayName() const {
    KLTDeprecatedMethod(this, "reportGroupEditorDisplayName",
                        "For localization purposes you can no longer use a beautification of the class name to make "
                        "a reportGroupEditorDisplayName - make a concrete implemention of this method");
    return reportGroupEditorName();
}

void QVReportGroupEditor::ok() {
    if (QVInspector* host = inspector()) host->ok(nullptr);
}

ZNRBaseReportGroup* QVReportGroupEditor::selectedReportGroup() const {
    // The host keeps the group; the answer only borrows it.
    QVReportGroupEditorHost* host = QVReportGroupEditorHost::of(inspector());
    return host ? host->selectedReportGroup() : nullptr;
}

void QVReportGroupEditor::controlTextDidEndEditing(Notification* notification) {
    if (QVInspector* host = inspector()) host->controlTextDidEndEditing(notification);
}

bool QVReportGroupEditor::loadNib(const std::string& nibName) {
    return KLTLoadWithAlertNibNamed(nibName, this);
}

// The key doubles as the default text, so a missing entry and a missing bundle both give the key
// itself.
std::string QVReportGroupEditor::inspectorsString(const std::string& key) {
    Bundle* bundle = metaclassCast<QuiveraUIReportingFramework>(QuiveraUIReportingFramework::classObject())->bundle();
    return bundle ? bundle->localizedStringForKey(key, key, "Inspectors") : key;
}

// Call this after the group has been changed. The name is set after `ok`, so it replaces one set
// while the host handled the change. A nil group, or one without an undo manager, still gets the
// `ok`.
void QVReportGroupEditor::reportChange(ZNRBaseReportGroup* group, const std::string& actionName) {
    ok();
    if (group && group->undoManager()) group->undoManager()->setActionName(inspectorsString(actionName));
}
