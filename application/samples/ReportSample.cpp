/*
 * Builds a one-page report over nine orders held in memory and saves it as a package. The orders
 * go into a report group that sorts by customer, breaks on region, groups by customer and keeps
 * totals. Merge tokens then read that group from two places: a heading that tells the group's
 * state, and a table whose data, break and end cells show fields and totals. The tokens find the
 * group through its name "Orders" or its entity "Order", so these strings must agree throughout.
 */
#include "ReportSample.h"

#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenText.h"
#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"

#include "appkit/MutableAttributedString.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"

#include <vector>

namespace {

using State = ZNRReportGroupStateMergeToken;
using ReportPiece = ZNRMergeTokenTextPiece;

// A token for one field of the "Order" entity; text unless another value class is given, as for
// the amount.
ns::Ref<ZNRMergeToken> orderField(const char* key, const char* valueClass = ZNRValueClassNameString) {
    return ZNRDatabaseMergeToken::databaseMergeToken("Order", key, valueClass);
}

// Builds one order as a dictionary; its keys are the field names used by the sorting, the break,
// the groups and the totals below.
ns::Ref<ns::Object> order(const char* region, const char* customer, const char* product, double amount) {
    auto record = ns::make<ns::MutableDictionary>();
    record->setObjectForKey(ns::String::with(region).get(), "region");
    record->setObjectForKey(ns::String::with(customer).get(), "customer");
    record->setObjectForKey(ns::String::with(product).get(), "product");
    record->setObjectForKey(ns::Number::withDouble(amount).get(), "amount");
    return record;
}

} // namespace

