#pragma once
// The pane of a table's columns: the selected column when the table has one,
// otherwise every column at once. It sets one column's width, automatic
// sizing and hiding of repeated values, and for one column or all the
// background style and the header's and one kind of data cell's font, text
// colour, alignment and vertical position. The kind of data cell (plain
// rows, breaks, end of data, all) is chosen with a segmented control. While
// a header or data cell is edited in place, font, colour and alignment follow
// and change the field editor's text instead.
#include "QVKApplication/controls/KLTMultipleColorWell.h"
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditingInspector.h"

#include "appkit/Box.h"
#include "appkit/Button.h"
#include "appkit/Color.h"
#include "appkit/Font.h"

#include "appkit/Command.h"
#include "appkit/Matrix.h"
#include "appkit/PopUpButton.h"
#include "appkit/SegmentedControl.h"
#include "appkit/TabView.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"
#include <string>
#include <vector>

namespace ns {
class AttributedString;
class Dictionary;
class MenuItem;
class Notification;
class TextView;
} // namespace ns
class KLTMultipleFontView;
class ZNRGraphicStyle;
class ZNRTable;
class ZNRTableColumn;

class QVTableColumnInspector : public QVStyleEditingInspector {
    NS_OBJECT(QVTableColumnInspector, QVStyleEditingInspector)
    static void describeClass(ns::ClassBuilder<QVTableColumnInspector>& b);

    QV_INSPECTOR_PANE
    std::string titleForInspectorWindow() override;
    void didAttach() override;
    void willDetach() override;

    // The last graphic of the selection.
    ZNRTable* table() const;
    // Segments 0, 1, 2 and 3 stand for the primary, break and end cells and
    // all three; any other raises NSInternalInconsistencyException.
    long segmentForDataCellType(int type) const;
    int dataCellTypeForSegment(long segment) const;
    int inspectedDataCellType() const;

    void setColumnWidth(ns::Object* sender);
    void setAutoSizing(ns::Object* sender);
    void setRepeatSameValue(ns::Object* sender);
    void addBackgroundFillStyle(ns::Object* sender);
    void removeBackgroundFillStyle(ns::Object* sender);
    void setHeaderAlignment(ns::Object* sender);
    void setHeaderTextPosition(ns::Object* sender);
    void setHeaderTextColor(ns::Object* sender);
    void setContentAlignment(ns::Object* sender);
    void setContentPosition(ns::Object* sender);
    void setDataCellTextColor(ns::Object* sender);
    void updateDataCellBox(ns::Object* sender);

    void revertDataCellTypes();
    void revertFonts();
    void revertAlignments();
    void revertPositions();
    void revertColours();
    // The distinct fonts of the headers (or the inspected data cells) of the
    // selected column or of every column, last column first.
    std::vector<ns::Ref<ns::Font>> fontsForTableFromHeader(ZNRTable* table, bool header) const;
    void revertFontViewWithFonts(KLTMultipleFontView* view, const std::vector<ns::Ref<ns::Font>>& fonts);
    void revertFontViewFromAttributedStringRangeTypingAttributes(KLTMultipleFontView* view,
                                                                 const ns::AttributedString* text, ns::Range range,
                                                                 const ns::Dictionary* typingAttributes);
    void revertFontViewFromTextView(KLTMultipleFontView* view, ns::TextView* textView);
    void revertColoursFromAttributedStringRangeTypingAttributes(KLTMultipleColorWell* well,
                                                                const ns::AttributedString* text, ns::Range range,
                                                                const ns::Dictionary* typingAttributes);
    void forallColumnsSetDataCellOfTypeTextPosition(ZNRTable* table, int type, int position);
    void forallColumnsSetDataCellOfTypeTextColor(ZNRTable* table, int type, ns::Color* colour);

    // The font views.
    void fontViewDidSetFont(ns::Notification* notification);
    void fontViewChangeFont(KLTMultipleFontView* view, ns::Object* sender);

    // The field editor.
    void mergeTokenTextViewDidUpdate(ns::Notification* notification);
    void mergeTokenTextViewDidChangeSelection(ns::Notification* notification);
    void mergeTokenTextViewDidChangeTypingAttributes(ns::Notification* notification);

    // The style editor's delegate.
    // The distinct background styles of the selected column, or of every column.
    std::vector<ns::Ref<ZNRGraphicStyle>> tableColumnBackgroundStyles() const;
    ns::Ref<ns::Object> styleEditorDescriptionForNoStyle(QVStyleEditor* editor);
    ns::Ref<ns::Object> styleEditorDescriptionForMultipleStyles(QVStyleEditor* editor);
    void styleEditorDidEditStyle(QVStyleEditor* editor);

