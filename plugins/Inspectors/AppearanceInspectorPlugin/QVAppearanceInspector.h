#pragma once
// The pane of one selected graphic's appearance: its ordered styles (strokes,
// fills, blends), its shadow and the shadow's colour. The styles table shows
// the list last-first (the style drawn on top is the top row); four wells
// offer new default styles to drag or double-click in; the action pull-down
// adds, inserts (with Option), duplicates and removes; the style editor below
// edits the selected style. Every change goes through the engine, which
// records the undo step; the pane names it from its bundle's strings.
//
// Rows map to list indices as index = count - 1 - row; an insertion row r
// (between rows, 0 above the top) inserts at count - r; -2 is "none" both ways.
#include "QVInspectorAppearanceSwatch.h"
#include "QVKApplication/scrolling/KLTAccessoryScrollView.h"
#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QVStyleDragMatrix.h"
#include "QuiveraUI/inspection/inspectors/QVDraggedOutElement.h"
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/inspection/inspectors/QVTableDropDestination.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditingInspector.h"
#include "appkit/Box.h"
#include "appkit/Button.h"
#include "appkit/ColorWell.h"
#include "appkit/Command.h"
#include "appkit/PopUpButton.h"
#include "foundation/runtime/Outlet.h"

#include <string>

namespace ns {
class Array;
class Color;
class DraggingInfo;
class MenuItem;
class Notification;
class ScrollView;
class TableColumn;
class TableView;
} // namespace ns
class ZNRGraphicStyle;

class QVAppearanceInspector : public QVStyleEditingInspector {
    NS_OBJECT(QVAppearanceInspector, QVStyleEditingInspector)
    static void describeClass(ns::ClassBuilder<QVAppearanceInspector>& b);

    static constexpr int noStyleIndex = -2;

    QV_INSPECTOR_PANE
    void ok(ns::Object* sender) override;
    void willDetach() override;

    // The last object of the selection.
    ZNRGraphic* graphic() const;
    int styleIndexForRow(int row) const;
    int styleInsertionIndexForRow(int row) const;
    int rowForStyleIndex(int index) const;
    int numberOfStyles() const;
    ZNRGraphicStyle* styleAtIndex(int index) const;
    int selectedStyleIndex() const { return selectedStyleIndex_; }
    void moveStyleAtRowIndexToRowIndex(unsigned fromRow, unsigned toRow);
    void updateSwatch();

    void configureStyleMatrixUsingStyle(QVStyleDragMatrix* matrix, ZNRGraphicStyle* style);
    void awakeActionPullDown();
    ns::MenuItem* addPullDownItemWithTitleAction(const std::string& title, ns::SEL action);

    // Actions.
    void setHasShadow(ns::Object* sender);
    void setShadowColor(ns::Object* sender);
    void addNewStyleAction(ns::Object* sender);
    void insertNewStyleAction(ns::Object* sender);
    void duplicateStyle(ns::Object* sender);
    void removeStyle(ns::Object* sender);
    void removeAllStyles(ns::Object* sender);
    void addNewStyle(ZNRGraphicStyle* style);
    void insertNewStyle(ZNRGraphicStyle* style);

    // Menu validation, by the item's action.
    bool validateMenuItem(ns::MenuItem* item);
    bool validateMenuItem_addNewStyleAction(ns::MenuItem* item);
    bool validateMenuItem_insertNewStyleAction(ns::MenuItem* item);
    bool validateMenuItem_duplicateStyle(ns::MenuItem* item);
    bool validateMenuItem_removeStyle(ns::MenuItem* item);
    bool validateMenuItem_removeAllStyles(ns::MenuItem* item);
    bool validateMenuItemHasSelectedStyle(ns::MenuItem* item);
    void actionPullDownWillPopUp(ns::Notification* notification);

