/*
 * Shows and edits the styles, shadow and whole appearance of the selected graphic. Nearly every
 * edit takes the same path: change the graphic, set selectedStyleIndex_ if the selection should
 * move, name the undo step, then call ok(), which refreshes the swatch, the table and the style
 * editor from the graphic. revert() does the wider refresh when the inspector has to show a
 * graphic afresh. Styles are indexed from the bottom of the stack while table rows run from the
 * top, so rows and indices must go through the conversion methods.
 */
#include "QVAppearanceInspector.h"

#include "QVAppearanceInspectorPlugin.h"
#include "QVInspectorAppearanceSwatch.h"
#include "QVStyleCell.h"
#include "QVStyleDragMatrix.h"
#include "QVStyleTableView.h"

#include "QVKApplication/controls/KLTViewSelector.h"
#include "QVKApplication/scrolling/KLTAccessoryScrollView.h"
#include "QVKApplication/scrolling/KLTCustomClipView.h"
#include "QVKApplication/tables/KLTCustomTableHeaderView.h"
#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLinearBlendStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicRadialBlendStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraUI/inspection/inspectors/QVActionPullDown.h"
#include "QuiveraUI/styles/controls/TableView+QVDataCellsFont.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorPane.h"
#include "appkit/Application.h"
#include "appkit/Box.h"
#include "appkit/Button.h"
#include "appkit/Color.h"
#include "appkit/ColorWell.h"
#include "appkit/CommandBinding.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Matrix.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/PopUpButton.h"
#include "appkit/ScrollView.h"
#include "appkit/Scroller.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

#include <algorithm>

using namespace ns;

// Methods whose selectors have several parts are registered with the selector spelled out, since
// it cannot be read off the C++ name. Each command is bound together with the method that
// validates it, so a new command needs both.
NS_DEFINE_CLASS(QVAppearanceInspector)

void QVAppearanceInspector::describeClass(ClassBuilder<QVAppearanceInspector>& b) {
    using T = QVAppearanceInspector;
    QVEnterTableDropDestination(b);
    NS_METHODS(b, graphic, styleIndexForRow, styleInsertionIndexForRow, rowForStyleIndex, numberOfStyles,
               styleAtIndex, updateSwatch, awakeActionPullDown, setHasShadow, setShadowColor, addNewStyle,
               insertNewStyle, validateMenuItem, actionPullDownWillPopUp, tableViewSelectionDidChange,
               styleEditorDescriptionForNoStyle, styleEditorDescriptionForMultipleStyles,
               styleEditorDidEditStyle, numberOfRowsInTableView, removingStyle, selectedStyleIndex)
        .method("_validateMenuItem__hasSelectedStyle:", &T::validateMenuItemHasSelectedStyle)
        .method("moveStyleAtRowIndex:toRowIndex:", &T::moveStyleAtRowIndexToRowIndex)
        .method("configureStyleMatrix:usingStyle:", &T::configureStyleMatrixUsingStyle)
        .method("addPullDownItemWithTitle:action:", &T::addPullDownItemWithTitleAction)
        .method("tableView:objectValueForTableColumn:row:", &T::tableViewObjectValueForTableColumnRow)
        .method("tableView:shouldEditTableColumn:row:", &T::tableViewShouldEditTableColumnRow)
        .method("tableView:setObjectValue:forTableColumn:row:", &T::tableViewSetObjectValueForTableColumnRow)
        .method("tableView:didMoveRow:toRow:", &T::tableViewDidMoveRowToRow)
        .method("tableView:shouldRemoveRow:", &T::tableViewShouldRemoveRow)
        .method("tableView:will:removeRow:", &T::tableViewWillRemoveRow)
        .method("tableView:removeRow:", &T::tableViewRemoveRow)
        .method("tableView:representedObjectForRow:", &T::tableViewRepresentedObjectForRow)
        .method("tableView:pasteboardTypesForRow:", &T::tableViewPasteboardTypesForRow)
        .method("cellDidConcludeDragOperation:controlView:", &T::cellDidConcludeDragOperationControlView)
        NS_PROPERTIES((shadowSwitch, setShadowSwitch), (shadowColorWell, setShadowColorWell),
                      (appearanceSwatch, setAppearanceSwatch), (strokeStyleMatrix, setStrokeStyleMatrix),
                      (fillStyleMatrix, setFillStyleMatrix),
                      (linearFillStyleMatrix, setLinearFillStyleMatrix),
                      (radialFillStyleMatrix, setRadialFillStyleMatrix), (scrollView, setScrollView),
                      (actionPullDown, setActionPullDown), (stylesTableView, setStylesTableView));
    bindCommands(b)
        .command(kAddNewStyleAction, &QVAppearanceInspector::addNewStyleAction,
                 &QVAppearanceInspector::validateMenuItem_addNewStyleAction)
        .command(kInsertNewStyleAction, &QVAppearanceInspector::insertNewStyleAction,
                 &QVAppearanceInspector::validateMenuItem_insertNewStyleAction)
        .command(kDuplicateStyle, &QVAppearanceInspector::duplicateStyle,
                 &QVAppearanceInspector::validateMenuItem_duplicateStyle)
        .command(kRemoveStyle, &QVAppearanceInspector::removeStyle,
                 &QVAppearanceInspector::validateMenuItem_removeStyle)
        .command(kRemoveAllStyles, &QVAppearanceInspector::removeAllStyles,
                 &QVAppearanceInspector::validateMenuItem_removeAllStyles);
}

