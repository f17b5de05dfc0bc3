/*
 * Shows and edits the columns of the one selected table: width, switches, header and row text, and
 * background styles. An edit goes to the selected column, or to the columns of the whole table
 * when none is selected, and the controls are filled by the same rule. The segmented control
 * chooses which kind of data cell the row controls read and change. While a cell's text is being
 * edited, fonts, alignments and colours are shown from the document's field editor instead of the
 * column, and notifications from that editor keep them current. Edits end by naming the undo step;
 * revert brings the controls back in line with the table.
 */
#include "QVTableColumnInspector.h"

#include "QVTableInspectorPlugin.h"

#include "QVKApplication/controls/KLTMultipleColorWell.h"
#include "QVKApplication/controls/KLTViewSelector.h"
#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QVKFoundation/appkit/AttributedString+KLTGathering.h"
#include "QVKFoundation/appkit/Control+KLTControlAdditions.h"
#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraUI/styles/controls/KLTMultipleFontView.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorPane.h"
#include "appkit/AttributeNames.h"
#include "appkit/Box.h"
#include "appkit/Button.h"
#include "appkit/ButtonCell.h"
#include "appkit/CommandBinding.h"
#include "appkit/Matrix.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/PopUpButton.h"
#include "appkit/SegmentedControl.h"
#include "appkit/TabView.h"
#include "appkit/TextField.h"
#include "appkit/TextStorage.h"
#include "appkit/TextView.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "foundation/values/Set.h"

#include <cmath>
#include <optional>

using namespace ns;

NS_DEFINE_CLASS(QVTableColumnInspector)

void QVTableColumnInspector::describeClass(ClassBuilder<QVTableColumnInspector>& b) {
    // Publishes the methods to the runtime under their own names. Those whose runtime name has
    // several parts, such as fontView:changeFont:, follow one by one with the name spelled out,
    // because it differs from the C++ name.
    NS_METHODS(b, table, segmentForDataCellType, dataCellTypeForSegment, inspectedDataCellType,
               setColumnWidth, setAutoSizing, setRepeatSameValue, addBackgroundFillStyle,
               removeBackgroundFillStyle, setHeaderAlignment, setHeaderTextPosition, setHeaderTextColor,
               setContentAlignment, setContentPosition, setDataCellTextColor, updateDataCellBox,
               revertDataCellTypes, revertFonts, revertAlignments, revertPositions, revertColours,
               fontViewDidSetFont, mergeTokenTextViewDidUpdate, mergeTokenTextViewDidChangeSelection,
               mergeTokenTextViewDidChangeTypingAttributes, styleEditorDescriptionForNoStyle,
               styleEditorDescriptionForMultipleStyles, styleEditorDidEditStyle, validateMenuItem)
        .method(
            "tableColumnBackgroundStyles",
            +[](const QVTableColumnInspector* self) {
                // The method returns a vector of typed references, while a caller through the
                // runtime needs an object, so the styles are copied into an Array of plain Object
                // references.
                std::vector<Ref<ZNRGraphicStyle>> styles = self->tableColumnBackgroundStyles();
                return Array::with(std::vector<Ref<Object>>(styles.begin(), styles.end()));
            })
        .method("fontView:changeFont:", &QVTableColumnInspector::fontViewChangeFont)
        .method("fontsForTable:fromHeader:", &QVTableColumnInspector::fontsForTableFromHeader)
        .method("revertFontView:withFonts:", &QVTableColumnInspector::revertFontViewWithFonts)
        .method("revertFontView:fromAttributedString:range:typingAttributes:",
                &QVTableColumnInspector::revertFontViewFromAttributedStringRangeTypingAttributes)
        .method("revertFontView:fromTextView:", &QVTableColumnInspector::revertFontViewFromTextView)
        .method("revertColours:fromAttributedString:range:typingAttributes:",
                &QVTableColumnInspector::revertColoursFromAttributedStringRangeTypingAttributes)
        .method("forallColumns:setDataCellOfType:textPosition:",
                &QVTableColumnInspector::forallColumnsSetDataCellOfTypeTextPosition)
        .method("forallColumns:setDataCellOfType:textColor:",
                &QVTableColumnInspector::forallColumnsSetDataCellOfTypeTextColor)
        NS_PROPERTIES((tabView, setTabView), (widthField, setWidthField),
                      (autoSizingSwitch, setAutoSizingSwitch),
                      (dontRepeatSameValueSwitch, setDontRepeatSameValueSwitch),
                      (styleChooserPullDown, setStyleChooserPullDown), (headerViewTitle, setHeaderViewTitle),
                      (headerFontView, setHeaderFontView), (headerTextColourWell, setHeaderTextColourWell),
                      (headerAlignmentMatrix, setHeaderAlignmentMatrix),
                      (headerPositionMatrix, setHeaderPositionMatrix),
                      (dataCellViewTitle, setDataCellViewTitle),
                      (dataCellSegmentedControl, setDataCellSegmentedControl),
                      (dataCellFontView, setDataCellFontView),
                      (dataCellTextColourWell, setDataCellTextColourWell),
                      (contentAlignmentMatrix, setContentAlignmentMatrix),
                      (contentPositionMatrix, setContentPositionMatrix));
    // Ties the two background commands to the methods that validate their menu items, so a change
    // to a command's name has to be made here too.
    bindCommands(b)
        .validator(kAddBackgroundFillStyle, &QVTableColumnInspector::validateMenuItemAddBackgroundFillStyle)
        .validator(kRemoveBackgroundFillStyle,
                   &QVTableColumnInspector::validateMenuItemRemoveBackgroundFillStyle);
}

