/*
 * Feeds a table from a stored list of pairs, each a format and its result. The factory fills the
 * list by running one formatter over the sample with each format in turn. The table's later
 * questions about row count and cells are answered from that list, so nothing is formatted while
 * it draws.
 */
#include "QVURLFormatterExamples.h"

#include "QVKFoundation/formatters/KLTURLFormatter.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

using namespace ns;

NS_DEFINE_CLASS(QVURLFormatterExamples)

void QVURLFormatterExamples::describeClass(ClassBuilder<QVURLFormatterExamples>& b) {
    NS_METHODS(b, numberOfRowsInTableView)
        .method("tableView:objectValueForTableColumn:row:", &QVURLFormatterExamples::tableViewObjectValueForTableColumnRow);
}

Ref<QVURLFormatterExamples> QVURLFormatterExamples::examplesOfFormats(const std::vector<std::string>& formats,
                                                                     Object* sample) {
    auto examples = make<QVURLFormatterExamples>();
    auto formatter = make<KLTURLFormatter>();
    for (const std::string& format : formats) {
        formatter->setUrlFormatString(format);
        // A sample that the formatter cannot turn into text leaves the result empty but keeps the
        // row.
        examples->rows_.emplace_back(format, formatter->stringForObjectValue(sample).value_or(""));
    }
    return examples;
}

long QVURLFormatterExamples::numberOfRowsInTableView(TableView*) const { return static_cast<long>(rows_.size()); }

Ref<Object> QVURLFormatterExamples::tableViewObjectValueForTableColumnRow(TableView*, TableColumn* column,
                                                                         long row) const {
    // Checked before the cast below, which would turn a row of -1 into a huge index.
    if (row < 0 || row >= numberOfRowsInTableView(nullptr)) return nullptr;
    const auto& [format, shown] = rows_[static_cast<std::size_t>(row)];
    const bool formatColumn = column && column->identifier() && column->identifier()->description() == "format";
    return String::with(formatColumn ? format : shown);
}