// The notification centre and the style editor both hold this object without owning it, so both
// must let go before it dies. A style still held from a row removal is put back as well.
QVAppearanceInspector::~QVAppearanceInspector() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (styleEditor()) styleEditor()->setDelegate(nullptr);
    removingStyle_.putBack();
}

std::string QVAppearanceInspector::inspectorDisplayName() { return QVAppearanceInspectorString("Appearance Inspector"); }

// Exactly one selected object is accepted, and its class, not the instance, says whether it is a
// kind of graphic the user works with.
bool QVAppearanceInspector::isValidInspectorForDocumentPageSelection(ZNRDocument*, ZNRPage*,
                                                                     const QVInspectorSelection& selection) {
    if (selection.size() != 1) return false;
    auto* graphic = dynamicCast<ZNRGraphic>(selection.front().get());
    return graphic && metaclassCast<ZNRGraphic>(graphic->isa())->isUserGraphicType();
}

// Looked up afresh on each call, so no stale graphic is kept. It is null when nothing is selected
// or the object is not a graphic, and the actions test for that before they edit.
ZNRGraphic* QVAppearanceInspector::graphic() const {
    const QVInspectorSelection& selection = currentSelection();
    return selection.empty() ? nullptr : dynamicCast<ZNRGraphic>(selection.back().get());
}

// ---- rows and indices

int QVAppearanceInspector::styleIndexForRow(int row) const {
    return row < 0 ? noStyleIndex : numberOfStyles() - 1 - row;
}

// Counts gaps rather than rows, so the result is one higher than styleIndexForRow and may equal
// the number of styles. With 3 styles, gap 0 is index 3, on top of everything, and gap 3 is index
// 0, at the bottom.
int QVAppearanceInspector::styleInsertionIndexForRow(int row) const {
    return row < 0 ? noStyleIndex : numberOfStyles() - row;
}

// The same mirror as styleIndexForRow, run the other way. The count must be the current one, so
// call this after a style has been added or removed, not before.
int QVAppearanceInspector::rowForStyleIndex(int index) const {
    return index < 0 ? noStyleIndex : numberOfStyles() - 1 - index;
}

int QVAppearanceInspector::numberOfStyles() const {
    ZNRGraphic* g = graphic();
    return g ? static_cast<int>(g->numberOfStyles()) : 0;
}