namespace {

// The pointers are borrowed: the table's own references keep the columns alive, so the list must
// not be kept beyond the edit it was made for.
std::vector<ZNRTableColumn*> columnInspectorAllColumns(ZNRTable* table) {
    std::vector<ZNRTableColumn*> columns;
    for (const Ref<ZNRTableColumn>& column : table->columns()) columns.push_back(column.get());
    return columns;
}

// The position in this array is the segment's number: 0 is the primary type, 1 break, 2 end and 3
// all types. Both directions of the conversion read it, so reordering the control's segments means
// reordering this array.
constexpr int columnInspectorSegmentTypes[] = {ZNRTableColumnDataCellTypePrimary, ZNRTableColumnDataCellTypeBreak,
                                               ZNRTableColumnDataCellTypeEnd, ZNRTableColumnDataCellAllTypes};

// The test for null sits in the loop condition, so a missing array has no types and the answer is
// false.
bool columnInspectorHasType(const Array* types, int type) {
    for (std::size_t i = 0; types && i < types->count(); ++i)
        if (fromObject<int>(types->objectAtIndex(i)) == type) return true;
    return false;
}

// Keeps the order of the list and drops entries that are not colours. A null list gives an empty
// vector.
std::vector<Ref<Color>> columnInspectorColours(const Array* list) {
    std::vector<Ref<Color>> colours;
    for (std::size_t i = 0; list && i < list->count(); ++i)
        if (auto* colour = dynamicCast<Color>(list->objectAtIndex(i))) colours.emplace_back(colour);
    return colours;
}

// Joins `more` to `joined`, leaving out its first colour when it repeats the last one joined.
void columnInspectorJoinColours(std::vector<Ref<Color>>& joined, const std::vector<Ref<Color>>& more) {
    // Only the seam is compared. Red, blue joined with blue, green gives red, blue, green, while
    // red, blue joined with red keeps the second red.
    std::size_t from = 0;
    if (!joined.empty() && !more.empty() && joined.back()->isEqual(more.front().get())) from = 1;
    joined.insert(joined.end(), more.begin() + long(from), more.end());
}

// The cells' common value, -1 as soon as one differs from the one before it.
template <class Read>
long columnInspectorCommonValue(const std::vector<Ref<ZNRTableColumn>>& columns, Read read) {
    // Starts empty so that the first column has nothing to differ from. Values 2, 2 give 2, values
    // 0, 0, 2 give -1 at the third column, and a table without columns gives -1 as well.
    std::optional<long> common;
    for (const Ref<ZNRTableColumn>& column : columns) {
        const long value = read(column.get());
        if (common && *common != value) return -1;
        common = value;
    }
    return common.value_or(-1);
}

} // namespace

std::string QVTableColumnInspector::inspectorDisplayName() {
    return QVTableInspectorString("Table Column Inspector");
}

bool QVTableColumnInspector::isValidInspectorForDocumentPageSelection(ZNRDocument*, ZNRPage*,
                                                                      const QVInspectorSelection& selection) {
    // The size is tested first, so front() is not called on an empty selection. Two selected
    // tables are refused, since the inspector works on a single one.
    return selection.size() == 1 && dynamicCast<ZNRTable>(selection.front().get());
}

std::string QVTableColumnInspector::titleForInspectorWindow() {
    ZNRTable* t = table();
    return t && t->selectedColumn() ? "Selected Table Column Inspector" : "Table Columns Inspector";
}

// Looked up anew at each call and not stored, so the methods follow the current selection. The
// result is null when nothing is selected or the last object is not a table, and callers have to
// check for that.
ZNRTable* QVTableColumnInspector::table() const {
    const QVInspectorSelection& selection = currentSelection();
    return selection.empty() ? nullptr : dynamicCast<ZNRTable>(selection.back().get());
}

// Searches the three single types. The all types value is the fourth entry and is not searched
// for, so it raises here just as an unknown type does.
long QVTableColumnInspector::segmentForDataCellType(int type) const {
    for (long segment = 0; segment < 3; ++segment)
        if (columnInspectorSegmentTypes[segment] == type) return segment;
    raise(NSInternalInconsistencyException, "Don't know %@ %@", "segmentForDataCellType:", type);
}

// The way back from segment to type, with 3 allowed and giving all types. The range test comes
// before the array is read, so -1, which a segmented control reports when nothing is chosen,
// raises instead of reading outside the array.
int QVTableColumnInspector::dataCellTypeForSegment(long segment) const {
    if (segment < 0 || segment > 3)
        raise(NSInternalInconsistencyException, "Don't know %@ %d", "dataCellTypeForSegment:", segment);
    return columnInspectorSegmentTypes[segment];
}

// Both the revert methods and the edits ask here, so what is shown and what is changed concern the
// same kind of cell. Without the control the primary type is used.
int QVTableColumnInspector::inspectedDataCellType() const {
    return dataCellTypeForSegment(dataCellSegmentedControl_ ? dataCellSegmentedControl_->selectedSegment() : 0);
}

// ---- Awakening, attaching

