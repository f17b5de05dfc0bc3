// The list of layers as the table's data source and delegate: the row
// values, the edits of names and flags (with Option, on the same-named layer
// of every page), moves within one kind of layer, and rows dragged out.
#include "QVLayerInspector.h"

#include "QVLayerInspectorPlugin.h"
#include "ZNRDocument+LayersWithName.h"

#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QVKFoundation/Array+KLTInvocation.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "appkit/Application.h"
#include "appkit/Cell.h"
#include "appkit/Event.h"
#include "appkit/Font.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"


using namespace ns;

namespace {
// A missing column or identifier gives an empty string, which equals none of the column names
// compared in this code, so callers need no null test of their own.
std::string layerTableColumnIdentifier(TableColumn* column) {
    return column && column->identifier() ? column->identifier()->description() : std::string();
}

// Limits the Option test to these four keys: other bits in the event's flags, such as Caps Lock,
// do not count.
constexpr unsigned layerTableModifierMask = ShiftKeyMask | ControlKeyMask | AlternateKeyMask | CommandKeyMask;

// The eye, printer, lock and selected-layer columns: switches of a row, not a choice of the row.
bool isLayerSwitchColumn(const std::string& identifier) {
    return identifier == "display" || identifier == "print" || identifier == "locked" || identifier == "selected";
}

// The press going on now lies in a switch column of `table`.
TableColumn* pressedLayerSwitchColumn(TableView* table) {
    // The event type tells a mouse press from a selection changed by the keyboard or by code. In
    // those cases no switch is pressed and the result is null.
    Event* event = Application::sharedApplication()->currentEvent();
    if (!table || !event || event->type() != EventType::LeftMouseDown) return nullptr;
    const int clicked = table->clickedColumn();
    // The clicked column is negative when the press is on no column, so both ends are tested
    // before it becomes an unsigned index.
    if (clicked < 0 || clicked >= static_cast<int>(table->tableColumns().size())) return nullptr;
    TableColumn* column = table->tableColumns()[static_cast<std::size_t>(clicked)].get();
    return isLayerSwitchColumn(layerTableColumnIdentifier(column)) ? column : nullptr;
}

// Sets a flag of the row's layer, or with Option of every same-named layer:
// one message to all of them, through the array's invocation processor.
void setLayerFlag(ZNRLayer* layer, Array* sameNamed, void (ZNRLayer::*setter)(bool), SEL message, bool flag) {
    // With an array the row's layer gets no call of its own: it is changed as a member of the
    // array. The selector in `message` and the member pointer in `setter` must therefore name the
    // same setter.
    if (sameNamed)
        KLTArrayMakeObjectsInvoke(sameNamed)->performSelector(message, toObject(flag).get());
    else
        (layer->*setter)(flag);
}
} // namespace

Ref<Array> QVLayerInspector::sameNamedLayersForOption(ZNRLayer* layer) const {
    Event* event = Application::sharedApplication()->currentEvent();
    // Option has to be the one key of the four held down: Option with Shift leaves two bits after
    // the mask and gives null. Callers read null as "this layer alone".
    if (!layer || !event || (event->modifierFlags() & layerTableModifierMask) != AlternateKeyMask) return nullptr;
    return ZNRDocumentPageLayersWithName(currentDocument(), layer->layerName());
}

long QVLayerInspector::numberOfRowsInTableView(TableView*) { return numberOfLayers(); }

Ref<Object> QVLayerInspector::tableViewObjectValueForTableColumnRow(TableView*, TableColumn* column, long row) {
    ZNRLayer* layer = layerForRow(static_cast<int>(row));
    if (!layer) return String::with("");
    const std::string identifier = layerTableColumnIdentifier(column);
    // The handle's value depends on the layer and the document's lock. Whether a given move may
    // happen is decided later, in tableViewShouldMoveRowToRow, which also asks about the page's
    // lock and permanent layers.
    if (identifier == KLTCustomTableViewReorderRowIdentifier) return toObject(layer->canRemoveLayer() && documentIsUnlocked());
    if (identifier == "name") return String::with(layer->layerName());
    if (identifier == "display") return toObject(layer->isVisible());
    if (identifier == "print") return toObject(layer->isPrintable());
    if (identifier == "locked") return toObject(layer->isLocked());
    if (identifier == "selected") {
        ZNRPage* page = currentPage();
        return page && page->selectedLayer() == layer ? toObject(true) : nullptr;
    }
    return String::with("");
}

