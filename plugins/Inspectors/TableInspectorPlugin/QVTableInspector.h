#pragma once
// The pane of a table graphic: its header and row heights and spacings,
// rounded row fills, adding and removing columns, what it draws at a report
// group's break and at the end of the data, and its named styles (header,
// rows, ...) through a style editor. The styles offered come from the
// bundle's "TableInspectorStylePopUpEntries": each entry names the table's
// getter, from which its setter and the table class's default are named.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditingInspector.h"
#include "appkit/Box.h"
#include "appkit/Button.h"
#include "appkit/TabView.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"

#include <string>

namespace ns {
class Array;
class Dictionary;
class MenuItem;
class Notification;
} // namespace ns
class QVStyleChooserPopUpButton;
class ZNRGraphicStyle;
class ZNRTable;

class QVTableInspector : public QVStyleEditingInspector {
    NS_OBJECT(QVTableInspector, QVStyleEditingInspector)
    static void describeClass(ns::ClassBuilder<QVTableInspector>& b);

    QV_INSPECTOR_PANE
    void willDetach() override;

    // The last graphic of the selection.
    ZNRTable* table() const;

    void setHeaderHeight(ns::Object* sender);
    void setRowHeight(ns::Object* sender);
    void setRowSpacing(ns::Object* sender);
    void setAlternativeRowSpacing(ns::Object* sender);
    void setColumnSpacing(ns::Object* sender);
    void setRoundedRowFill(ns::Object* sender);
    void addColumn(ns::Object* sender);
    void removeColumn(ns::Object* sender);
    void setDrawAlternativeOnBreakAction(ns::Object* sender);
    void setDrawAlternativeOnEndOfDataAction(ns::Object* sender);
    void setMoveToBottomOnEndOfDataAction(ns::Object* sender);
    void selectStyle(ns::Object* sender);
    void addStyle(ns::Object* sender);
    void removeStyle(ns::Object* sender);

    // The style entries, read once from the bundle; empty when it has none.
    ns::Array* stylePopUpEntries();
    void rebuildStylePopUp();
    void styleChooserWillPopUp(ns::Notification* notification);
    ns::MenuItem* addStyleChooserItemWithTitleTagStyle(const std::string& title, long tag, ZNRGraphicStyle* style);
    void revertStyleEditor();
    long selectedStyleTag() const;
    // Nil when there are no entries.
    ns::Dictionary* selectedStyleEntry();
    std::string selectedStyleSelector();
    std::string selectedStyleDescription();
    std::string selectedStyleUndoName();
    // `format` ("set%@%@:") with the getter's first letter upper-cased and the rest.
    std::string selectedStyleSelectorWithFormat(const std::string& format);
    std::string selectedStyleSetSelector();
    std::string selectedStyleDefaultSelector();
    ns::Ref<ZNRGraphicStyle> selectedStyle();
    void updateSelectedStyleWithStyle(ZNRGraphicStyle* style);

    // The style editor's delegate.
    std::string styleEditorDescriptionForNoStyle(QVStyleEditor* editor);
    ns::Object* styleEditorDescriptionForMultipleStyles(QVStyleEditor*) { return nullptr; }
    void styleEditorDidEditStyle(QVStyleEditor* editor);

    // Outlets.
    NS_OUTLET(ns::TabView, tabView, setTabView)
    NS_OUTLET(ns::Button, removeColumnButton, setRemoveColumnButton)
    NS_OUTLET(ns::Button, addColumnButton, setAddColumnButton)
    NS_OUTLET(ns::TextField, headerHeightField, setHeaderHeightField)
    NS_OUTLET(ns::TextField, rowHeightField, setRowHeightField)
    NS_OUTLET(ns::TextField, rowSpacingField, setRowSpacingField)
    NS_OUTLET(ns::TextField, alternativeRowSpacingField, setAlternativeRowSpacingField)
    NS_OUTLET(ns::TextField, columnSpacingField, setColumnSpacingField)
    QVStyleChooserPopUpButton* styleChooserPopUp() const { return styleChooserPopUp_.get(); }
    void setStyleChooserPopUp(QVStyleChooserPopUpButton* button);
    NS_OUTLET(ns::Button, styleActionButton, setStyleActionButton)
    NS_OUTLET(ns::Button, roundedRowFillSwitch, setRoundedRowFillSwitch)
    NS_OUTLET(ns::Button, breakAlternativeSwitch, setBreakAlternativeSwitch)
    NS_OUTLET(ns::Button, endOfDataAlternativeSwitch, setEndOfDataAlternativeSwitch)
    NS_OUTLET(ns::Button, endOfDataBottomSwitch, setEndOfDataBottomSwitch)

protected:
    QVTableInspector();
    ~QVTableInspector() override;

private:
    enum class Measure { header, row, rowSpacing, alternativeRowSpacing, columnSpacing };
    void setMeasure(ns::Object* sender, Measure measure);
    void nameAction(ZNRTable* table, std::string_view format);
    void nameStyleAction(ZNRTable* table, std::string_view format);
    void setSelectedStyleOnTable(ZNRTable* table, ZNRGraphicStyle* style);
    void revertActionSwitches(ZNRTable* table);
    std::string entryText(const char* key);

    ns::Ref<ns::TabView> tabView_;
    ns::Ref<ns::Button> removeColumnButton_, addColumnButton_;
    ns::Ref<ns::TextField> headerHeightField_, rowHeightField_, rowSpacingField_, alternativeRowSpacingField_,
        columnSpacingField_;
    ns::Ref<QVStyleChooserPopUpButton> styleChooserPopUp_;
    ns::Ref<ns::Button> styleActionButton_;
    ns::Ref<ns::Button> roundedRowFillSwitch_;
    ns::Ref<ns::Array> stylePopUpEntries_;
    bool entriesLoaded_ = false;
    // The chosen entry, kept across reverts and tables.
    long chosenStyleTag_ = 0;
    ns::Ref<ns::Button> breakAlternativeSwitch_, endOfDataAlternativeSwitch_, endOfDataBottomSwitch_;
};