void QVTableColumnInspector::awakeFromNib() {
    // The base class goes first, then the outlets are wired. Most of them are tested before use,
    // so a nib may leave out a control that the pane does not need.
    QVInspector::awakeFromNib();
    if (tabView_) tabView_->selectFirstTabViewItem(this);
    if (widthField_) {
        // The field gets this object as target and as delegate: the action brings a finished width
        // to setColumnWidth, and the delegate role lets the inspector take part in the editing of
        // the text.
        widthField_->setTarget(this);
        widthField_->setDelegate(this);
        widthField_->setAction(NS_ACTION(QVTableColumnInspector::setColumnWidth).selector());
    }
    setTargetAction(autoSizingSwitch_.get(), this, NS_ACTION(QVTableColumnInspector::setAutoSizing));
    setTargetAction(dontRepeatSameValueSwitch_.get(), this, NS_ACTION(QVTableColumnInspector::setRepeatSameValue));
    if (styleChooserPullDown_) {
        styleChooserPullDown_->setTarget(this);
        Menu* menu = styleChooserPullDown_->menu();
        // The menu is built from the style editor's panes, not from a fixed list. A new pane class
        // whose style is a fill type therefore gets its own item without a change here.
        for (Class* paneClass : KLTSubclassesOfClass(QVStyleEditorPane::classObject())) {
            Class* styleClass = metaclassCast<QVStyleEditorPane>(paneClass)->styleClass();
            auto* kind = styleClass ? metaclassCast<ZNRGraphicStyle>(styleClass) : nullptr;
            Ref<ZNRGraphicStyle> sample = kind ? kind->defaultStyle() : nullptr;
            // A pane without a style class, or a class without a default style, ends up with a
            // null sample and is skipped, as are styles that do not fill.
            if (!sample || !sample->isFillType()) continue;
            MenuItem* item = menu->addItemWithTitle(
                ns::format(QVTableInspectorString("Add Background %@"), sample->typeDescription()),
                NS_ACTION(QVTableColumnInspector::addBackgroundFillStyle).selector(), "");
            item->setTarget(this);
            // The item carries the style class itself. addBackgroundFillStyle and the validating
            // method read it back from here to learn which kind of style the item stands for.
            item->setRepresentedObject(styleClass);
        }
        menu->addItem(MenuItem::separatorItem().get());
        MenuItem* remove = menu->addItemWithTitle(QVTableInspectorString("Remove Background Style"),
                                                  NS_ACTION(QVTableColumnInspector::removeBackgroundFillStyle).selector(),
                                                  "");
        remove->setTarget(this);
    }
    installStyleEditor();
    // Has to follow installStyleEditor, which provides the editor used here.
    styleEditor()->setFillTypeEnabled(false);
    configureTextAlignmentMatrix(headerAlignmentMatrix_.get(),
                                 NS_ACTION(QVTableColumnInspector::setHeaderAlignment).selector());
    // The cell tagged -1 has a meaning of its own in each alignment matrix: in the header it
    // follows the data, in the data cells it means natural alignment. That is why the two get
    // different tool tips.
    if (Cell* same = headerAlignmentMatrix_ ? headerAlignmentMatrix_->cellWithTag(-1) : nullptr)
        headerAlignmentMatrix_->setToolTipForCell(QVTableInspectorString("Align the same as Data"), same);
    configureTextPositionMatrix(headerPositionMatrix_.get(),
                                NS_ACTION(QVTableColumnInspector::setHeaderTextPosition).selector());
    // The font views draw their own frame.
    if (headerFontView_) headerFontView_->setDelegate(this);
    setTargetAction(headerTextColourWell_.get(), this, NS_ACTION(QVTableColumnInspector::setHeaderTextColor));
    configureTextAlignmentMatrix(contentAlignmentMatrix_.get(),
                                 NS_ACTION(QVTableColumnInspector::setContentAlignment).selector());
    if (Cell* natural = contentAlignmentMatrix_ ? contentAlignmentMatrix_->cellWithTag(-1) : nullptr)
        contentAlignmentMatrix_->setToolTipForCell(QVTableInspectorString("Natural alignment"), natural);
    configureTextPositionMatrix(contentPositionMatrix_.get(),
                                NS_ACTION(QVTableColumnInspector::setContentPosition).selector());
    // Without the framework's pictures the cells show their titles.
    for (Matrix* matrix : {headerAlignmentMatrix_.get(), headerPositionMatrix_.get(), contentAlignmentMatrix_.get(),
                           contentPositionMatrix_.get()}) {
        // Walks the first row only. A null matrix ends the loop at once, and cells that do have a
        // picture keep their image position.
        for (long i = 0; matrix && i < matrix->numberOfColumns(); ++i)
            if (auto* cell = dynamicCast<ButtonCell>(matrix->cellAtRow(0, i)); cell && !cell->image())
                cell->setImagePosition(NoImage);
    }
    if (dataCellViewTitle_)
        dataCellViewTitle_->setTextColor(Color::controlTextColor()->colorWithAlphaComponent(0.8).get());
    if (dataCellSegmentedControl_) {
        for (long segment = 0; segment < 3; ++segment) dataCellSegmentedControl_->setSelectedSegment(segment);
        // One segment stays chosen at a time: the pane opens on the plain rows.
        dataCellSegmentedControl_->setSelectedSegment(0);
        setTargetAction(dataCellSegmentedControl_.get(), this, NS_ACTION(QVTableColumnInspector::updateDataCellBox));
    }
    if (dataCellFontView_) dataCellFontView_->setDelegate(this);
    setTargetAction(dataCellTextColourWell_.get(), this, NS_ACTION(QVTableColumnInspector::setDataCellTextColor));
}

void QVTableColumnInspector::didAttach() {
    // The observer is added once the base class has attached, and willDetach undoes the two steps
    // in the opposite order.
    QVInspector::didAttach();
    addMergeTokenTextViewObserver();
}

void QVTableColumnInspector::willDetach() {
    // Goes first, so that no notification from the text view refills the controls while they are
    // being shut down.
    removeMergeTokenTextViewObserver();
    // An active well goes on taking colours from the shared colour panel. Left active, it would
    // still send its action after the inspector has let go of the document.
    for (KLTMultipleColorWell* well : {headerTextColourWell_.get(), dataCellTextColourWell_.get()})
        if (well && well->isActive()) well->deactivate();
    if (styleEditor()) styleEditor()->endEditing();
    QVInspector::willDetach();
}

// ---- Reverting

void QVTableColumnInspector::revert(Object* sender) {
    QVInspector::revert(sender);
    ZNRTable* t = table();
    ZNRDocument* document = currentDocument();
    // The document is needed to write the width in its units, and a table without columns has
    // nothing to show. In these cases the controls keep what they last displayed.
    if (!t || !document || t->numberOfColumns() == 0) return;
    // Has to come before the other four. It can move the chosen segment, and fonts, alignments,
    // positions and colours are then read for the type of that segment.
    revertDataCellTypes();
    revertFonts();
    revertAlignments();
    revertPositions();
    revertColours();
    ZNRTableColumn* column = t->selectedColumn();
    if (widthField_) {
        // Width, automatic size and repeated values belong to a single column. With no column
        // selected the three controls are disabled and cleared, where the text controls show a
        // summary of the columns.
        widthField_->setEnabled(column);
        KLTUpdateStringValue(widthField_.get(),
                             String::with(column ? document->stringFromScaledMeasurement(column->width()) : "").get());
    }
    if (autoSizingSwitch_) {
        autoSizingSwitch_->setEnabled(column);
        autoSizingSwitch_->setState(column && column->autoSize() ? OnState : OffState);
    }
    if (dontRepeatSameValueSwitch_) {
        dontRepeatSameValueSwitch_->setEnabled(column);
        // The switch says the opposite of the property: it is on when the column does not repeat
        // the same value. setRepeatSameValue turns the value round in the same way.
        dontRepeatSameValueSwitch_->setState(column && !column->repeatSameValue() ? OnState : OffState);
    }
    if (styleEditor()) {
        // The editor gets the first distinct style and a flag that says whether there are more.
        // Two columns with equal styles count as one, so they do not show as multiple.
        std::vector<Ref<ZNRGraphicStyle>> styles = tableColumnBackgroundStyles();
        if (styles.empty()) styleEditor()->setStyle(nullptr);
        else styleEditor()->setStyleIsMultiple(styles.front().get(), styles.size() > 1);
    }
}

void QVTableColumnInspector::revertDataCellTypes() {
    ZNRTable* t = table();
    SegmentedControl* control = dataCellSegmentedControl_.get();
    if (!t || !control || t->numberOfColumns() == 0) return;
    ZNRTableColumn* selected = t->selectedColumn();
    // With no selection the first column stands for the table when it comes to which cell types
    // can be chosen.
    ZNRTableColumn* column = selected ? selected : t->columnAtIndex(0);
    Ref<Array> types = column->dataCellTypes();
    // The limit of three leaves the all types segment out, and the segment count keeps the loop
    // inside a control that has fewer segments.
    for (long segment = 0; segment < std::min(3L, control->segmentCount()); ++segment)
        control->setEnabledForSegment(columnInspectorHasType(types.get(), dataCellTypeForSegment(segment)), segment);
    // Stays available whatever the column has, because it is the choice fallen back to below.
    control->setEnabledForSegment(true, 3);
    // While a data cell's text is edited the segment follows that cell's type. Otherwise the
    // user's choice is kept, unless its segment has just been disabled: with break chosen and a
    // column that has no break cells, the choice moves from 1 to 3.
    if (selected && selected->dataCellIsEditingText())
        control->setSelectedSegment(segmentForDataCellType(selected->dataCellEditingText()->dataCellType()));
    else if (!control->isEnabledForSegment(control->selectedSegment()))
        control->setSelectedSegment(3);
}