// Checks the range before the cast to an unsigned type, where a negative index would become a huge
// one. Callers pass selectedStyleIndex_ without testing it and rely on null for no selection or a
// stale index.
ZNRGraphicStyle* QVAppearanceInspector::styleAtIndex(int index) const {
    ZNRGraphic* g = graphic();
    if (!g || index < 0 || index >= numberOfStyles()) return nullptr;
    return g->styleAtIndex(static_cast<std::size_t>(index));
}

void QVAppearanceInspector::moveStyleAtRowIndexToRowIndex(unsigned fromRow, unsigned toRow) {
    ZNRGraphic* g = graphic();
    int from = styleIndexForRow(static_cast<int>(fromRow)), to = styleIndexForRow(static_cast<int>(toRow));
    // The rows arrive unsigned and the mirrored index can fall below zero, so both ends are
    // checked before anything moves.
    if (!g || from < 0 || to < 0 || from >= numberOfStyles() || to >= numberOfStyles()) return;
    g->moveStyleAtIndexToIndex(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    nameUndo("reorder style");
    ok(this);
}

void QVAppearanceInspector::updateSwatch() {
    if (!appearanceSwatch_) return;
    if (ZNRGraphic* g = graphic()) {
        appearanceSwatch_->setAppearance(g->appearance().get());
    } else {
        // Without a graphic the swatch is emptied piece by piece, with no styles and no shadow, so
        // it does not go on showing the last graphic's look.
        appearanceSwatch_->setStyles(Array::withStrings({}).get());
        appearanceSwatch_->setShadow(nullptr);
    }
}

// Must follow the change it names, because the name goes to the undo manager's current group.
// Whether a style type is filled in depends on the localized text: one without %@ is used as it
// stands, and a type passed along with it is ignored.
void QVAppearanceInspector::nameUndo(const char* key, const std::string& type) {
    ZNRGraphic* g = graphic();
    UndoManager* undo = g ? g->undoManager() : nullptr;
    if (!undo) return;
    std::string text = QVAppearanceInspectorString(key);
    undo->setActionName(text.find("%@") == std::string::npos ? text : ns::format(text, type));
}

// ---- awaking

void QVAppearanceInspector::configureStyleMatrixUsingStyle(QVStyleDragMatrix* matrix, ZNRGraphicStyle* style) {
    if (!matrix) return;
    Ref<QVStyleCell> cell = QVStyleCell::styleCell();
    cell->setRepresentedObject(style);
    cell->setCanDragOut(true);
    cell->setCanDragOutFromCellBody(true);
    matrix->renewRows(1, 1);
    matrix->putCell(cell.get(), 0, 0);
    matrix->setDelegate(this);
    matrix->setTarget(this);
    matrix->setDoubleAction(NS_ACTION(QVAppearanceInspector::addNewStyleAction).selector());
    if (style)
        matrix->setToolTip(ns::format(QVAppearanceInspectorString("Style Well toolTip", "StyleWell", "Drag a new %@ style from here"),
                                      style->typeDescription()));
}

MenuItem* QVAppearanceInspector::addPullDownItemWithTitleAction(const std::string& title, SEL action) {
    return QVAddActionPullDownItem(actionPullDown_.get(), title, action, this);
}

// Adds the fixed commands, then a pair of items for each kind of style. The kinds come from the
// subclasses of QVStyleEditorPane, so a new pane class gets its menu items without a change here.
void QVAppearanceInspector::awakeActionPullDown() {
    if (!actionPullDown_) return;
    QVResetActionPullDown(actionPullDown_.get(), QVAppearanceInspectorString("Actions"));
    addPullDownItemWithTitleAction(QVAppearanceInspectorString("Duplicate Selected Style"),
                                   NS_ACTION(QVAppearanceInspector::duplicateStyle).selector());
    addPullDownItemWithTitleAction(QVAppearanceInspectorString("Remove Selected Style"),
                                   NS_ACTION(QVAppearanceInspector::removeStyle).selector());
    addPullDownItemWithTitleAction(QVAppearanceInspectorString("Remove All Styles"),
                                   NS_ACTION(QVAppearanceInspector::removeAllStyles).selector());
    actionPullDown_->menu()->addItem(MenuItem::separatorItem().get());
    for (Class* paneClass : KLTSubclassesOfClass(QVStyleEditorPane::classObject())) {
        Class* styleClass = metaclassCast<QVStyleEditorPane>(paneClass)->styleClass();
        // A pane class that names no style class, or whose style class has no default style, has
        // nothing to add and gets no items.
        if (!styleClass) continue;
        Ref<ZNRGraphicStyle> style = metaclassCast<ZNRGraphicStyle>(styleClass)->defaultStyle();
        if (!style) continue;
        std::string type = style->typeDescription();
        MenuItem* add = addPullDownItemWithTitleAction(ns::format(QVAppearanceInspectorString("Add %@ Style"), type),
                                                       NS_ACTION(QVAppearanceInspector::addNewStyleAction).selector());
        add->setRepresentedObject(style.get());
        // The insert item has to come straight after its add item: a menu shows an alternate in
        // place of the item just before it while the modifier key, here Option, is down. Putting
        // anything between the two would break the pair.
        MenuItem* insert = addPullDownItemWithTitleAction(
            ns::format(QVAppearanceInspectorString("Insert %@"), type),
            NS_ACTION(QVAppearanceInspector::insertNewStyleAction).selector());
        insert->setRepresentedObject(style.get());
        insert->setKeyEquivalentModifierMask(AlternateKeyMask);
        insert->setAlternate(true);
    }
    // Limited to this button, so other pop-ups do not trigger it. The registration ends in the
    // destructor.
    NotificationCenter::defaultCenter()->addObserver(this,
                                                     NS_ACTION(QVAppearanceInspector::actionPullDownWillPopUp).selector(),
                                                     NSPopUpButtonWillPopUpNotification, actionPullDown_.get());
}

// The outlets are connected by now but no graphic need be selected, so the wells start with
// general styles; revert() later swaps in the defaults of the graphic's class.
void QVAppearanceInspector::awakeFromNib() {
    QVInspector::awakeFromNib();
    if (appearanceSwatch_) {
        appearanceSwatch_->setDelegate(this);
        appearanceSwatch_->setToolTip(
            QVAppearanceInspectorString("Appearance Swatch toolTip", "AppearanceSwatch",
                                        "Drag the current appearance from here"));
    }
    configureStyleMatrixUsingStyle(strokeStyleMatrix_.get(), ZNRGraphicLineStyle::strokeStyle().get());
    configureStyleMatrixUsingStyle(fillStyleMatrix_.get(), ZNRGraphicFillStyle::fillStyle().get());
    configureStyleMatrixUsingStyle(linearFillStyleMatrix_.get(), ZNRGraphicLinearBlendStyle::linearBlendStyle().get());
    configureStyleMatrixUsingStyle(radialFillStyleMatrix_.get(), ZNRGraphicRadialBlendStyle::radialBlendStyle().get());
    setTargetAction(shadowSwitch_.get(), this, NS_ACTION(QVAppearanceInspector::setHasShadow));
    setTargetAction(shadowColorWell_.get(), this, NS_ACTION(QVAppearanceInspector::setShadowColor));
    awakeActionPullDown();
    if (KLTDragInsertionTableView* table = stylesTableView_.get()) {
        if (auto* scroll = dynamicCast<ScrollView>(table->enclosingScrollView())) {
            if (Scroller* scroller = scroll->verticalScroller()) scroller->setControlSize(ControlSize::Small);
            // The clip view is replaced just once, as a second pass would find the custom one in
            // place. The document view is the table itself and belongs to the old clip view, so a
            // Ref holds it until it is handed to the new one.
            if (!dynamicCast<KLTCustomClipView>(scroll->contentView())) {
                Ref<KLTCustomClipView> clip = make<KLTCustomClipView>(scroll->contentView()->frame());
                Ref<View> document(scroll->documentView());
                scroll->setContentView(clip.get());
                scroll->setDocumentView(document.get());
            }
        }
        if (!dynamicCast<KLTCustomTableHeaderView>(table->headerView()))
            table->setHeaderView(make<KLTCustomTableHeaderView>(Rect{{0, 0}, {table->frame().size.width, 17}}).get());
        table->setDelegate(this);
        table->setDataSource(this);
        QVTableViewSetDataCellsFontSize(table, ControlSize::Small);
        // The reorder column goes in before the last column is fitted, so that its width is taken
        // into account.
        table->insertRowReorderTableColumnAtIndex(0);
        table->sizeLastColumnToFit();
        // The table wants plain strings, so each entry of the shared type list is converted. Only
        // types registered here can bring a drag to the drop methods.
        std::vector<std::string> types;
        for (const auto& type : *pasteboardReceiveTypesTableView(table)) types.push_back(type->description());
        table->registerForDraggedTypes(types);
        if (TableColumn* sample = table->tableColumnWithIdentifier(String::with("sample").get()))
            sample->setDataCell(QVStyleCell::styleCell().get());
    }
    installStyleEditor();
}

// ---- reverting

bool QVAppearanceInspector::layerIsUnlocked() const {
    ZNRGraphic* g = graphic();
    if (!g) return false;
    ZNRLayer* layer = g->layer();
    return !layer || !layer->isLocked();
}

// Loads the whole pane from the current graphic. The selected index is noted at the very start
// because reloading and deselecting the table further down may change the field.
void QVAppearanceInspector::revert(Object* sender) {
    ZNRGraphic* g = graphic();
    const int noted = selectedStyleIndex_;
    // A held style goes back to its own graphic before the pane shows another.
    if (removingStyle_.isHolding() && removingStyleGraphic_.get() != g) {
        removingStyle_.putBack();
        removingStyleGraphic_ = nullptr;
    }
    QVInspector::revert(sender);
    if (!g) {
        Log("Styles inspector reverting with no graphic");
        return;
    }
    updateSwatch();

    auto* graphicClass = metaclassCast<ZNRGraphic>(g->isa());
    // Two separate questions: shadow tells whether the graphic has one, shouldDrawShadow whether
    // it can show one. The switch is enabled by the second and its state set by the first.
    ZNRSimpleShadow* shadow = g->shadow();
    if (shadowSwitch_) {
        shadowSwitch_->setEnabled(g->shouldDrawShadow());
        shadowSwitch_->setState(shadow ? 1 : 0);
    }
    if (shadowColorWell_) {
        if (shadow && g->shouldDrawShadow()) {
            shadowColorWell_->setEnabled(true);
            shadowColorWell_->setColor(shadow->ink());
        } else {
            // An active colour well goes on taking colours from the shared colour panel, so it is
            // deactivated before it is disabled. A shadow that exists but is not drawn still shows
            // its ink in the disabled well.
            if (shadowColorWell_->isActive()) shadowColorWell_->deactivate();
            shadowColorWell_->setEnabled(false);
            shadowColorWell_->setColor(shadow ? shadow->ink() : Color::controlColor().get());
        }
    }

    // The plain fill well takes the default of the graphic's class, while the two blend wells keep
    // the general blend styles. All three are switched together: if the graphic takes no fills, or
    // its class has no default fill, each well is emptied and cannot be dragged from.
    Ref<ZNRGraphicStyle> defaultFill = graphicClass->defaultFillStyle();
    const bool fills = g->acceptsFillStyles() && defaultFill;
    const std::pair<QVStyleDragMatrix*, Ref<ZNRGraphicStyle>> fillWells[] = {
        {fillStyleMatrix_.get(), defaultFill},
        {linearFillStyleMatrix_.get(), ZNRGraphicLinearBlendStyle::linearBlendStyle()},
        {radialFillStyleMatrix_.get(), ZNRGraphicRadialBlendStyle::radialBlendStyle()}};
    for (const auto& [well, style] : fillWells) {
        if (!well) continue;
        well->setEnabled(fills);
        if (auto* cell = dynamicCast<QVStyleCell>(well->cellAtRow(0, 0))) {
            cell->setRepresentedObject(fills ? style.get() : nullptr);
            cell->setCanDragOut(fills);
            cell->setCanDragOutFromCellBody(fills);
        }
        well->setNeedsDisplay(true);
    }
    if (strokeStyleMatrix_) {
        if (Cell* cell = strokeStyleMatrix_->cellAtRow(0, 0))
            cell->setRepresentedObject(graphicClass->defaultStrokeStyle().get());
        strokeStyleMatrix_->setNeedsDisplay(true);
    }

    if (stylesTableView_) {
        stylesTableView_->reloadData();
        stylesTableView_->deselectAll(nullptr);
    }
    // The noted index is kept if it still fits, otherwise the top style is chosen. With index 4
    // noted and 3 styles now, index 2 is selected, which is row 0; with no styles, nothing is.
    const int count = numberOfStyles();
    if (noted != noStyleIndex && noted < count) selectStyleIndex(noted);
    else if (count > 0) selectStyleIndex(count - 1);
    else selectedStyleIndex_ = noStyleIndex;
    if (styleEditor()) styleEditor()->setStyle(styleAtIndex(selectedStyleIndex_));
}

// The index is written again after selectRow, so the one asked for stands whatever the table's
// selection call did to the field. It is set first as well, so code that runs during the call
// already sees it.
void QVAppearanceInspector::selectStyleIndex(int index) {
    selectedStyleIndex_ = index;
    if (stylesTableView_ && index >= 0) stylesTableView_->selectRow(rowForStyleIndex(index), false);
    selectedStyleIndex_ = index;
}

// The last step of an edit, called once the graphic has changed and selectedStyleIndex_ holds the
// index to show.
void QVAppearanceInspector::ok(Object* sender) {
    // The table and the editor follow the index the edit left selected.
    const int index = selectedStyleIndex_;
    QVInspector::ok(sender);
    updateSwatch();
    if (stylesTableView_) stylesTableView_->reloadData();
    if (stylesTableView_) {
        if (index >= 0 && index < numberOfStyles()) stylesTableView_->selectRow(rowForStyleIndex(index), false);
        else stylesTableView_->deselectAll(nullptr);
    }
    // Written back from the local copy, since reloading and selecting may have altered the field.
    // An index past the end, as after styles were removed, becomes no selection, and the editor is
    // then given null.
    selectedStyleIndex_ = index < numberOfStyles() ? index : noStyleIndex;
    if (styleEditor()) styleEditor()->setStyle(styleAtIndex(selectedStyleIndex_));
}

// Ends what is still open on the graphic before the base class detaches: the colour well leaves
// the colour panel, so later colour changes no longer reach it, and editing in the style editor is
// finished.
void QVAppearanceInspector::willDetach() {
    if (shadowColorWell_ && shadowColorWell_->isActive()) shadowColorWell_->deactivate();
    if (styleEditor()) styleEditor()->endEditing();
    // A style held for a row dragged out goes back: the graphic never keeps the placeholder.
    removingStyle_.putBack();
    removingStyleGraphic_ = nullptr;
    QVInspector::willDetach();
}

// ---- actions

void QVAppearanceInspector::setHasShadow(Object* sender) {
    ZNRGraphic* g = graphic();
    auto* control = dynamicCast<Button>(sender);
    if (!g || !control) return;
    const bool on = control->state() != 0;
    Ref<ZNRSimpleShadow> shadow;
    if (on) {
        shadow = metaclassCast<ZNRGraphic>(g->isa())->defaultShadow();
        // Kinds of graphic that are made without a shadow still get the plain one here.
        if (!shadow) shadow = ZNRSimpleShadow::shadow();
    }
    g->setShadow(shadow.get());
    nameUndo(on ? "set shadow" : "remove shadow");
    ok(this);
}

void QVAppearanceInspector::setShadowColor(Object* sender) {
    ZNRGraphic* g = graphic();
    auto* well = dynamicCast<ColorWell>(sender);
    if (!g || !well) return;
    g->setShadowColor(well->color());
    nameUndo("set shadow color");
    ok(this);
}

// Lets one action serve both the menu and the wells: a menu item carries its style itself, a
// control carries it in its selected cell. Any other sender gives null, and the add and insert
// methods then do nothing.
Object* QVAppearanceInspector::representedStyleOfSender(Object* sender) const {
    if (auto* item = dynamicCast<MenuItem>(sender)) return item->representedObject();
    if (auto* control = dynamicCast<Control>(sender))
        if (Cell* cell = control->selectedCell()) return cell->representedObject();
    return nullptr;
}

void QVAppearanceInspector::addNewStyleAction(Object* sender) {
    addNewStyle(dynamicCast<ZNRGraphicStyle>(representedStyleOfSender(sender)));
}

void QVAppearanceInspector::insertNewStyleAction(Object* sender) {
    auto* style = dynamicCast<ZNRGraphicStyle>(representedStyleOfSender(sender));
    // With no styles there is nothing to insert next to, so the style is added instead.
    if (numberOfStyles() > 0) insertNewStyle(style);
    else addNewStyle(style);
}

void QVAppearanceInspector::addNewStyle(ZNRGraphicStyle* style) {
    ZNRGraphic* g = graphic();
    if (!style || !g) return;
    g->addStyle(style);
    // addStyle puts the style on top, so the count is read after the call: going from 2 styles to
    // 3 selects index 2, the new one.
    selectedStyleIndex_ = numberOfStyles() - 1;
    nameUndo("add %@ style", style->typeDescription());
    ok(this);
}

void QVAppearanceInspector::insertNewStyle(ZNRGraphicStyle* style) {
    ZNRGraphic* g = graphic();
    if (!style || !g) return;
    // Without a selection the new style goes on top.
    int index = selectedStyleIndex_ >= 0 && selectedStyleIndex_ < numberOfStyles() ? selectedStyleIndex_
                                                                                   : numberOfStyles();
    g->insertStyleAtIndex(style, static_cast<std::size_t>(index));
    selectedStyleIndex_ = index;
    nameUndo("insert %@ style", style->typeDescription());
    ok(this);
}

// The copy goes directly above its original: with 3 styles and index 0 selected it lands at index
// 1, while a copy of the top style is simply added at the end. The selected index is not moved, so
// the original stays selected.
void QVAppearanceInspector::duplicateStyle(Object*) {
    ZNRGraphic* g = graphic();
    ZNRGraphicStyle* style = styleAtIndex(selectedStyleIndex_);
    if (!g || !style) return Beep();
    Ref<ZNRGraphicStyle> copy = dynamicCast<ZNRGraphicStyle>(style->copy());
    const int count = numberOfStyles();
    if (count == 1 || selectedStyleIndex_ == count - 1) g->addStyle(copy.get());
    else g->insertStyleAtIndex(copy.get(), static_cast<std::size_t>(selectedStyleIndex_ + 1));
    nameUndo("duplicate %@ style", copy->typeDescription());
    ok(this);
}

void QVAppearanceInspector::removeStyle(Object*) {
    ZNRGraphic* g = graphic();
    ZNRGraphicStyle* style = styleAtIndex(selectedStyleIndex_);
    if (!g || !style) return Beep();
    // The name is taken before the removal, because the graphic may let go of the style and leave
    // this pointer dangling.
    const std::string type = style->typeDescription();
    g->removeStyleAtIndex(static_cast<std::size_t>(selectedStyleIndex_));
    const int left = numberOfStyles();
    // Selection stays at the same index, now the style that was above, unless the top one went.
    // Removing index 2 of 3 leaves 2 styles and selects index 1; removing the last style selects
    // nothing.
    selectedStyleIndex_ = left > 0 ? std::min(selectedStyleIndex_, left - 1) : noStyleIndex;
    nameUndo("remove %@ style", type);
    ok(this);
}

void QVAppearanceInspector::removeAllStyles(Object*) {
    ZNRGraphic* g = graphic();
    if (!g || numberOfStyles() == 0) return Beep();
    g->setStyles({});
    selectedStyleIndex_ = noStyleIndex;
    nameUndo("remove all styles");
    ok(this);
}

// The swatch has already taken in what was dropped on it, so the appearance is read back from the
// swatch and given to the graphic. ok() then refreshes the swatch from the graphic in turn.
void QVAppearanceInspector::cellDidConcludeDragOperationControlView(Object*, Object*) {
    ZNRGraphic* g = graphic();
    if (!g || !appearanceSwatch_) return;
    Ref<Dictionary> appearance = appearanceSwatch_->appearance();
    if (!appearance) return;
    g->setAppearance(appearance.get());
    nameUndo("set appearance");
    ok(this);
}

// ---- menu validation

bool QVAppearanceInspector::validateMenuItem(MenuItem* item) { return KLTValidateMenuItemBySelector(this, item); }

// Zero is a valid selection, the bottom style, so the test is for zero or more.
bool QVAppearanceInspector::hasStylesAndSelection() const {
    return graphic() && numberOfStyles() > 0 && selectedStyleIndex_ >= 0;
}

bool QVAppearanceInspector::validateMenuItemHasSelectedStyle(MenuItem*) {
    return hasStylesAndSelection() && layerIsUnlocked();
}

// Adding needs no selected style, just a graphic whose layer is not locked.
bool QVAppearanceInspector::validateMenuItem_addNewStyleAction(MenuItem*) { return layerIsUnlocked(); }
bool QVAppearanceInspector::validateMenuItem_insertNewStyleAction(MenuItem* item) {
    return validateMenuItemHasSelectedStyle(item);
}
bool QVAppearanceInspector::validateMenuItem_duplicateStyle(MenuItem* item) {
    return validateMenuItemHasSelectedStyle(item);
}
bool QVAppearanceInspector::validateMenuItem_removeStyle(MenuItem* item) {
    return validateMenuItemHasSelectedStyle(item);
}
// Works on the whole stack, so it asks for at least one style but not for a selection.
bool QVAppearanceInspector::validateMenuItem_removeAllStyles(MenuItem*) {
    return numberOfStyles() > 0 && layerIsUnlocked();
}

// Sets the items just before the menu shows, recognizing them by selector. The names written here
// must match the actions given in awakeActionPullDown, or an item silently keeps its old state.
// The add and insert items are left as they are.
void QVAppearanceInspector::actionPullDownWillPopUp(Notification*) {
    if (!actionPullDown_) return;
    const bool selected = hasStylesAndSelection();
    Ref<Array> items = actionPullDown_->itemArray();
    for (const auto& object : *items) {
        auto* item = dynamicCast<MenuItem>(object.get());
        if (!item) continue;
        SEL action = item->action();
        if (action == SEL("duplicateStyle:") || action == SEL("removeStyle:")) item->setEnabled(selected);
        else if (action == SEL("removeAllStyles:")) item->setEnabled(numberOfStyles() > 0);
    }
}

// ---- the style editor's delegate

Ref<Object> QVAppearanceInspector::styleEditorDescriptionForNoStyle(QVStyleEditor*) {
    if (numberOfStyles() > 0) return nullptr;
    return String::with(QVAppearanceInspectorString("No Styles"));
}

// The editor hands over an edited style, which replaces the selected one in the graphic. If the
// two are equal nothing happens, so an edit that changes nothing leaves no undo step and causes no
// refresh.
void QVAppearanceInspector::styleEditorDidEditStyle(QVStyleEditor* editor) {
    ZNRGraphic* g = graphic();
    ZNRGraphicStyle* edited = editor ? editor->style() : nullptr;
    ZNRGraphicStyle* current = styleAtIndex(selectedStyleIndex_);
    if (!g || !edited || !current || edited->isEqual(current)) return;
    g->replaceStyleAtIndexWithStyle(static_cast<std::size_t>(selectedStyleIndex_), edited);
    nameUndo("edit style");
    ok(this);
}
