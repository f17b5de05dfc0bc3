#pragma once
// The pane of the current page's layers: their names and whether each
// displays, prints and is locked, which one is the page's selected layer,
// their order, and adding, duplicating, removing, copying and pasting. A
// layer well offers a new layer to drag in at the wanted place. With Option
// held, a name or flag change reaches the same-named layer of every page.
// Every change goes through the engine, which records the undo step; the
// pane names it from its bundle's strings.
//
// The table shows the list last-first (the front layer is the top row):
// index = count - 1 - row; an insertion row r (0 above the top) inserts at
// count - r; -2 is "none" both ways.
#include "QuiveraUI/inspection/inspectors/QVDraggedOutElement.h"
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/inspection/inspectors/QVTableDropDestination.h"
#include "appkit/Command.h"

#include <string>
#include <vector>

namespace ns {
class Array;
class Bundle;
class ButtonCell;
class Cell;
class DraggingInfo;
class MenuItem;
class Notification;
class Number;
class PopUpButton;
class TableColumn;
class TableView;
} // namespace ns
class KLTAccessoryScrollView;
class KLTDragInsertionTableView;
class KLTTableButtonCell;
class QVLayerDragMatrix;
class ZNRLayer;

class QVLayerInspector : public QVInspector {
    NS_OBJECT(QVLayerInspector, QVInspector)
    static void describeClass(ns::ClassBuilder<QVLayerInspector>& b);

    static constexpr int noLayerIndex = -2;

    QV_INSPECTOR_PANE
    void willDetach() override;

    // Rows and indices.
    const std::vector<ns::Ref<ZNRLayer>>& layers() const;
    int numberOfLayers() const;
    ZNRLayer* layerForRow(int row) const;
    int layerIndexForRow(int row) const;
    // The insertion index for the insertion row `row`, moved up (toward the
    // top of the list) to the nearest place the page takes a user layer.
    int layerInsertionIndexForRow(int row) const;
    int rowForLayerIndex(int index) const;
    int rowForLayerInsertionIndex(int index) const;

    // The layer of the table's selected row (nil without one).
    ZNRLayer* inspectedLayer() const;
    // The inspected layer, else the page's selected layer.
    ZNRLayer* currentLayer() const;
    std::string inspectedLayerName() const { return inspectedLayerName_; }
    void setInspectedLayerName(const std::string& name) { inspectedLayerName_ = name; }
    void revertLayer(ZNRLayer* layer);
    void editNameInRowNumber(ns::Number* row);
    bool shouldEditLayerName() const { return shouldEditLayerName_; }

    void selectLayerAtIndex(unsigned index);
    void selectLayer(ns::Object* sender);
    // `layers`: the same-named layers of every page, or nil for the inspected one.
    void setLayerNameToForLayers(const std::string& name, ns::Array* layers);

    // Actions.
    void addLayerAction(ns::Object* sender);
    void duplicateLayer(ns::Object* sender);
    void removeLayer(ZNRLayer* layer);
    void removeCurrentLayer(ns::Object* sender);
    void removeAllLayers(ns::Object* sender);
    void copyLayer(ns::Object* sender);
    void pasteLayer(ns::Object* sender);

    ns::MenuItem* addPullDownItemWithTitleAction(const std::string& title, ns::SEL action);
    void awakeActionPullDown();
    // An image-only toggle cell showing `on`'s image when on and `off`'s when
    // off, both image resources of `bundle`.
    static ns::Ref<KLTTableButtonCell> buttonCellWithImagesNamedAndInBundle(const std::string& on, const std::string& off,
                                                                            ns::Bundle* bundle);

    // Menu validation, by the item's action.
    bool validateMenuItem(ns::MenuItem* item);
    // The tests the actions share.
    bool validateMenuItem__ifUnlocked(ns::MenuItem* item);
    bool validateMenuItem__ifUnlockedAndLayers(ns::MenuItem* item);
    bool validateMenuItem__ifUnlockedAndSelection(ns::MenuItem* item);
    bool validateMenuItem_duplicateLayer(ns::MenuItem* item);
    bool validateMenuItem_removeCurrentLayer(ns::MenuItem* item);
    bool validateMenuItem_copyLayer(ns::MenuItem* item);
    bool validateMenuItem_removeAllLayers(ns::MenuItem* item);
    bool validateMenuItem_pasteLayer(ns::MenuItem* item);