std::vector<Ref<Font>> QVTableColumnInspector::fontsForTableFromHeader(ZNRTable* t, bool header) const {
    std::vector<Ref<Font>> fonts;
    if (!t) return fonts;
    // A set, so a font used by several columns is gathered once and does not make the view show
    // several fonts. The order of the result is that of the set and means nothing.
    Ref<MutableSet> gathered = make<MutableSet>();
    // The header has no cell types, so the control is not asked and the 0 is never used.
    const int type = header ? 0 : inspectedDataCellType();
    auto gather = [&](const ZNRTableColumn* column) {
        if (header) column->gatherHeaderFontsInto(gathered.get());
        else column->gatherDataCellOfTypeFontsInto(type, gathered.get());
    };
    // A selected column is gathered alone; without one, the columns of the table add to the same
    // set.
    if (ZNRTableColumn* selected = t->selectedColumn()) gather(selected);
    else
        for (auto column = t->columns().rbegin(); column != t->columns().rend(); ++column) gather(column->get());
    for (const Ref<Object>& object : *gathered)
        if (auto* font = dynamicCast<Font>(object.get())) fonts.emplace_back(font);
    return fonts;
}

void QVTableColumnInspector::revertFontViewWithFonts(KLTMultipleFontView* view, const std::vector<Ref<Font>>& fonts) {
    if (!view) return;
    // The view is never handed an empty list. With no font to be found it shows the default font
    // of the graphics.
    if (fonts.empty()) view->displayFonts({metaclassCast<ZNRGraphic>(ZNRGraphic::classObject())->defaultFont()});
    else view->displayFonts(fonts);
}

void QVTableColumnInspector::revertFontViewFromAttributedStringRangeTypingAttributes(
    KLTMultipleFontView* view, const AttributedString* text, Range range, const Dictionary* typingAttributes) {
    std::vector<Ref<Font>> fonts;
    // With a selection, the fonts found inside it are shown. With a bare insertion point the
    // length is 0, and the font shown is the one the next typed letter would get, taken from the
    // typing attributes.
    if (range.length > 0 && text) {
        Ref<MutableArray> gathered = make<MutableArray>();
        KLTGatherFontsInto(text, gathered.get(), range);
        for (std::size_t i = 0; i < gathered->count(); ++i)
            if (auto* font = dynamicCast<Font>(gathered->objectAtIndex(i))) fonts.emplace_back(font);
    } else if (typingAttributes) {
        if (auto* font = dynamicCast<Font>(typingAttributes->objectForKey(NSFontAttributeName))) fonts.emplace_back(font);
    }
    // If neither way found a font the list is empty, and the callee falls back to the default
    // font.
    revertFontViewWithFonts(view, fonts);
}

void QVTableColumnInspector::revertFontViewFromTextView(KLTMultipleFontView* view, TextView* textView) {
    // Without a text view there is nothing to read, and the empty list makes the view show the
    // default font.
    if (!textView) return revertFontViewWithFonts(view, {});
    revertFontViewFromAttributedStringRangeTypingAttributes(view, textView->textStorage(), textView->selectedRange(),
                                                            textView->typingAttributes());
}

void QVTableColumnInspector::revertFonts() {
    ZNRTable* t = table();
    if (!t) return;
    ZNRTableColumn* selected = t->selectedColumn();
    // The titles name the scope of the edits: one column or the whole table.
    if (headerViewTitle_)
        headerViewTitle_->setStringValue(QVTableInspectorString(selected ? "Column Header Text" : "Header Text"));
    if (dataCellViewTitle_)
        dataCellViewTitle_->setStringValue(QVTableInspectorString(selected ? "Column Row Text" : "Row Text"));
    // Header and rows are decided separately. While the header is being edited its font comes from
    // the field editor's selection, and the font of the rows still comes from the columns.
    if (headerIsEditing(t)) revertFontViewFromTextView(headerFontView_.get(), fieldEditor());
    else revertFontViewWithFonts(headerFontView_.get(), fontsForTableFromHeader(t, true));
    if (dataCellIsEditing(t)) revertFontViewFromTextView(dataCellFontView_.get(), fieldEditor());
    else revertFontViewWithFonts(dataCellFontView_.get(), fontsForTableFromHeader(t, false));
}

void QVTableColumnInspector::revertAlignments() {
    ZNRTable* t = table();
    if (!t) return;
    const int type = inspectedDataCellType();
    long header, data;
    // Text being edited can differ from what the column has stored, so the field editor is asked
    // first for the part under edit. With no selected column there is no editing to consider, and
    // the columns are compared with one another.
    if (ZNRTableColumn* selected = t->selectedColumn()) {
        header = headerIsEditing(t) ? textAlignmentFromFieldEditor(fieldEditor()) : selected->headerTextAlignment();
        data = dataCellIsEditing(t) ? textAlignmentFromFieldEditor(fieldEditor())
                                    : selected->dataCellTextAlignmentOfType(type);
    } else {
        // Columns with the values 0, 0, 2 give -1 here, so a mixed table is not shown as if the
        // first column spoke for it.
        header = columnInspectorCommonValue(t->columns(), [](ZNRTableColumn* c) { return c->headerTextAlignment(); });
        data = columnInspectorCommonValue(t->columns(),
                                          [type](ZNRTableColumn* c) { return c->dataCellTextAlignmentOfType(type); });
    }
    updateTextAlignmentMatrix(headerAlignmentMatrix_.get(), header);
    updateTextAlignmentMatrix(contentAlignmentMatrix_.get(), data);
}

void QVTableColumnInspector::revertPositions() {
    ZNRTable* t = table();
    if (!t) return;
    const int type = inspectedDataCellType();
    long header, data;
    // Unlike the alignment, the position is read from the column even while its text is edited.
    if (ZNRTableColumn* selected = t->selectedColumn()) {
        header = selected->headerTextPosition();
        data = selected->dataCellTextPositionOfType(type);
    } else {
        header = columnInspectorCommonValue(t->columns(), [](ZNRTableColumn* c) { return c->headerTextPosition(); });
        data = columnInspectorCommonValue(t->columns(),
                                          [type](ZNRTableColumn* c) { return c->dataCellTextPositionOfType(type); });
    }
    const std::pair<Matrix*, long> shown[] = {{headerPositionMatrix_.get(), header},
                                              {contentPositionMatrix_.get(), data}};
    for (const auto& [matrix, position] : shown) {
        if (!matrix) continue;
        // With -1 the search for a cell is not made at all, and the matrix is cleared. The same
        // happens when no cell carries the tag, so an old choice does not stay visible for a value
        // it does not match.
        if (position == -1 || !matrix->selectCellWithTag(position)) matrix->deselectAllCells();
    }
}