bool writeReportSample(const std::string& path, std::string* error) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    document->setDocumentDescription("A report: orders per customer within each region");
    // The first argument is the group's name and the second its entity. The heading's tokens and
    // the fields look it up by "Order", the totals by "Orders".
    auto orders = ZNRInMemoryReportGroup::reportGroup("Orders", "Order");
    orders->setIsMaster(true);
    // The records are not in region or customer order. By region the amounts come to 73.5 for
    // North, 35.5 for South and 82 for West, 191 together, which is handy for checking a printed
    // report.
    orders->setObjectArray(
        {order("North", "Harbour Books", "Atlas", 42.5), order("South", "Kiwi Crafts", "Paper", 12),
         order("North", "Alder & Co", "Pens", 8.75), order("South", "Kiwi Crafts", "Ink", 20),
         order("North", "Harbour Books", "Maps", 17), order("West", "Otter Print", "Toner", 64),
         order("North", "Alder & Co", "Folders", 5.25), order("South", "Bay Stationers", "Tape", 3.5),
         order("West", "Otter Print", "Paper", 18)});
    orders->sortOrderings().add(KLTSortOrdering::sortOrderingWithKey("customer", "compareAscending:").get());
    // Region is the outer level, where a total row is drawn when the value changes.
    orders->breakItems().add(
        ZNRReportGroupBreakItem::reportGroupBreakItemWithMergeToken(orderField("region").get()).get());
    // Customer is the inner level. The nine orders fall into five region and customer pairs: two
    // in North, two in South and one in West.
    orders->groupItems().add(
        ZNRReportGroupBreakItem::reportGroupBreakItemWithMergeToken(orderField("customer").get()).get());
    // The amount is totalled as a number; the table's "sum" tokens below refer to this field.
    orders->totalItems().add(ZNRReportGroupTotalItem::reportGroupTotalItemWithMergeToken(
                                 orderField("amount", ZNRValueClassNameNumber).get())
                                 .get());
    orders->totalItems().add(ZNRReportGroupTotalItem::totalItem("count", "product", "Order").get());
    ZNRDocumentAddReportGroup(document.get(), orders.get());
    ZNRDocumentSetMasterEntityName(document.get(), "Order");

    auto* page = document->pages().front().get();
    auto heading = ns::make<ZNRParagraphText>();
    // Literal text and tokens alternate, so the sentence follows the group's settings: change the
    // sorting or the break above and the heading changes with it.
    heading->setAttributedString(
        ZNRMergeTokenText({"Orders per customer\n",
                           State::reportGroupRowCountMergeTokenWithEntityName("Order"), " orders of ",
                           State::reportGroupNameMergeTokenWithEntityName("Order"), " in ",
                           State::reportGroupGroupCountMergeTokenWithEntityName("Order"),
                           " groups; sorted by ", State::reportGroupSortedByTokenWithEntityName("Order"),
                           ", grouped by ", State::reportGroupGroupByTokenWithEntityName("Order"),
                           ", breaking on ", State::reportGroupBreakOnTokenWithEntityName("Order"), "."})
            .get());
    heading->setAutosizeToText(false);
    heading->setBounds({{72, 680}, {460, 60}});
    page->addGraphic(heading.get());

    // Describes a column before it is built: the token for its data rows and the pieces for its
    // break and end rows. An empty list leaves that cell as the table column made it.
    struct ReportColumn {
        const char* header;
        ns::Ref<ZNRMergeToken> token;
        std::vector<ReportPiece> breakRow;
        std::vector<ReportPiece> endRow;
    };
    // The key must name the same group, break field and totalled field as the items set above,
    // otherwise it points at no total of this report.
    auto regionTotal =
        State::stateToken("Orders", State::breakTotalKey("Orders", "region", "sum", "amount", true),
                          ZNRValueClassNameNumber, "Region Total");
    // The flag of the total token differs by place: false in the data rows for the sum so far,
    // true in the end row for the sum of all orders.
    std::vector<ReportColumn> columns{
        {"No.", State::reportGroupGroupNumberMergeTokenWithEntityName("Order"), {}, {}},
        {"Region", orderField("region"), {"Region total"}, {"All regions"}},
        {"Customer", orderField("customer"), {}, {}},
        {"Running total",
         State::totalToken("Orders", "sum", "amount", false),
         {regionTotal},
         {State::totalToken("Orders", "sum", "amount", true)}},
    };
    auto table = ns::make<ZNRTable>();
    for (auto& c : columns) {
        // The width goes by the header's first letter: "No." gets 40 and the other three 120 each,
        // 400 in all. Another header starting with N would get the narrow width too.
        auto column =
            ZNRTableColumn::tableColumnWithMergeTokenWidth(c.token.get(), c.header[0] == 'N' ? 40 : 120);
        column->header()->setAttributedString(ns::AttributedString::with(c.header).get());
        // Only the region and running total columns fill their break and end cells.
        if (!c.breakRow.empty())
            column->dataCellOfType(ZNRTableColumnDataCellTypeBreak)
                ->setAttributedString(ZNRMergeTokenText(c.breakRow).get());
        if (!c.endRow.empty())
            column->dataCellOfType(ZNRTableColumnDataCellTypeEnd)
                ->setAttributedString(ZNRMergeTokenText(c.endRow).get());
        table->addColumn(column.get());
    }
    // Column 1 is Region, counting from 0, so the columns must be in place first. A region is not
    // printed again on successive rows that share it.
    table->columnAtIndex(1)->setRepeatSameValue(false);
    // The break and end cells filled above are drawn only because of these two actions.
    table->setBreakActions(ZNRTableDrawAlternativeOnBreak);
    table->setEndOfDataActions(ZNRTableDrawAlternativeOnEndOfData);
    // Keeps the width that the columns gave and ends at y 660, 20 below the heading.
    table->setBounds({{72, 380}, {table->bounds().size.width, 280}});
    table->setMergeDataSource(orders.get());
    // Rows stand for groups and not for single orders, which is why the first column shows a group
    // number and the table needs five data rows for nine orders.
    table->setIterateByGroup(true);
    page->addGraphic(table.get());

    // Saving comes last, once the group, the heading and the table are all in the document; a
    // failure is reported through `error`.
    return ZNRDocumentPackage::write(document.get(), path, error);
}
