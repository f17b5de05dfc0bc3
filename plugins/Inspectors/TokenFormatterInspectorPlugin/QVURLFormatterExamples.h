#pragma once
// The rows of the URL editor's examples table: a few formats and what each
// makes of the editor's sample URL, worked out by the formatter itself when
// the nib is loaded. The nib owns it; the editor does not drive the table.
#include "foundation/runtime/Object.h"

#include <string>
#include <utility>
#include <vector>

namespace ns {
class TableColumn;
class TableView;
template <class T>
class ClassBuilder;
} // namespace ns

class QVURLFormatterExamples : public ns::Object {
    NS_OBJECT(QVURLFormatterExamples, ns::Object)
    static void describeClass(ns::ClassBuilder<QVURLFormatterExamples>& b);

    // Each of `formats` beside what it makes of `sample`.
    static ns::Ref<QVURLFormatterExamples> examplesOfFormats(const std::vector<std::string>& formats, ns::Object* sample);

    long numberOfRowsInTableView(ns::TableView* table) const;
    // "format" shows the format, any other column what it makes.
    ns::Ref<ns::Object> tableViewObjectValueForTableColumnRow(ns::TableView* table, ns::TableColumn* column,
                                                             long row) const;

protected:
    QVURLFormatterExamples() = default;

private:
    std::vector<std::pair<std::string, std::string>> rows_;
};