void QVTableColumnInspector::showColours(KLTMultipleColorWell* well, const std::vector<Ref<Color>>& colours,
                                         bool enabled) {
    if (!well) return;
    well->setEnabled(enabled);
    if (colours.empty()) {
        // Clears the colours shown before and then sets the neutral control colour, so the well
        // does not keep the last table's colours.
        well->setColors({});
        well->setColor(Color::controlColor().get());
    } else {
        well->setColors(colours);
    }
}

void QVTableColumnInspector::revertColoursFromAttributedStringRangeTypingAttributes(KLTMultipleColorWell* well,
                                                                                   const AttributedString* text,
                                                                                   Range range,
                                                                                   const Dictionary* typingAttributes) {
    if (!well) return;
    std::vector<Ref<Color>> colours;
    // The same rule as for fonts: a selection shows the colours inside it, an insertion point the
    // colour of the typing attributes.
    if (range.length > 0 && text) {
        Ref<MutableArray> values = make<MutableArray>();
        // The ranges are not wanted, only the values, hence the null argument. Text without a
        // colour attribute may yield nothing, which the default below covers.
        KLTGetValuesAndLongestEffectiveRanges(text, values.get(), nullptr, NSForegroundColorAttributeName, range);
        for (std::size_t i = 0; i < values->count(); ++i)
            if (auto* colour = dynamicCast<Color>(values->objectAtIndex(i))) colours.emplace_back(colour);
    } else if (typingAttributes) {
        if (auto* colour = dynamicCast<Color>(typingAttributes->objectForKey(NSForegroundColorAttributeName)))
            colours.emplace_back(colour);
    }
    // Text without a colour of its own is shown in the graphics' default text colour, so the well
    // gets at least one colour.
    if (colours.empty())
        colours.push_back(metaclassCast<ZNRGraphic>(ZNRGraphic::classObject())->defaultFontForegroundColour());
    well->setEnabled(true);
    well->setColors(colours);
}

void QVTableColumnInspector::revertColours() {
    ZNRTable* t = table();
    if (!t) return;
    const int type = inspectedDataCellType();
    if (ZNRTableColumn* selected = t->selectedColumn()) {
        std::vector<Ref<Color>> header = columnInspectorColours(selected->headerTextColors().get());
        // A header without attributed text has nothing to colour, so its well is emptied and
        // disabled.
        showColours(headerTextColourWell_.get(), selected->header()->attributedString() ? header : std::vector<Ref<Color>>{},
                    selected->header()->attributedString() != nullptr);
        std::vector<Ref<Color>> data = columnInspectorColours(selected->dataCellTextColorsOfType(type).get());
        // The well can be used only if the selected column has colours for the chosen cell type,
        // so an empty list also disables it.
        showColours(dataCellTextColourWell_.get(), data, !data.empty());
        return;
    }
    std::vector<Ref<Color>> header, data;
    // Neighbouring columns are joined one after the other. Three red columns give one red, while
    // red, blue, red gives three entries, since only the last colour joined is compared.
    for (const Ref<ZNRTableColumn>& column : t->columns()) {
        columnInspectorJoinColours(header, columnInspectorColours(column->headerTextColors().get()));
        columnInspectorJoinColours(data, columnInspectorColours(column->dataCellTextColorsOfType(type).get()));
    }
    showColours(headerTextColourWell_.get(), header, true);
    showColours(dataCellTextColourWell_.get(), data, true);
}

void QVTableColumnInspector::updateDataCellBox(Object*) {
    // Runs when another segment is chosen. revertDataCellTypes is left out on purpose of this
    // order: it could move the segment again, for instance back to the type of the cell being
    // edited.
    revertFonts();
    revertAlignments();
    revertPositions();
    revertColours();
}

// ---- The field editor

TextView* QVTableColumnInspector::fieldEditor() const {
    // The document owns the editor, and it can change or go away between two calls, so it is asked
    // for each time. A field editor that is not a text view counts as none.
    ZNRDocument* document = currentDocument();
    return document ? dynamicCast<TextView>(document->currentFieldEditor()) : nullptr;
}

bool QVTableColumnInspector::headerIsEditing(ZNRTable* t) const {
    // True only with a selected column, its header in editing and a text view at hand. Callers may
    // therefore use fieldEditor() right after a true answer without testing it for null.
    ZNRTableColumn* selected = t ? t->selectedColumn() : nullptr;
    return selected && selected->header()->isEditingText() && fieldEditor();
}

bool QVTableColumnInspector::dataCellIsEditing(ZNRTable* t) const {
    // The same three conditions for the data cells, with the same promise about fieldEditor().
    ZNRTableColumn* selected = t ? t->selectedColumn() : nullptr;
    return selected && selected->dataCellIsEditingText() && fieldEditor();
}

void QVTableColumnInspector::mergeTokenTextViewDidUpdate(Notification* notification) {
    TextView* editor = fieldEditor();
    // Text views elsewhere can send the same notification. Comparing the object with the current
    // field editor keeps their changes from refilling these controls.
    if (!editor || !notification || notification->object() != editor) return;
    ZNRTable* t = table();
    if (!t) return;
    revertAlignments();
    // Refreshes the font view and the colour well of the part under edit and leaves the other
    // part's as they are.
    if (headerIsEditing(t)) {
        revertFontViewFromTextView(headerFontView_.get(), editor);
        revertColoursFromAttributedStringRangeTypingAttributes(headerTextColourWell_.get(), editor->textStorage(),
                                                               editor->selectedRange(), editor->typingAttributes());
    } else if (dataCellIsEditing(t)) {
        // The edited cell may be of another type than the one chosen, so the segment is moved to
        // it before its font and colours are shown.
        revertDataCellTypes();
        revertFontViewFromTextView(dataCellFontView_.get(), editor);
        revertColoursFromAttributedStringRangeTypingAttributes(dataCellTextColourWell_.get(), editor->textStorage(),
                                                               editor->selectedRange(), editor->typingAttributes());
    }
}

void QVTableColumnInspector::mergeTokenTextViewDidChangeSelection(Notification* notification) {
    // Moving the insertion point can change the font, colour and alignment to be shown, so it
    // needs the full update. A change of the typing attributes is handled the same way.
    mergeTokenTextViewDidUpdate(notification);
}