void QVLayerInspector::tableViewWillDisplayCellForTableColumnRow(TableView*, Cell* cell, TableColumn* column,
                                                                 long row) {
    if (!cell) return;
    // The row's highlight is drawn behind it: a switch shows its own state,
    // not the "on" image a highlighted button cell would show.
    if (isLayerSwitchColumn(layerTableColumnIdentifier(column))) cell->setHighlighted(false);
    if (layerTableColumnIdentifier(column) != "name") return;
    ZNRLayer* layer = layerForRow(static_cast<int>(row));
    ZNRPage* page = currentPage();
    const float size = Font::systemFontSizeForControlSize(cell->controlSize());
    // Bold marks the page's selected layer, which may be another than the table's highlighted row.
    // Both cases set a font because the column's one cell draws row after row, and a bold font
    // would otherwise stay on for the next.
    const bool selected = layer && page && page->selectedLayer() == layer;
    cell->setFont((selected ? Font::boldSystemFontOfSize(size) : Font::systemFontOfSize(size)).get());
}

bool QVLayerInspector::tableViewShouldEditTableColumnRow(TableView*, TableColumn* column, long row) {
    ZNRLayer* layer = layerForRow(static_cast<int>(row));
    return layerTableColumnIdentifier(column) == "name" && layer && layer->canSetLayerName();
}

void QVLayerInspector::tableViewSetObjectValueForTableColumnRow(TableView*, Object* value, TableColumn* column,
                                                                long row) {
    ZNRLayer* layer = layerForRow(static_cast<int>(row));
    if (!layer) return;
    Ref<ZNRLayer> keep(layer);
    // Looked up before anything changes: the search goes by the layer's present name, and after a
    // rename it would gather a different set of layers.
    Ref<Array> sameNamed = sameNamedLayersForOption(layer);
    const std::string identifier = layerTableColumnIdentifier(column);
    const bool flag = fromObject<bool>(value);
    const std::string name = layer->localizedNameForUndo();
    if (identifier == "name") {
        // An unchanged name is dropped here, so ending an edit without typing makes no undo step.
        // The rename itself works on the table's selected row, not on `row`, so the edited row has
        // to be the selected one.
        if (value && value->description() != layer->layerName()) setLayerNameToForLayers(value->description(), sameNamed.get());
    } else if (identifier == "display") {
        // Turning display on is open to any layer; turning it off needs the layer's consent. If a
        // setter still throws, the undo name is skipped and the reason logged, and the steps after
        // the branches run as usual.
        if (flag || layer->canDisableDisplay()) {
            try {
                setLayerFlag(layer, sameNamed.get(), &ZNRLayer::setVisible, "setVisible:", flag);
                nameUndo(flag ? "set %@ should display" : "clear %@ should display", name);
            } catch (const Exception& e) {
                Log("%@", e.reason());
            }
        }
    } else if (identifier == "print") {
        setLayerFlag(layer, sameNamed.get(), &ZNRLayer::setPrintable, "setPrintable:", flag);
        nameUndo(flag ? "set %@ should print" : "clear %@ should print", name);
    } else if (identifier == "locked") {
        setLayerFlag(layer, sameNamed.get(), &ZNRLayer::setLocked, "setLocked:", flag);
        nameUndo(flag ? "lock %@" : "unlock %@", name);
    } else if (identifier == "selected") {
        // The value is ignored: a click on the tick of the layer already selected cannot clear it,
        // since this column chooses a layer and has no "off" of its own.
        if (ZNRPage* page = currentPage()) selectLayerAtIndex(page->indexOfLayer(layer));
    }
    ok(this);
    // The table chose the row to pass it the click; the layer inspected stays the one it was.
    if (isLayerSwitchColumn(identifier)) selectInspectedLayerRow();
}

void QVLayerInspector::tableViewSelectionDidChange(Notification* notification) {
    // A click on a row's switch flips the switch; the row is not chosen.
    auto* table = dynamicCast<TableView>(notification ? notification->object() : nullptr);
    if (TableColumn* pressed = pressedLayerSwitchColumn(table)) {
        // A switch that takes no click (a locked page) will not send its value to put the row back.
        Cell* cell = pressed->dataCell();
        if (!pressed->isEditable() || !cell || !cell->isEnabled()) selectInspectedLayerRow();
        return;
    }
    // A real choice of row ends here: its layer's name is remembered, and the next revert uses
    // that name to find the row again.
    if (ZNRLayer* layer = inspectedLayer()) revertLayer(layer);
}

