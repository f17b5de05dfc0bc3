#pragma once
// The data source of the line-symbol tables: the no-symbol entry first, then
// every registered symbol in the engine's order.
#include "foundation/runtime/Object.h"

#include <string>
#include <vector>

class ZNRLineSymbol;
namespace ns {
class TableColumn;
class TableView;
template <class T>
class ClassBuilder;
} // namespace ns

class NS_EXPORT QVLineSymbolSource : public ns::Object {
    NS_OBJECT(QVLineSymbolSource, ns::Object)
    static void describeClass(ns::ClassBuilder<QVLineSymbolSource>& b);

    // The entry that stands for a bare line end.
    static constexpr const char* noSymbolEntry = "<<NoSymbol>>";
    // Nil gives the no-symbol entry's index; a name not listed gives NotFound.
    unsigned indexForSymbol(const ZNRLineSymbol* symbol) const;
    // Nil for the no-symbol entry (and past the end).
    ZNRLineSymbol* symbolAtIndex(unsigned index) const;
    const std::vector<std::string>& symbolNames() const { return symbolNames_; }
    int numberOfRowsInTableView(ns::TableView*) const { return int(symbolNames_.size()); }
    ns::Ref<ns::Object> tableViewObjectValue(ns::TableView* table, ns::TableColumn* column, int row) const;

protected:
    QVLineSymbolSource();

private:
    std::vector<std::string> symbolNames_;
};