void QVTableColumnInspector::mergeTokenTextViewDidChangeTypingAttributes(Notification* notification) {
    mergeTokenTextViewDidUpdate(notification);
}

void QVTableColumnInspector::alignFieldEditor(long alignment) {
    TextView* editor = fieldEditor();
    if (!editor) return;
    // Alignment belongs to whole paragraphs, so the range is widened first. An insertion point in
    // the second paragraph aligns that paragraph and leaves the first alone.
    Range range = editor->selectionRangeForProposedRange(editor->selectedRange(), SelectionGranularity::Paragraph);
    editor->setAlignment(TextAlignment(alignment), range);
    // Set after the change, so that it names the step the text view has just recorded.
    if (UndoManager* undo = editor->undoManager()) undo->setActionName(QVTableInspectorString("set text alignment"));
}

void QVTableColumnInspector::setFontOfFieldEditor(Font* font, const std::string& undoName) {
    TextView* editor = fieldEditor();
    if (!editor || !font) return;
    const Range range = editor->selectedRange();
    // A selection gets the font at once. With an insertion point there is no text to change, so
    // the font goes into the typing attributes and takes effect with the next letters typed.
    if (range.length > 0) {
        editor->setFont(font, range);
    } else {
        // The current attributes are copied before the font is replaced. Setting a dictionary with
        // the font alone would lose the typing colour and paragraph style.
        Ref<MutableDictionary> typing = make<MutableDictionary>();
        if (Dictionary* current = editor->typingAttributes()) typing->addEntriesFromDictionary(current);
        typing->setObjectForKey(font, NSFontAttributeName);
        editor->setTypingAttributes(typing.get());
    }
    if (UndoManager* undo = editor->undoManager()) undo->setActionName(undoName);
}

// ---- Edits

std::vector<ZNRTableColumn*> QVTableColumnInspector::editedColumns(ZNRTable* t) const {
    // Decides the scope of an edit: the selected column alone, or the table's columns when none is
    // selected. A null table gives an empty list, so callers can loop over the result without a
    // test.
    std::vector<ZNRTableColumn*> columns;
    if (!t) return columns;
    if (ZNRTableColumn* selected = t->selectedColumn()) columns.push_back(selected);
    else columns = columnInspectorAllColumns(t);
    return columns;
}

void QVTableColumnInspector::nameAction(ZNRTable* t, std::string_view one, std::string_view all) {
    if (!t) return;
    // Follows the same rule as editedColumns, so the name fits what was changed. The first format
    // is filled with the column's name, the second with the table's, and each goes to the undo
    // manager of the object named.
    if (ZNRTableColumn* selected = t->selectedColumn()) {
        if (UndoManager* undo = selected->undoManager())
            KLTSetActionNameWithFormat(undo, QVTableInspectorString(one), selected->localizedNameForUndo());
    } else if (UndoManager* undo = t->undoManager()) {
        KLTSetActionNameWithFormat(undo, QVTableInspectorString(all), t->localizedNameForUndo());
    }
}

void QVTableColumnInspector::setColumnWidth(Object* sender) {
    auto* control = dynamicCast<Control>(sender);
    ZNRTable* t = table();
    ZNRTableColumn* column = t ? t->selectedColumn() : nullptr;
    if (!control || !column) return;
    const float current = column->width();
    // Starts as the present width, and parsing overwrites it. Text that cannot be read as a
    // measurement ends the method with the column unchanged, and a width equal to the present one
    // only reverts the field, without an undo step.
    float value = current;
    if (!scaledMeasurementFromString(&value, String::with(control->stringValue()).get())) return;
    // A stored width that is not a number never equals what was typed.
    if (value == current && !std::isnan(current)) return shouldRevert();
    // Goes through the table, which works on its selected column, the same one that was read
    // above.
    t->setSelectedColumnWidth(value);
    nameAction(t, "set %@ width", "set %@ width");
    ok(this);
}

void QVTableColumnInspector::setAutoSizing(Object* sender) {
    auto* control = dynamicCast<Control>(sender);
    ZNRTable* t = table();
    ZNRTableColumn* column = t ? t->selectedColumn() : nullptr;
    if (!control || !column) return;
    const bool on = control->intValue() != OffState;
    column->setAutoSizeEnabled(on);
    // A column is known to be selected here, so nameAction takes the first format and the empty
    // one is never used.
    nameAction(t, on ? "set %@ autosizes" : "clear %@ autosizes", "");
    ok(this);
}

void QVTableColumnInspector::setRepeatSameValue(Object* sender) {
    auto* control = dynamicCast<Control>(sender);
    ZNRTable* t = table();
    ZNRTableColumn* column = t ? t->selectedColumn() : nullptr;
    if (!control || !column) return;
    // The switch stands for hiding, the column's property for repeating, so the value is turned
    // round before it is stored.
    const bool hide = control->intValue() != OffState;
    column->setRepeatSameValue(!hide);
    nameAction(t, hide ? "hide %@ repeated values" : "show %@ repeated values", "");
    ok(this);
}

namespace {

// One text setting: how a column takes it and the step's names for one column and for all.
struct ColumnTextSettingEntry {
    // The three header entries ignore the type. The value arrives as a plain object and each entry
    // converts it to what its column method takes: a Number for an alignment, an int for a
    // position, a Color for a colour.
    void (*apply)(ZNRTableColumn* column, int type, Object* value);
    const char* oneColumn;
    const char* allColumns;
};

// In the order of TextSetting.
const ColumnTextSettingEntry columnTextSettingEntries[] = {
    {[](ZNRTableColumn* c, int, Object* v) { c->changeHeaderAlignment(dynamicCast<Number>(v)); },
     "set %@ header alignment", "set %@ header alignments"},
    {[](ZNRTableColumn* c, int, Object* v) { c->setHeaderTextPosition(fromObject<int>(v)); },
     "set %@ header text position", "set %@ header text positions"},
    {[](ZNRTableColumn* c, int, Object* v) { c->setHeaderTextColor(dynamicCast<Color>(v)); },
     "set %@ header text color", "set %@ header text color"},
    {[](ZNRTableColumn* c, int type, Object* v) { c->changeDataCellOfTypeTextAlignment(type, dynamicCast<Number>(v)); },
     "set %@ data alignment", "set %@ data alignments"},
    {[](ZNRTableColumn* c, int type, Object* v) { c->setDataCellOfTypeTextPosition(type, fromObject<int>(v)); },
     "set %@ data text position", "set %@ data text positions"},
    {[](ZNRTableColumn* c, int type, Object* v) { c->setDataCellOfTypeTextColor(type, dynamicCast<Color>(v)); },
     "set %@ data text color", "set %@ data text colors"},
};

// The tag of the cell chosen in a position matrix, or nil.
Ref<Object> columnInspectorChosenTag(Object* sender) {
    // Works in steps so that a sender of another class, or a matrix with no chosen cell, gives
    // nil. editTextSetting then leaves the columns alone.
    auto* matrix = dynamicCast<Matrix>(sender);
    Cell* cell = matrix ? matrix->selectedCell() : nullptr;
    return cell ? Number::withInt(int(cell->tag())) : nullptr;
}

Ref<Object> columnInspectorWellColour(Object* sender) {
    // A sender that is not a colour well gives a null reference, which editTextSetting ignores.
    auto* well = dynamicCast<ColorWell>(sender);
    return Ref<Object>(well ? well->color() : nullptr);
}

} // namespace