void QVLayerInspector::selectInspectedLayerRow() {
    ZNRPage* page = currentPage();
    ZNRLayer* layer = page && !inspectedLayerName_.empty() ? page->layerWithName(inspectedLayerName_) : nullptr;
    if (!layersTableView_ || !layer) return;
    const int row = rowForLayerIndex(static_cast<int>(page->indexOfLayer(layer)));
    // The comparison also ends any round trip: if selecting the row notifies the delegate while
    // the mouse is still down, the second pass finds the right row selected and does nothing.
    if (layersTableView_->selectedRow() != row) layersTableView_->selectRow(row, false);
}

bool QVLayerInspector::tableViewShouldMoveRowToRow(TableView*, long fromRow, long toRow) {
    ZNRLayer* from = layerForRow(static_cast<int>(fromRow));
    ZNRLayer* to = layerForRow(static_cast<int>(toRow));
    // Layers move only among their own kind: the user's layers among
    // themselves, each permanent layer where it stands.
    return from && to && pageMayBeEdited() && !from->isPermanentLayer() && !to->isPermanentLayer();
}

void QVLayerInspector::tableViewDidMoveRowToRow(TableView* table, long fromRow, long toRow) {
    ZNRPage* page = currentPage();
    // Asked again before moving because a row without a layer could give a negative index, which
    // the casts below would turn into a huge unsigned one.
    if (!page || !tableViewShouldMoveRowToRow(table, fromRow, toRow)) {
        Log("%d %d", static_cast<int>(fromRow), static_cast<int>(toRow));
        return;
    }
    ZNRLayer* moved = layerForRow(static_cast<int>(fromRow));
    Ref<ZNRLayer> keep(moved);
    // Both rows are converted against the same count before the page changes. With five layers,
    // moving row 0 to row 2 moves index 4 to index 2.
    page->moveLayerAtIndex(static_cast<std::size_t>(layerIndexForRow(static_cast<int>(fromRow))),
                           static_cast<std::size_t>(layerIndexForRow(static_cast<int>(toRow))));
    nameUndo("reorder %@", moved->localizedNameForUndo());
    ok(this);
}

bool QVLayerInspector::tableViewShouldRemoveRow(TableView*, long row) {
    ZNRLayer* layer = layerForRow(static_cast<int>(row));
    return layer && layer->canRemoveLayer() && pageMayBeEdited();
}

ZNRLayer* QVLayerInspector::removingLayer() const { return dynamicCast<ZNRLayer>(removingLayer_.element()); }

void QVLayerInspector::tableViewWillRemoveRow(TableView*, bool leaving, long row) {
    if (!leaving) {
        putBackRemovingLayer();
        return;
    }
    // One layer can be held at a time; a second hold would lose track of where the first belongs.
    if (removingLayer_.isHolding())
        raise(NSInternalInconsistencyException, "Still have an old layer ready for removal");
    ZNRPage* page = currentPage();
    ZNRLayer* layer = layerForRow(static_cast<int>(row));
    if (!page || !layer) return;
    Ref<ZNRPage> owner(page);
    Ref<ZNRLayer> standIn = make<ZNRLayer>();
    removingLayer_.hold(
        layer, static_cast<std::size_t>(layerIndexForRow(static_cast<int>(row))), standIn.get(), page->undoManager(),
        [owner](Object* element, std::size_t at) {
            // Works on the page captured at the start of the drag, not on the current page, which
            // may have changed since. The index test covers a page that has lost layers in the
            // meantime.
            if (at < owner->numberOfLayers()) owner->replaceLayerAtIndex(at, dynamicCast<ZNRLayer>(element));
        },
        "Still have an old layer ready for removal");
    // Lets revert notice that the pane has moved to another page while the layer is still out.
    removingLayerPage_ = owner;
}

bool QVLayerInspector::tableViewRemoveRow(TableView*, long row) {
    try {
        Ref<Object> held = removingLayer_.putBackForRemoval();
        removingLayerPage_ = nullptr;
        ZNRPage* page = currentPage();
        ZNRLayer* layer = layerForRow(static_cast<int>(row));
        if (!page || !layer || !page->removeLayer(layer)) return false;
        nameUndo("remove %@", layer->localizedNameForUndo());
        ok(this);
        return true;
    } catch (const Exception&) {
        // An exception gives the same answer as a refused removal.
        return false;
    }
}
