#pragma once
// The grid pane: whether the current page's grid is enabled and shown, its
// colour, and its regions in a table whose cells edit each region's origin,
// size, cell size and counts in place. Selecting rows selects the regions'
// graphics on the grid layer, and the page's selection there selects rows.
// Every edit goes through the engine, which records the undo step; the pane
// names it.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"

#include "appkit/Button.h"
#include "appkit/ColorWell.h"
#include "appkit/ScrollView.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/values/Array.h"

namespace ns {
class Image;
class IndexSet;
class TableColumn;
class TableView;
} // namespace ns
class ZNRDocument;
class QVPanelTableView;
class ZNRGridManager;
class ZNRGridRegion;

class QVGridInspector : public QVInspector {
    NS_OBJECT(QVGridInspector, QVInspector)
    static void describeClass(ns::ClassBuilder<QVGridInspector>& b);

    std::string inspectorDisplayName() override;
    bool isValidInspectorForDocumentPageSelection(ZNRDocument*, ZNRPage*, const QVInspectorSelection&) override {
        return true;
    }
    // The name of the page's selected layer.
    std::string informationForInspectorWindow() override;
    void awakeFromNib() override;
    void revert(ns::Object* sender) override;
    void willDetach() override;

    // The current page's grid manager's regions (empty without one).
    ns::Ref<ns::Array> gridRegions() const;

    void tableViewSingleClickAction(ns::Object* sender);
    void tableViewDoubleClickAction(ns::Object* sender);
    void selectGridRegion(ns::Object* sender);
    void setGridEnabled(ns::Object* sender);
    void setGridVisible(ns::Object* sender);
    void setGridColour(ns::Object* sender);
    void makeGridRegionDefault(ns::Object* sender);

    // The table's data source.
    int numberOfRowsInTableView(ns::TableView* table) const;
    ns::Ref<ns::Object> tableViewObjectValue(ns::TableView* table, ns::TableColumn* column, int row) const;
    void tableViewSetObjectValue(ns::TableView* table, ns::Object* value, ns::TableColumn* column, int row);

    // A region's value by column identifier; raise NSInvalidArgumentException
    // for an identifier that names none of them.
    float dimensionWithIdentifier(const std::string& identifier, ZNRGridRegion* region) const;
    int countWithIdentifier(const std::string& identifier, ZNRGridRegion* region) const;

    NS_OUTLET(ns::ScrollView, scrollView, setScrollView)
    QVPanelTableView* tableView() const { return tableView_.get(); }
    void setTableView(QVPanelTableView* table);
    NS_OUTLET(ns::ColorWell, colourWell, setColourWell)
    NS_OUTLET(ns::Button, enableSwitch, setEnableSwitch)
    NS_OUTLET(ns::Button, displaySwitch, setDisplaySwitch)
    NS_OUTLET(ns::Button, makeDefaultButton, setMakeDefaultButton)

protected:
    QVGridInspector();

private:
    void setGridSwitch(ns::Object* sender, void (ZNRDocument::*set)(bool), const char* onName, const char* offName);
    ZNRGridManager* gridManager() const;
    // The rows' region graphics become the page's selection.
    void selectGraphicsOfRows(ns::IndexSet* rows);
    void editClickedCell();

    ns::Ref<ns::ScrollView> scrollView_;
    ns::Ref<QVPanelTableView> tableView_;
    ns::Ref<ns::ColorWell> colourWell_;
    ns::Ref<ns::Button> enableSwitch_, displaySwitch_, makeDefaultButton_;
    ns::Ref<ns::Image> regionImage_;
    // Only compared, never followed: the manager the rows were last loaded for.
    const ZNRGridManager* previousGridManager_ = nullptr;
};
