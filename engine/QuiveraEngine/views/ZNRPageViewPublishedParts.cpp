// The page's table columns and their cells named by what a person reads
// there: the column's heading ("Title", "Title row", "Title end row"), or
// where that does not tell it from the others (no heading, or the same one
// as another's, as the "Header" of each column of a table drawn with the
// tool box) its place counted from the left ("Column 1", "Column 1 header");
// and its text boxes by the first line of their text.
#include "QuiveraEngine/views/ZNRPageView.h"

#include "QuiveraEngine/graphics/ZNRShape.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include "appkit/AttributedString.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/values/Array.h"
#include "foundation/text/String.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* rowOfCell(int dataCellType) {
    switch (dataCellType) {
    case 0: return "header";
    case ZNRTableColumnDataCellTypePrimary: return "row";
    case ZNRTableColumnDataCellTypeBreak: return "break row";
    case ZNRTableColumnDataCellTypeEnd: return "end row";
    default: return nullptr;
    }
}

} // namespace

ns::Ref<ns::Array> ZNRPageView::publishedParts() const {
    auto parts = ns::make<ns::MutableArray>();
    if (!page_) return parts;
    auto add = [&](const std::string& name, ns::Rect frame) {
        parts->addObject(
            ns::Array::with(std::vector<ns::Ref<ns::Object>>{ns::String::with(name), ns::toObject(frame)}).get());
    };
    for (const auto& layer : page_->layers()) {
        if (!layer->isVisible()) continue;
        for (const auto& graphic : layer->graphics()) {
            auto* table = ns::dynamicCast<ZNRTable>(graphic.get());
            if (!table) {
                auto* shape = ns::dynamicCast<ZNRShape>(graphic.get());
                const std::string text = shape && shape->attributedString() ? shape->attributedString()->string() : "";
                if (!text.empty()) add(text.substr(0, text.find('\n')), shape->convertRectToBase(shape->bounds()));
                continue;
            }
            std::vector<std::string> headings;
            for (const auto& column : table->columns()) {
                ns::AttributedString* heading = column->header()->attributedString();
                headings.push_back(heading ? heading->string() : std::string());
            }
            for (std::size_t index = 0; index < table->numberOfColumns(); ++index) {
                ZNRTableColumn* column = table->columnAtIndex(index);
                std::string title = headings[index];
                if (title.empty() || std::count(headings.begin(), headings.end(), title) > 1)
                    title = "Column " + std::to_string(index + 1);
                add(title, column->convertRectToBase(column->bounds()));
                std::vector<ZNRTableCell*> cells{column->header()};
                for (int type : {ZNRTableColumnDataCellTypePrimary, ZNRTableColumnDataCellTypeBreak,
                                 ZNRTableColumnDataCellTypeEnd})
                    cells.push_back(column->dataCellOfType(type));
                for (ZNRTableCell* cell : cells)
                    add(title + " " + rowOfCell(cell->dataCellType()), cell->convertRectToBase(cell->bounds()));
            }
        }
    }
    return parts;
}