    // The table's data source and delegate (QVLayerInspector+TableView.cpp).
    long numberOfRowsInTableView(ns::TableView* table);
    ns::Ref<ns::Object> tableViewObjectValueForTableColumnRow(ns::TableView* table, ns::TableColumn* column, long row);
    void tableViewWillDisplayCellForTableColumnRow(ns::TableView* table, ns::Cell* cell, ns::TableColumn* column,
                                                   long row);
    bool tableViewShouldEditTableColumnRow(ns::TableView* table, ns::TableColumn* column, long row);
    void tableViewSetObjectValueForTableColumnRow(ns::TableView* table, ns::Object* value, ns::TableColumn* column,
                                                  long row);
    void tableViewSelectionDidChange(ns::Notification* notification);
    // Chooses the row of the layer inspected again, after a click on another row's switch.
    void selectInspectedLayerRow();
    bool tableViewShouldMoveRowToRow(ns::TableView* table, long fromRow, long toRow);
    void tableViewDidMoveRowToRow(ns::TableView* table, long fromRow, long toRow);
    bool tableViewShouldRemoveRow(ns::TableView* table, long row);
    void tableViewWillRemoveRow(ns::TableView* table, bool leaving, long row);
    bool tableViewRemoveRow(ns::TableView* table, long row);
    // The layer held while its row is outside the table, or nil.
    ZNRLayer* removingLayer() const;

    // The table as the drop destination of the layer well (QVLayerInspector+TableDrag.cpp).
    QV_TABLE_DROP_DESTINATION

    // Outlets.
    QVLayerDragMatrix* layerMatrix() const { return layerMatrix_.get(); }
    void setLayerMatrix(QVLayerDragMatrix* matrix);
    KLTDragInsertionTableView* layersTableView() const { return layersTableView_.get(); }
    void setLayersTableView(KLTDragInsertionTableView* table);
    KLTAccessoryScrollView* scrollView() const { return scrollView_.get(); }
    void setScrollView(KLTAccessoryScrollView* view);
    ns::PopUpButton* actionPullDown() const { return actionPullDown_.get(); }
    void setActionPullDown(ns::PopUpButton* button);

protected:
    QVLayerInspector();
    ~QVLayerInspector() override;

private:
    // Names the undo step just recorded ("%@" takes `name`).
    void nameUndo(const char* key, const std::string& name = {});
    bool documentIsUnlocked() const;
    // The document's window for a sheet; nil (a panel) while it has none.
    ns::Window* sheetWindow() const;
    bool pageMayBeEdited() const;
    // The same-named layers of every page when Option alone is held, else nil.
    ns::Ref<ns::Array> sameNamedLayersForOption(ZNRLayer* layer) const;
    // Lets go of a layer held for a row dragged out, putting it back.
    void putBackRemovingLayer();

    ns::Ref<QVLayerDragMatrix> layerMatrix_;
    ns::Ref<ns::Array> pasteboardReceiveTypes_;
    ns::Ref<KLTDragInsertionTableView> layersTableView_;
    ns::Ref<KLTAccessoryScrollView> scrollView_;
    ns::Ref<ns::PopUpButton> actionPullDown_;
    std::string inspectedLayerName_;
    bool shouldEditLayerName_ = false;
    // The layer whose row is being dragged out, with an empty layer in its place.
    QVDraggedOutElement removingLayer_;
    ns::Ref<ZNRPage> removingLayerPage_;
};

// The commands of its action pull-down (with the page editor's kCopyLayer and kPasteLayer), bound with their
// validators in QVLayerInspector::describeClass.
inline constexpr ns::Command kAddLayerAction{"Add Layer", "addLayerAction:"};
inline constexpr ns::Command kDuplicateLayer{nullptr, "duplicateLayer:"};
inline constexpr ns::Command kRemoveCurrentLayer{nullptr, "removeCurrentLayer:"};
inline constexpr ns::Command kRemoveAllLayers{nullptr, "removeAllLayers:"};
