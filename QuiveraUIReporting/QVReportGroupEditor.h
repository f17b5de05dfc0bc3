#pragma once
// The base of the report-group editors: each edits one list (sort orderings,
// break items, group items, total items) of the report group its host
// inspector has selected, in a view loaded from its own nib, which the host
// places (a tab, a pane of a split view).
//
// The host is an inspector: it takes `ok:` after every change and
// `controlTextDidEndEditing:` for fields an editor delegates, and, when it is
// a QVReportGroupEditorHost, answers the group to edit. The editor calls
// nothing else on it, holds it weakly and, once it has gone, edits nothing.
//
// Editors are found by subclass enumeration (`reportGroupEditorClasses`) and
// made by class, by name: the class operation `reportGroupEditorWithInspector:`
// makes an instance and sends it `initWithInspector:`.
#include "appkit/View.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/runtime/Weak.h"

#include <string>
#include <vector>

namespace ns {
class Notification;
template <class T>
class ClassBuilder;
} // namespace ns
class QVInspector;
class ZNRBaseReportGroup;

class NS_EXPORT QVReportGroupEditor : public ns::Object {
    NS_OBJECT(QVReportGroupEditor, ns::Object)
    struct NS_EXPORT Meta : ns::Object::Meta {
        // Lower orders come first among a host's editors; the base's is 999.
        virtual double displayOrder() const { return 999.0; }
        // The class operations by name: "compareDisplayOrder:" and "reportGroupEditorWithInspector:".
        int compareDisplayOrder(ns::Class* other) const;
        ns::Ref<QVReportGroupEditor> reportGroupEditorWithInspector(QVInspector* inspector);
    };
    static void describeClass(ns::ClassBuilder<QVReportGroupEditor>& b);

    // Every loaded subclass that makes instances (a base that only shares code
    // makes none), in the order of the subclass enumeration.
    static std::vector<ns::Class*> reportGroupEditorClasses();
    static double displayOrderOfClass(ns::Class* cls);
    // -1 when `other`'s order is greater, 1 when `cls`'s is, else 0.
    static int compareDisplayOrder(ns::Class* cls, ns::Class* other);
    // The classes sorted by display order; equal orders keep their order.
    static std::vector<ns::Class*> sortedByDisplayOrder(std::vector<ns::Class*> classes);
    // A new editor of `cls` for `inspector`; nil for a class that is no editor.
    static ns::Ref<QVReportGroupEditor> reportGroupEditorWithInspector(ns::Class* cls, QVInspector* inspector);

    // Keeps the host without retaining it; concrete editors load their nib here.
    virtual void initWithInspector(QVInspector* inspector);
    virtual std::string reportGroupEditorName() const;
    // Reports itself deprecated at the base: concrete editors answer a localised name.
    virtual std::string reportGroupEditorDisplayName() const;
    // Reloads the list from the selected group (nothing at the base).
    virtual void revert() {}
    // Tells the host of a change (`ok:` with nil).
    void ok();
    // The host's selected group; nil without a host or from one that is no
    // QVReportGroupEditorHost.
    ZNRBaseReportGroup* selectedReportGroup() const;
    QVInspector* inspector() const { return inspector_.get(); }
    NS_OUTLET(ns::View, view, setView)
    void controlTextDidEndEditing(ns::Notification* notification);
    // After a change: `ok`, then the undo action of the change named on the
    // group's own undo manager, from the framework's table "Inspectors".
    void reportChange(ZNRBaseReportGroup* group, const std::string& actionName);

protected:
    QVReportGroupEditor() = default;
    // Loads `nibName` with this editor as owner; an alert tells of a missing nib.
    bool loadNib(const std::string& nibName);
    // A text of the framework's table "Inspectors".
    static std::string inspectorsString(const std::string& key);

private:
    ns::Weak<QVInspector> inspector_;
    ns::Ref<ns::View> view_;
};