void QVTableColumnInspector::applyTextSetting(const std::vector<ZNRTableColumn*>& columns, TextSetting setting,
                                              int type, Object* value) {
    // The setting's number is used as an index without a check, so a new TextSetting needs its
    // entry at the same place in the table.
    const ColumnTextSettingEntry& entry = columnTextSettingEntries[int(setting)];
    for (ZNRTableColumn* column : columns) entry.apply(column, type, value);
}

void QVTableColumnInspector::editTextSetting(TextSetting setting, Object* value) {
    ZNRTable* t = table();
    // A null value means the control had nothing chosen. Returning here also avoids naming an undo
    // step when nothing was changed.
    if (!t || !value) return;
    // The type is read once, before the loop, so the columns of one edit are changed for the same
    // kind of cell.
    applyTextSetting(editedColumns(t), setting, inspectedDataCellType(), value);
    const ColumnTextSettingEntry& entry = columnTextSettingEntries[int(setting)];
    nameAction(t, entry.oneColumn, entry.allColumns);
}

void QVTableColumnInspector::setHeaderAlignment(Object* sender) {
    const long alignment = effectiveTextAlignmentFromMatrix(dynamicCast<Matrix>(sender));
    // While the header is edited the alignment goes to the paragraphs in the field editor, not to
    // the column. The column's setting is changed only when no header text is open.
    if (headerIsEditing(table())) return alignFieldEditor(alignment);
    // The Number is a temporary that lives until the call returns, so the plain pointer passed on
    // is valid for the whole edit.
    editTextSetting(TextSetting::HeaderAlignment, Number::withInt(int(alignment)).get());
}

void QVTableColumnInspector::setHeaderTextPosition(Object* sender) {
    // No test for editing here: a position belongs to the column's cells and not to a stretch of
    // text.
    editTextSetting(TextSetting::HeaderPosition, columnInspectorChosenTag(sender).get());
}

void QVTableColumnInspector::setHeaderTextColor(Object* sender) {
    editTextSetting(TextSetting::HeaderColour, columnInspectorWellColour(sender).get());
}

void QVTableColumnInspector::setContentAlignment(Object* sender) {
    const long alignment = effectiveTextAlignmentFromMatrix(dynamicCast<Matrix>(sender));
    // As for the header: open text takes the alignment in its paragraphs, otherwise the cells of
    // the chosen type take it.
    if (dataCellIsEditing(table())) return alignFieldEditor(alignment);
    editTextSetting(TextSetting::DataAlignment, Number::withInt(int(alignment)).get());
}

void QVTableColumnInspector::setContentPosition(Object* sender) {
    // Sets the position for the cell type of the chosen segment, so the same click affects
    // different cells after the segment is changed.
    editTextSetting(TextSetting::DataPosition, columnInspectorChosenTag(sender).get());
}

void QVTableColumnInspector::setDataCellTextColor(Object* sender) {
    editTextSetting(TextSetting::DataColour, columnInspectorWellColour(sender).get());
}

void QVTableColumnInspector::forallColumnsSetDataCellOfTypeTextPosition(ZNRTable* t, int type, int position) {
    // Takes the table's columns whatever is selected, and the type from the caller instead of the
    // segment. The undo step is not named here, so that is up to the caller.
    if (t) applyTextSetting(columnInspectorAllColumns(t), TextSetting::DataPosition, type, Number::withInt(position).get());
}

void QVTableColumnInspector::forallColumnsSetDataCellOfTypeTextColor(ZNRTable* t, int type, Color* colour) {
    // Works like the position variant, except that a null colour is ignored.
    if (t && colour) applyTextSetting(columnInspectorAllColumns(t), TextSetting::DataColour, type, colour);
}

void QVTableColumnInspector::fontViewDidSetFont(Notification* notification) {
    auto* view = notification ? dynamicCast<KLTMultipleFontView>(notification->object()) : nullptr;
    ZNRTable* t = table();
    if (!view || !t || !view->font()) return;
    const bool header = view == headerFontView_.get();
    // Both font views report to this delegate. The sender decides between header and rows, and a
    // view that is neither of them changes nothing.
    if (!header && view != dataCellFontView_.get()) return;
    ZNRTableColumn* selected = t->selectedColumn();
    if (selected && (headerIsEditing(t) || dataCellIsEditing(t))) {
        const char* format = header ? "set %@ header font" : "set %@ data font";
        return setFontOfFieldEditor(view->font(),
                                    ns::format(QVTableInspectorString(format), selected->localizedNameForUndo()));
    }
    const int type = inspectedDataCellType();
    // Reached when no text is open. The view's font replaces that of the header or of the chosen
    // cell type, in the selected column or throughout the table.
    for (ZNRTableColumn* column : editedColumns(t)) {
        if (header) column->setHeaderFont(view->font());
        else column->setDataCellOfTypeFont(type, view->font());
    }
    if (header) nameAction(t, "set %@ header font", "set %@ header fonts");
    else nameAction(t, "set %@ data font", "set %@ data fonts");
}

void QVTableColumnInspector::fontViewChangeFont(KLTMultipleFontView* view, Object* sender) {
    ZNRTable* t = table();
    if (!view || !t) return;
    ZNRTableColumn* selected = t->selectedColumn();
    // The sender is passed on instead of a finished font. A text view asks it to convert the fonts
    // it has, so a step such as making text bold can keep the different families in a selection.
    if (view == headerFontView_.get()) {
        // Needs no null test, because headerIsEditing is true only when there is a field editor.
        if (headerIsEditing(t)) return fieldEditor()->changeFont(sender);
        if (selected) selected->changeHeaderFont(sender);
        else t->changeHeaderFont(sender);
    } else if (view == dataCellFontView_.get()) {
        if (dataCellIsEditing(t)) return fieldEditor()->changeFont(sender);
        const int type = inspectedDataCellType();
        if (selected) selected->changeDataCellOfTypeFont(type, sender);
        else t->changeDataCellOfTypeFont(type, sender);
    }
}

// ---- Background styles

