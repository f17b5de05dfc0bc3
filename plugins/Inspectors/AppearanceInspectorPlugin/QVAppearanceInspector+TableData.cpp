// The styles table's rows: what each column shows, editing a stroke's width
// in the "info" column, moving rows, and a row dragged out of the table.
#include "QVAppearanceInspector.h"

#include "ZNRGraphicStyle+BrowserInfo.h"

#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/styles/ZNRGraphicNoStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

#include <algorithm>

using namespace ns;

namespace {
std::string styleTableColumnIdentifier(TableColumn* column) {
    return column && column->identifier() ? column->identifier()->description() : std::string();
}
constexpr int noRepresentedRow = 0x7FFFFFFF;
} // namespace

long QVAppearanceInspector::numberOfRowsInTableView(TableView*) { return numberOfStyles(); }

Ref<Object> QVAppearanceInspector::tableViewObjectValueForTableColumnRow(TableView*, TableColumn* column, long row) {
    ZNRGraphicStyle* style = styleAtIndex(styleIndexForRow(static_cast<int>(row)));
    if (!style) return nullptr;
    const std::string identifier = styleTableColumnIdentifier(column);
    if (identifier == "type") return String::with(style->typeDescription());
    if (identifier == "info") return String::with(ZNRStyleStringParameterForDocument(style, currentDocument()));
    if (identifier == "sample") return Ref<Object>(style);
    if (identifier == KLTCustomTableViewReorderRowIdentifier) return toObject(true);
    return String::with("");
}

bool QVAppearanceInspector::tableViewShouldEditTableColumnRow(TableView*, TableColumn* column, long row) {
    return styleTableColumnIdentifier(column) == "info" &&
           ZNRStyleHasStringParameter(styleAtIndex(styleIndexForRow(static_cast<int>(row))));
}

void QVAppearanceInspector::tableViewSetObjectValueForTableColumnRow(TableView*, Object* value, TableColumn* column,
                                                                     long row) {
    ZNRGraphic* g = graphic();
    const int index = styleIndexForRow(static_cast<int>(row));
    ZNRGraphicStyle* style = styleAtIndex(index);
    if (!g || !style || !value || styleTableColumnIdentifier(column) != "info") return;
    Ref<ZNRGraphicStyle> changed = ZNRStyleWithStyleStringParameter(style, value->description(), this);
    if (!changed) return;
    g->replaceStyleAtIndexWithStyle(static_cast<std::size_t>(index), changed.get());
    nameUndo("edit style");
    ok(this);
}

void QVAppearanceInspector::tableViewDidMoveRowToRow(TableView*, long fromRow, long toRow) {
    if (fromRow < 0 || toRow < 0) return;
    moveStyleAtRowIndexToRowIndex(static_cast<unsigned>(fromRow), static_cast<unsigned>(toRow));
}

void QVAppearanceInspector::tableViewSelectionDidChange(Notification*) {
    int row = stylesTableView() ? stylesTableView()->selectedRow() : -1;
    selectedStyleIndex_ = row >= 0 ? styleIndexForRow(row) : noStyleIndex;
    if (styleEditor()) styleEditor()->setStyle(styleAtIndex(selectedStyleIndex_));
}

ZNRGraphicStyle* QVAppearanceInspector::removingStyle() const {
    return dynamicCast<ZNRGraphicStyle>(removingStyle_.element());
}

void QVAppearanceInspector::tableViewWillRemoveRow(TableView*, bool leaving, long row) {
    ZNRGraphic* g = graphic();
    if (!leaving) {
        if (removingStyle_.putBack()) updateSwatch();
        removingStyleGraphic_ = nullptr;
        return;
    }
    if (removingStyle_.isHolding())
        raise(NSInternalInconsistencyException, "Still have an old style ready for removal");
    const int index = styleIndexForRow(static_cast<int>(row));
    ZNRGraphicStyle* style = styleAtIndex(index);
    if (!g || !style) return;
    Ref<ZNRGraphic> owner(g);
    removingStyle_.hold(
        style, static_cast<std::size_t>(index), ZNRGraphicNoStyle::noStyle().get(), g->undoManager(),
        [owner](Object* element, std::size_t at) {
            if (at < owner->numberOfStyles())
                owner->replaceStyleAtIndexWithStyle(at, dynamicCast<ZNRGraphicStyle>(element));
        },
        "Still have an old style ready for removal");
    removingStyleGraphic_ = owner;
    updateSwatch();
}

bool QVAppearanceInspector::tableViewRemoveRow(TableView*, long row) {
    try {
        removingStyle_.putBackForRemoval();
        removingStyleGraphic_ = nullptr;
        ZNRGraphic* g = graphic();
        const int removed = styleIndexForRow(static_cast<int>(row));
        if (!g || removed < 0 || removed >= numberOfStyles()) return false;
        g->removeStyleAtIndex(static_cast<std::size_t>(removed));
        nameUndo("remove style");
        const int left = numberOfStyles();
        int& selected = selectedStyleIndex_;
        if (left == 0 || selected == noStyleIndex) selected = noStyleIndex;
        else if (removed == selected) selected = std::min(selected, left - 1);
        else if (selected > removed) selected -= 1;
        ok(this);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

ZNRGraphicStyle* QVAppearanceInspector::tableViewRepresentedObjectForRow(TableView*, long row) {
    if (row == noRepresentedRow) return nullptr;
    return styleAtIndex(styleIndexForRow(static_cast<int>(row)));
}

Ref<Array> QVAppearanceInspector::tableViewPasteboardTypesForRow(TableView*, long) {
    return Array::withStrings({QuiveraEngineStylePasteboardType});
}
