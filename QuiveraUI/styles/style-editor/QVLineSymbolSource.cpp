/*
 * Collects the symbol names once, at construction, and converts between table rows and symbols
 * through that list. The no-symbol entry takes row 0, so the engine's names start at row 1. For
 * the symbol column the table receives the symbol object itself, not its name, and the column's
 * cell draws it.
 */
#include "QuiveraUI/styles/style-editor/QVLineSymbolSource.h"

#include "QuiveraEngine/styles/ZNRLineSymbol.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Geometry.h"

#include <algorithm>

NS_DEFINE_CLASS(QVLineSymbolSource)

using namespace ns;

void QVLineSymbolSource::describeClass(ClassBuilder<QVLineSymbolSource>& b) {
    NS_METHODS(b, indexForSymbol, symbolAtIndex, numberOfRowsInTableView)
        .method("tableView:objectValueForTableColumn:row:", &QVLineSymbolSource::tableViewObjectValue);
}

QVLineSymbolSource::QVLineSymbolSource() {
    symbolNames_.emplace_back(noSymbolEntry);
    // The engine lists its none symbol too; the no-symbol entry stands for it.
    for (const std::string& name : ZNRLineSymbol::symbolNames())
        if (name != ZNRLineSymbolName_None) symbolNames_.push_back(name);
}

unsigned QVLineSymbolSource::indexForSymbol(const ZNRLineSymbol* symbol) const {
    // Null and the engine's none symbol both search for the no-symbol entry, so both give 0.
    std::string name = symbol && !symbol->isNoneSymbol() ? symbol->symbolName() : noSymbolEntry;
    auto found = std::find(symbolNames_.begin(), symbolNames_.end(), name);
    return found == symbolNames_.end() ? NotFound : unsigned(found - symbolNames_.begin());
}

ZNRLineSymbol* QVLineSymbolSource::symbolAtIndex(unsigned index) const {
    // Row 0 is answered here, without asking the engine for the no-symbol entry.
    if (index == 0 || index >= symbolNames_.size()) return nullptr;
    return ZNRLineSymbol::symbolWithName(symbolNames_[index]);
}

Ref<Object> QVLineSymbolSource::tableViewObjectValue(TableView*, TableColumn* column, int row) const {
    auto* identifier = column ? dynamicCast<String>(column->identifier()) : nullptr;
    if (!identifier || identifier->description() != "symbol") return String::with("");
    // A negative row becomes a very large unsigned index, which the range check in symbolAtIndex
    // turns into null.
    return Ref<Object>(symbolAtIndex(unsigned(row)));
}
