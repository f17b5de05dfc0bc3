#pragma once
// The pane that turns the one selected graphic into another member of its
// family: the loaded user classes with a picture that share its abstract
// graphic superclass, listed with their pictures and names. A click on a
// row, or Return on the row the arrow keys reached, morphs the graphic.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"

#include "appkit/ScrollView.h"
#include "appkit/TableView.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/values/Array.h"

#include <map>
#include <string>
#include <vector>

namespace ns {
class Event;
class Image;
class TableColumn;
} // namespace ns
class ZNRGraphic;

class QVMorphInspector : public QVInspector {
    NS_OBJECT(QVMorphInspector, QVInspector)
    static void describeClass(ns::ClassBuilder<QVMorphInspector>& b);

    QV_INSPECTOR_PANE
    // The last graphic of the current selection.
    ns::Object* object() const override;

    void setSubclasses(ns::Array* subclasses);
    ns::Class* subclassAtIndex(int index) const;
    int numberOfSubclasses() const;
    // The row of `cls`, compared by identity; -1 when it is not listed.
    int indexOfSubclass(ns::Class* cls) const;
    // The table's action: morphs the graphic into the selected row's class.
    void morphGraphic(ns::Object* sender);

    int numberOfRowsInTableView(ns::TableView* tableView);
    ns::Ref<ns::Object> objectValueForTableColumn(ns::TableView* tableView, ns::TableColumn* column, int row);
    void tableViewColumnDidMove(ns::Object*) {}
    // Return and Enter morph into the row the arrow keys selected.
    bool tableViewKeyDown(ns::TableView* tableView, ns::Event* event);

    NS_OUTLET(ns::ScrollView, scrollView, setScrollView)
    NS_OUTLET(ns::TableView, tableView, setTableView)

protected:
    QVMorphInspector();

private:
    ZNRGraphic* graphic() const;

    ns::Ref<ns::ScrollView> scrollView_;
    ns::Ref<ns::TableView> tableView_;
    // Nil until the nib is loaded: no list before then.
    ns::Ref<ns::MutableArray> subclasses_;
    // The family and its loaded classes the list was last built from.
    ns::Class* listedFamily_ = nullptr;
    std::vector<ns::Class*> listedFrom_;
    // Each class's picture marked flipped, so that the table, whose rows run
    // from the top, shows it upright.
    std::map<ns::Class*, ns::Ref<ns::Image>> rowImages_;
};