    // Menu validation of the background pull-down.
    bool validateMenuItem(ns::MenuItem* item);
    bool validateMenuItemAddBackgroundFillStyle(ns::MenuItem* item);
    bool validateMenuItemRemoveBackgroundFillStyle(ns::MenuItem* item);

    // Outlets.
    NS_OUTLET(ns::TabView, tabView, setTabView)
    NS_OUTLET(ns::TextField, widthField, setWidthField)
    NS_OUTLET(ns::Button, autoSizingSwitch, setAutoSizingSwitch)
    NS_OUTLET(ns::Button, dontRepeatSameValueSwitch, setDontRepeatSameValueSwitch)
    NS_OUTLET(ns::PopUpButton, styleChooserPullDown, setStyleChooserPullDown)
    NS_OUTLET(ns::TextField, headerViewTitle, setHeaderViewTitle)
    KLTMultipleFontView* headerFontView() const { return headerFontView_.get(); }
    void setHeaderFontView(KLTMultipleFontView* view);
    NS_OUTLET(KLTMultipleColorWell, headerTextColourWell, setHeaderTextColourWell)
    NS_OUTLET(ns::Matrix, headerAlignmentMatrix, setHeaderAlignmentMatrix)
    NS_OUTLET(ns::Matrix, headerPositionMatrix, setHeaderPositionMatrix)
    NS_OUTLET(ns::TextField, dataCellViewTitle, setDataCellViewTitle)
    NS_OUTLET(ns::SegmentedControl, dataCellSegmentedControl, setDataCellSegmentedControl)
    KLTMultipleFontView* dataCellFontView() const { return dataCellFontView_.get(); }
    void setDataCellFontView(KLTMultipleFontView* view);
    NS_OUTLET(KLTMultipleColorWell, dataCellTextColourWell, setDataCellTextColourWell)
    NS_OUTLET(ns::Matrix, contentAlignmentMatrix, setContentAlignmentMatrix)
    NS_OUTLET(ns::Matrix, contentPositionMatrix, setContentPositionMatrix)

protected:
    QVTableColumnInspector();

private:
    // The text settings of headers and data cells the pane changes, each
    // applied the same way through one table of setters and step names.
    enum class TextSetting { HeaderAlignment, HeaderPosition, HeaderColour, DataAlignment, DataPosition, DataColour };
    // Gives each of `columns` `value` for `setting` (data settings: on the cells of `type`).
    static void applyTextSetting(const std::vector<ZNRTableColumn*>& columns, TextSetting setting, int type,
                                 ns::Object* value);
    // Applies `value` to the edited columns' inspected cells and names the step.
    void editTextSetting(TextSetting setting, ns::Object* value);
    // The columns an edit concerns: the selected one, else all.
    std::vector<ZNRTableColumn*> editedColumns(ZNRTable* table) const;
    // Names the step with `one` and the column's name, or `all` and the table's.
    void nameAction(ZNRTable* table, std::string_view one, std::string_view all);
    ns::TextView* fieldEditor() const;
    bool headerIsEditing(ZNRTable* table) const;
    bool dataCellIsEditing(ZNRTable* table) const;
    void alignFieldEditor(long alignment);
    void setFontOfFieldEditor(ns::Font* font, const std::string& undoName);
    void showColours(KLTMultipleColorWell* well, const std::vector<ns::Ref<ns::Color>>& colours, bool enabled);

    ns::Ref<ns::TabView> tabView_;
    ns::Ref<ns::TextField> widthField_;
    ns::Ref<ns::Button> autoSizingSwitch_, dontRepeatSameValueSwitch_;
    ns::Ref<ns::PopUpButton> styleChooserPullDown_;
    ns::Ref<ns::TextField> headerViewTitle_;
    ns::Ref<KLTMultipleFontView> headerFontView_;
    ns::Ref<KLTMultipleColorWell> headerTextColourWell_;
    ns::Ref<ns::Matrix> headerAlignmentMatrix_, headerPositionMatrix_;
    ns::Ref<ns::TextField> dataCellViewTitle_;
    ns::Ref<ns::SegmentedControl> dataCellSegmentedControl_;
    ns::Ref<KLTMultipleFontView> dataCellFontView_;
    ns::Ref<KLTMultipleColorWell> dataCellTextColourWell_;
    ns::Ref<ns::Matrix> contentAlignmentMatrix_, contentPositionMatrix_;
};

// The commands its controls and menus send, bound with their validators in
// QVTableColumnInspector::describeClass.
inline constexpr ns::Command kAddBackgroundFillStyle{nullptr, "addBackgroundFillStyle:"};
inline constexpr ns::Command kRemoveBackgroundFillStyle{nullptr, "removeBackgroundFillStyle:"};