    // The table's data source and delegate (QVAppearanceInspector+TableData.cpp).
    long numberOfRowsInTableView(ns::TableView* table);
    ns::Ref<ns::Object> tableViewObjectValueForTableColumnRow(ns::TableView* table, ns::TableColumn* column, long row);
    bool tableViewShouldEditTableColumnRow(ns::TableView* table, ns::TableColumn* column, long row);
    void tableViewSetObjectValueForTableColumnRow(ns::TableView* table, ns::Object* value, ns::TableColumn* column,
                                                  long row);
    void tableViewDidMoveRowToRow(ns::TableView* table, long fromRow, long toRow);
    void tableViewSelectionDidChange(ns::Notification* notification);
    bool tableViewShouldRemoveRow(ns::TableView*, long) { return true; }
    void tableViewWillRemoveRow(ns::TableView* table, bool leaving, long row);
    bool tableViewRemoveRow(ns::TableView* table, long row);
    ZNRGraphicStyle* tableViewRepresentedObjectForRow(ns::TableView* table, long row);
    ns::Ref<ns::Array> tableViewPasteboardTypesForRow(ns::TableView* table, long row);
    // The style held while its row is outside the table, or nil.
    ZNRGraphicStyle* removingStyle() const;

    // The table as a drop destination (QVAppearanceInspector+TableDrag.cpp).
    QV_TABLE_DROP_DESTINATION

    // The style editor's delegate.
    ns::Ref<ns::Object> styleEditorDescriptionForNoStyle(QVStyleEditor* editor);
    ns::Object* styleEditorDescriptionForMultipleStyles(QVStyleEditor*) { return nullptr; }
    void styleEditorDidEditStyle(QVStyleEditor* editor);
    // The swatch's delegate: an appearance was dropped on it.
    void cellDidConcludeDragOperationControlView(ns::Object* cell, ns::Object* controlView);

    // Outlets.
    NS_OUTLET(ns::Button, shadowSwitch, setShadowSwitch)
    NS_OUTLET(ns::ColorWell, shadowColorWell, setShadowColorWell)
    NS_OUTLET(QVInspectorAppearanceSwatch, appearanceSwatch, setAppearanceSwatch)
    NS_OUTLET(QVStyleDragMatrix, strokeStyleMatrix, setStrokeStyleMatrix)
    NS_OUTLET(QVStyleDragMatrix, fillStyleMatrix, setFillStyleMatrix)
    NS_OUTLET(QVStyleDragMatrix, linearFillStyleMatrix, setLinearFillStyleMatrix)
    NS_OUTLET(QVStyleDragMatrix, radialFillStyleMatrix, setRadialFillStyleMatrix)
    NS_OUTLET(KLTAccessoryScrollView, scrollView, setScrollView)
    NS_OUTLET(ns::PopUpButton, actionPullDown, setActionPullDown)
    NS_OUTLET(KLTDragInsertionTableView, stylesTableView, setStylesTableView)

protected:
    QVAppearanceInspector();
    ~QVAppearanceInspector() override;

private:
    // Names the undo step of the change just made (a "%@" takes the type).
    void nameUndo(const char* key, const std::string& type = {});
    ns::Object* representedStyleOfSender(ns::Object* sender) const;
    void selectStyleIndex(int index);
    bool layerIsUnlocked() const;
    bool hasStylesAndSelection() const;

    ns::Ref<ns::Button> shadowSwitch_;
    ns::Ref<ns::ColorWell> shadowColorWell_;
    ns::Ref<QVInspectorAppearanceSwatch> appearanceSwatch_;
    ns::Ref<QVStyleDragMatrix> strokeStyleMatrix_, fillStyleMatrix_, linearFillStyleMatrix_, radialFillStyleMatrix_;
    ns::Ref<KLTAccessoryScrollView> scrollView_;
    ns::Ref<ns::PopUpButton> actionPullDown_;
    ns::Ref<KLTDragInsertionTableView> stylesTableView_;
    ns::Ref<ns::Array> pasteboardReceiveTypes_;
    int selectedStyleIndex_ = noStyleIndex;
    // The style whose row is being dragged out, with the placeholder in its place.
    QVDraggedOutElement removingStyle_;
    // The graphic the held style belongs to.
    ns::Ref<ZNRGraphic> removingStyleGraphic_;
};

// The commands of its action pull-down, bound with their validators in QVAppearanceInspector::describeClass.
inline constexpr ns::Command kAddNewStyleAction{nullptr, "addNewStyleAction:"};
inline constexpr ns::Command kInsertNewStyleAction{nullptr, "insertNewStyleAction:"};
inline constexpr ns::Command kDuplicateStyle{nullptr, "duplicateStyle:"};
inline constexpr ns::Command kRemoveStyle{nullptr, "removeStyle:"};
inline constexpr ns::Command kRemoveAllStyles{nullptr, "removeAllStyles:"};