std::vector<Ref<ZNRGraphicStyle>> QVTableColumnInspector::tableColumnBackgroundStyles() const {
    // Compares by isEqual, not by identity, and keeps the order of first appearance. Columns with
    // the styles A, B, A give A, B, which the editor shows as multiple; columns with equal styles
    // give one entry.
    std::vector<Ref<ZNRGraphicStyle>> distinct;
    for (ZNRTableColumn* column : editedColumns(table()))
        for (const Ref<ZNRGraphicStyle>& style : column->styles()) {
            bool known = false;
            for (const Ref<ZNRGraphicStyle>& seen : distinct) known = known || seen->isEqual(style.get());
            if (!known) distinct.push_back(style);
        }
    return distinct;
}

void QVTableColumnInspector::addBackgroundFillStyle(Object* sender) {
    auto* item = dynamicCast<MenuItem>(sender);
    auto* styleClass = item ? dynamicCast<Class>(item->representedObject()) : nullptr;
    ZNRTable* t = table();
    // The class from the menu item is checked before the cast below, since metaclassCast is meant
    // for a style class.
    if (!styleClass || !t || !styleClass->isSubclassOfClass(ZNRGraphicStyle::classObject())) return;
    auto* kind = metaclassCast<ZNRGraphicStyle>(styleClass);
    // Read before the columns change, because it decides the undo name: it has to tell whether a
    // style was there before, not after.
    const bool replaces = styleEditor() && styleEditor()->style();
    if (ZNRTableColumn* selected = t->selectedColumn()) {
        const bool odd = t->indexOfSelectedColumn() % 2 == 1;
        selected->setStyle((odd ? kind->tableColumnOddStyle() : kind->tableColumnEvenStyle()).get());
    } else {
        for (std::size_t i = 0; i < t->numberOfColumns(); ++i)
            t->columnAtIndex(i)->setStyle((i % 2 == 0 ? kind->tableColumnOddStyle() : kind->tableColumnEvenStyle()).get());
    }
    // The name is filled with the description of the kind of style, the same text that the menu
    // item shows.
    if (UndoManager* undo = t->undoManager())
        KLTSetActionNameWithFormat(undo, QVTableInspectorString(replaces ? "set background %@" : "add background %@"),
                                   kind->defaultStyle()->typeDescription());
}

void QVTableColumnInspector::removeBackgroundFillStyle(Object*) {
    ZNRTable* t = table();
    // With no table the list is empty and the loop does nothing. The undo manager is then null as
    // well, so no step is named.
    for (ZNRTableColumn* column : editedColumns(t)) column->removeAllStyles();
    if (UndoManager* undo = t ? t->undoManager() : nullptr)
        undo->setActionName(QVTableInspectorString(t->selectedColumn() ? "remove background style" : "remove background styles"));
}

// Hands the item to the helper that picks a validating method by the item's selector, so a new
// menu command needs a method of its own and not another branch here.
bool QVTableColumnInspector::validateMenuItem(MenuItem* item) { return KLTValidateMenuItemBySelector(this, item); }

bool QVTableColumnInspector::validateMenuItemAddBackgroundFillStyle(MenuItem* item) {
    auto* styleClass = item ? dynamicCast<Class>(item->representedObject()) : nullptr;
    // Besides validating, this keeps the title right: with a style in the editor the item reads as
    // setting the background, without one as adding it. An item without a style class keeps its
    // title.
    if (styleClass && styleClass->isSubclassOfClass(ZNRGraphicStyle::classObject())) {
        Ref<ZNRGraphicStyle> sample = metaclassCast<ZNRGraphicStyle>(styleClass)->defaultStyle();
        const bool present = styleEditor() && styleEditor()->style();
        item->setTitle(ns::format(QVTableInspectorString(present ? "Set Background %@" : "Add Background %@"),
                                  sample->typeDescription()));
    }
    // The item stays enabled in either case, since a fill can be added or replaced at any time.
    return true;
}

bool QVTableColumnInspector::validateMenuItemRemoveBackgroundFillStyle(MenuItem*) {
    // Removing makes sense only with a style present, and the editor's style is what revert last
    // put there.
    return styleEditor() && styleEditor()->style();
}

void QVTableColumnInspector::styleEditorDidEditStyle(QVStyleEditor* editor) {
    ZNRTable* t = table();
    ZNRGraphicStyle* edited = editor ? editor->style() : nullptr;
    if (t && edited) {
        if (ZNRTableColumn* selected = t->selectedColumn()) {
            // Only the first style is replaced, which is the one the editor was given. Further
            // styles of the column stay, and a column without any gets the edited one as its
            // style.
            if (selected->numberOfStyles()) selected->replaceStyleAtIndex(0, edited);
            else selected->setStyle(edited);
            if (UndoManager* undo = t->undoManager()) undo->setActionName(QVTableInspectorString("edit style"));
        } else if (tableColumnBackgroundStyles().size() == 1) {
            // Reached only when the columns show one distinct style between them, so an edit does
            // not flatten a table of mixed styles. Columns that have no style stay without one.
            for (const Ref<ZNRTableColumn>& column : t->columns())
                if (column->numberOfStyles()) column->replaceStyleAtIndex(0, edited);
            if (UndoManager* undo = t->undoManager()) undo->setActionName(QVTableInspectorString("edit styles"));
        }
    }
    // Sent even when nothing was replaced.
    ok(this);
}

Ref<Object> QVTableColumnInspector::styleEditorDescriptionForNoStyle(QVStyleEditor*) {
    ZNRTable* t = table();
    // A null answer means this description does not apply. Otherwise the wording follows the
    // selection, singular for one column and plural for the table.
    if (!tableColumnBackgroundStyles().empty()) return nullptr;
    return String::with(QVTableInspectorString(t && t->selectedColumn() ? "No Background Style"
                                                                        : "No Background Styles"));
}

Ref<Object> QVTableColumnInspector::styleEditorDescriptionForMultipleStyles(QVStyleEditor*) {
    // Without styles there is nothing multiple to describe, and the text for no style is given by
    // the method above.
    if (tableColumnBackgroundStyles().empty()) return nullptr;
    return String::with(QVTableInspectorString("Multiple Background Styles"));
}

// ---- Outlets

void QVTableColumnInspector::setHeaderFontView(KLTMultipleFontView* view) {
    // The reference keeps the view alive while the inspector holds it. The delegate is set in
    // awakeFromNib and not here, so a view put in later has to be given its delegate separately.
    headerFontView_ = Ref<KLTMultipleFontView>(view);
}
void QVTableColumnInspector::setDataCellFontView(KLTMultipleFontView* view) {
    dataCellFontView_ = Ref<KLTMultipleFontView>(view);
}
