// The database token sources over a small rentals model: the columns that
// relationships and aggregates open, what each column offers, the group
// source's group-item tokens, and the static report group.
#include "ReportingFixture.h"

#include "QuiveraUIReporting/QVDatabaseAttributeBrowserCell.h"
#include "QuiveraUIReporting/QuiveraUIReportingFramework.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowser.h"

#include "QVKDataModeling/KLTEntity.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRDatabaseGroupMergeToken.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/tokens/ZNRMergeRun.h"
#include "appkit/AttributeNames.h"
#include "appkit/Browser.h"
#include "appkit/Font.h"
#include "appkit/Matrix.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

using namespace ns;

namespace {

// Both token sources are tested through the same helpers, which read only what the source's
// browser shows. The helpers look the matrix up afresh on every call, so they follow a reload, and
// a column that is not open gives no matrix and so no rows.
template <class Source>
struct DatabasePage : ReportingPageFixture {
    Ref<Source> source = make<Source>();

    DatabasePage() {
        // The window comes first, then the revert, which brings column 0 up to date before a test
        // reads it.
        EXPECT_NE(source->window(), nullptr) << "the page loads";
        source->revert(nullptr);
    }
    // Finds a row by its property's key, such as `priceWithTax`, not by the title shown, which is
    // `Price With Tax`. Null means that the column is closed or that none of its rows has that
    // property; the result is a borrowed pointer.
    QVDatabaseAttributeBrowserCell* cell(long column, const std::string& name) const {
        Matrix* matrix = source->browser()->matrixInColumn(column);
        for (long row = 0; matrix && row < matrix->numberOfRows(); ++row) {
            auto* found = dynamicCast<QVDatabaseAttributeBrowserCell>(matrix->cellAtRow(row, 0));
            auto* property = found ? dynamicCast<KLTProperty>(found->property()) : nullptr;
            if (property && property->name() == name) return found;
        }
        return nullptr;
    }
    // Selects by program and sends no action, yet the tests find the next column open right after
    // it. A name that is not found is reported without ending the test, and the selection stays as
    // it was.
    void select(long column, const std::string& name) {
        Matrix* matrix = source->browser()->matrixInColumn(column);
        for (long row = 0; matrix && row < matrix->numberOfRows(); ++row)
            if (matrix->cellAtRow(row, 0) == cell(column, name)) return source->browser()->selectRowInColumn(row, column);
        ADD_FAILURE() << "no row " << name << " in column " << column;
    }
    // The order is the browser's own, so comparing with a list checks the sorting too. A closed
    // column and an empty one both give an empty list.
    std::vector<std::string> titles(long column) const {
        std::vector<std::string> all;
        Matrix* matrix = source->browser()->matrixInColumn(column);
        for (long row = 0; matrix && row < matrix->numberOfRows(); ++row) all.push_back(matrix->cellAtRow(row, 0)->stringValue());
        return all;
    }
};

using DatabaseColumns = DatabasePage<RentalsTestDatabaseSource>;
using GroupColumns = DatabasePage<RentalsTestGroupSource>;

// Walks one path a step at a time: `customer` is to-one, `customer.rentals` crosses its first
// to-many, and `customer.rentals.payments` would cross a second. The limit counts over the whole
// path, so the refusal in column 2 comes from the choice made in column 1.
TEST_F(DatabaseColumns, RelationshipsOpenColumnsAndAKeyPathCrossesAtMostOneToMany) {
    EXPECT_EQ(titles(0), (std::vector<std::string>{"@avg", "@count", "@max", "@min", "@sum", "Customer", "Payments", "Price",
                                                   "Price With Tax", "Rented On", "Title"}))
        << "attributes, derived attributes, relationships and aggregates, by name";
    EXPECT_EQ(source->browser()->titleOfColumn(0), "Rentals");
    QVDatabaseAttributeBrowserCell* customer = cell(0, "customer");
    QVDatabaseAttributeBrowserCell* payments = cell(0, "payments");
    ASSERT_TRUE(customer && payments);
    EXPECT_FALSE(customer->isLeaf() || customer->hasMergeToken() || customer->canDragOut());
    EXPECT_EQ(customer->branchImage(), QuiveraUIReportingFramework::imageNamed("ToOne"));
    EXPECT_EQ(payments->branchImage(), QuiveraUIReportingFramework::imageNamed("ToMany"));
    // Without this the two comparisons above would also hold for images that were not found, null
    // against null.
    EXPECT_NE(payments->branchImage(), nullptr);
    EXPECT_TRUE(cell(0, "title")->isLeaf() && cell(0, "title")->canDragOut());

    select(0, "customer");
    ASSERT_EQ(source->browser()->lastColumn(), 1);
    ZNRMergeToken* name = cell(1, "name")->mergeToken();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->entityName() + " " + name->keyPath(), "Rental customer.name") << "from the group's entity";
    EXPECT_TRUE(cell(1, "rentals")->isEnabled()) << "the first to-many of the path";

    select(1, "rentals");
    ASSERT_EQ(source->browser()->lastColumn(), 2);
    EXPECT_FALSE(cell(2, "payments")->isEnabled()) << "a second to-many is refused";
    EXPECT_TRUE(cell(2, "customer")->isEnabled()) << "a to-one still leads on";
    EXPECT_EQ(cell(2, "title")->mergeToken()->keyPath(), "customer.rentals.title");
    // The selection is in column 1, so that column is counted although column 2 is open, and its
    // relationship rows count along with the attributes.
    EXPECT_EQ(source->numberOfMergeTokens(), 0u + static_cast<unsigned>(titles(1).size()))
        << "the rows of the selected column";
}

// An aggregate keeps the entity and narrows the choice by value class: the second column lists the
// same properties, with those it cannot work on disabled rather than left out.
TEST_F(DatabaseColumns, AnAggregateOpensTheGroupEntityAgainOfferingOnlyItsValueClass) {
    select(0, "@sum");
    ASSERT_EQ(source->browser()->lastColumn(), 1);
    EXPECT_EQ(titles(1), (std::vector<std::string>{"Customer", "Payments", "Price", "Price With Tax", "Rented On", "Title"}))
        << "the report group's entity again, without aggregates";
    EXPECT_TRUE(cell(1, "price")->isEnabled());
    EXPECT_TRUE(cell(1, "priceWithTax")->isEnabled());
    EXPECT_FALSE(cell(1, "title")->isEnabled()) << "text is not summed";
    EXPECT_FALSE(cell(1, "rentedOn")->isEnabled());
    // The aggregate leads the path and the property follows, so the row's token already carries
    // both.
    EXPECT_EQ(cell(1, "price")->mergeToken()->keyPath(), "@sum.price");

    select(1, "price");
    ZNRMergeToken* token = source->mergeToken();
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->keyPath(), "@sum.price");
    EXPECT_EQ(token->valueClassName(), ZNRValueClassNameDecimalNumber) << "the aggregate's class";
    // Pointers are compared: the key paths are equal, so only identity shows that changing the
    // source's token leaves the row's alone.
    EXPECT_NE(token, cell(1, "price")->mergeToken()) << "a copy: the row keeps its own";
}

TEST_F(DatabaseColumns, ThePageAtItsFirstSizeShowsEveryNameWhole) {
    Browser* browser = source->browser();
    Matrix* matrix = browser->matrixInColumn(0);
    ASSERT_TRUE(matrix && matrix->numberOfRows() > 0);
    for (long row = 0; row < matrix->numberOfRows(); ++row) {
        auto* name = dynamicCast<QVDatabaseAttributeBrowserCell>(matrix->cellAtRow(row, 0));
        ASSERT_TRUE(name);
        // The cell measures its content alone; the browser turns that into the width a whole
        // column needs, and only then can it be set against the column's width.
        EXPECT_LE(browser->columnWidthForColumnContentWidth(name->sizeToFitWidth()), browser->columnWidth())
            << name->stringValue() << " is cut";
    }
}

TEST_F(DatabaseColumns, RowTitlesStylesAndDragsFollowTheProperty) {
    auto* rentedOn = cell(0, "rentedOn");
    EXPECT_EQ(rentedOn->stringValue(), "Rented On") << "a name made from the key";
    // The display name is changed on the model's property and no revert follows, so the next check
    // holds only if the row reads its title from the property when asked.
    dynamicCast<KLTProperty>(cell(0, "customer")->property())->setDisplayName(String::with("Renter"));
    EXPECT_EQ(cell(0, "customer")->stringValue(), "Renter") << "the model's display name";

    // Asks the row for its attributes with its own represented object. The fonts are then compared
    // by value with `isEqual`, as two rows need not share one object.
    auto fontOf = [](QVDatabaseAttributeBrowserCell* row) {
        return dynamicCast<Font>(row->stringAttributesForRepresentedObject(row->representedObject())->objectForKey(NSFontAttributeName));
    };
    EXPECT_TRUE(fontOf(cell(0, "payments"))->isEqual(fontOf(cell(0, "@sum")))) << "relationships and aggregates alike";
    EXPECT_FALSE(fontOf(cell(0, "payments"))->isEqual(fontOf(rentedOn))) << "bold beside a regular attribute";
    EXPECT_FALSE(fontOf(cell(0, "priceWithTax"))->isEqual(fontOf(rentedOn))) << "derived attributes stand apart";
    EXPECT_GT(cell(0, "payments")->sizeToFitWidth(), 10.0f);

    auto* payments = cell(0, "payments");
    // Starts false so that the check fails unless the call sets it; the next call shows that a
    // caller may pass null and use the return value alone.
    bool toMany = false;
    EXPECT_TRUE(payments->propertyIsRelationshipIsToMany(&toMany) && toMany);
    EXPECT_TRUE(payments->propertyIsRelationshipIsToMany(nullptr));
    // A pasteboard of its own keeps the test away from the shared drag pasteboard.
    Pasteboard* board = Pasteboard::pasteboardWithUniqueName();
    board->declareTypes({NSStringPboardType}, nullptr);
    payments->setDataForDragPasteboard(board);
    Ref<String> dragged = board->stringForType(NSStringPboardType);
    EXPECT_EQ(dragged ? dragged->string() : "", "payments") << "a to-many row drags its name";
}

TEST_F(DatabaseColumns, AStaticGroupLastsUntilAnotherDocumentIsSelectedReloadingOnceAndNotOnAPlainRevert) {
    int fills = source->columnZeroFills;
    source->revert(nullptr);
    EXPECT_EQ(source->columnZeroFills, fills) << "nothing changed: no reload";

    source->setReportGroup(customers.get());
    EXPECT_EQ(source->staticReportGroup(), customers.get());
    EXPECT_EQ(source->browser()->titleOfColumn(0), "Customers");
    EXPECT_EQ(titles(0).back(), "Rentals") << "the customer entity's properties";
    fills = source->columnZeroFills;
    source->documentDidChangeSelection(nullptr);
    EXPECT_EQ(source->staticReportGroup(), nullptr) << "the selection has a group of its own";

    Ref<ZNRDocument> other = make<ZNRDocument>();
    other->addPage();
    source->setReportGroup(customers.get());
    showDocument(other.get());
    // Taken after the new document is shown, so that a reload caused by showing it is not counted
    // against the notification.
    fills = source->columnZeroFills;
    NotificationCenter::defaultCenter()->postNotificationName(ZNRDocumentDidBecomeSelectedNotification, other.get());
    EXPECT_EQ(source->staticReportGroup(), nullptr);
    EXPECT_EQ(source->columnZeroFills, fills + 1) << "one reload";
    source->revert(nullptr);
    EXPECT_EQ(source->columnZeroFills, fills + 1);
}

TEST_F(DatabaseColumns, AStaticGroupIsHeldWeaklyAndOneRemovedFromItsDocumentShowsNothing) {
    {
        // `passing` is the test's only strong reference and ends with the block, so the source's
        // pointer must then read null rather than dangle.
        Ref<ZNRInMemoryReportGroup> passing = ZNRInMemoryReportGroup::reportGroup("Passing", "Rental");
        source->setReportGroup(passing.get());
        EXPECT_EQ(source->staticReportGroup(), passing.get());
    }
    EXPECT_EQ(source->staticReportGroup(), nullptr) << "the page does not keep a group alive";

    source->setReportGroup(customers.get());
    // The other way to lose a group: it is removed from the document by name, not released by the
    // test, so the page has to notice that the document no longer lists it.
    ZNRDocumentRemoveReportGroupWithName(document.get(), "Customers");
    source->revert(nullptr);
    EXPECT_TRUE(titles(0).empty()) << "a group that is gone offers nothing";
}

TEST_F(GroupColumns, GroupItemsComeFirstEachPrintingItsTemplateInParentheses) {
    auto name = ZNRDatabaseMergeToken::databaseMergeToken("Rental", "customer.name", ZNRValueClassNameString);
    // The model's customers have no `shoeSize`; the token can still be made, and the page has to
    // cope with a path that reaches no attribute.
    auto nowhere = ZNRDatabaseMergeToken::databaseMergeToken("Rental", "customer.shoeSize", ZNRValueClassNameString);
    rentals->groupItems().add(ZNRReportGroupBreakItem::reportGroupBreakItemWithMergeToken(name.get()).get());
    rentals->groupItems().add(ZNRReportGroupBreakItem::reportGroupBreakItemWithMergeToken(nowhere.get()).get());
    // A plain revert does not reload while the source sees no change; detaching first makes the
    // next revert read the new group items.
    source->didDetach();
    source->revert(nullptr);
    Matrix* matrix = source->browser()->matrixInColumn(0);
    ASSERT_EQ(matrix->numberOfRows(), 7) << "two group items, then the five aggregates";
    auto* first = dynamicCast<QVDatabaseAttributeBrowserCell>(matrix->cellAtRow(0, 0));
    ZNRMergeToken* token = first->mergeToken();
    ASSERT_NE(token, nullptr);
    EXPECT_TRUE(dynamicCast<ZNRDatabaseGroupMergeToken>(token));
    // The template shows the title of the last attribute, `Name`, while the key path below keeps
    // the whole way to it.
    EXPECT_EQ(token->templateString(), "(<<Name>>)");
    EXPECT_EQ(token->keyPath(), "customer.name");
    EXPECT_EQ(dynamicCast<KLTProperty>(first->property())->name(), "name") << "the attribute the key path reaches";
    auto* second = dynamicCast<QVDatabaseAttributeBrowserCell>(matrix->cellAtRow(1, 0));
    EXPECT_TRUE(second->hasMergeToken() && !second->property()) << "a path to nothing keeps its token alone";
    EXPECT_EQ(matrix->cellAtRow(2, 0)->stringValue(), "@avg");
}

TEST_F(GroupColumns, AGroupTokenFromThePalettePrintsItsGroupsItemsInAMerge) {
    // Customers with their rentals: the rentals group is a detail along
    // "rentals", named apart from its entity as a person may name it.
    auto rental = [](const char* title) {
        auto row = make<MutableDictionary>();
        row->setObjectForKey(String::with(title), "title");
        return Ref<Object>(row);
    };
    auto customer = [](const char* name, std::vector<Ref<Object>> rented) {
        auto row = make<MutableDictionary>();
        row->setObjectForKey(String::with(name), "name");
        // The key equals the detail group's key path set below; under another name the merge would
        // find no rentals for the customer.
        row->setObjectForKey(Array::with(rented).get(), "rentals");
        return Ref<Object>(row);
    };
    // Customers lead the merge, with one page set for each, and the rentals are reached from the
    // customer's row through the key path.
    rentals->setIsMaster(false);
    rentals->setKeyPath("rentals");
    customers->setIsMaster(true);
    // Only the master gets objects; the detail's rows come out of each customer's `rentals` array.
    dynamicCast<ZNRInMemoryReportGroup>(customers.get())
        ->setObjectArray({customer("Ada", {rental("Dune"), rental("Alien")}), customer("Bo", {rental("Heat")})});
    rentals->groupItems().add(ZNRReportGroupBreakItem::reportGroupBreakItemWithMergeToken(
                                  ZNRDatabaseMergeToken::databaseMergeToken("Rental", "title", ZNRValueClassNameString).get())
                                  .get());
    source->setReportGroup(rentals.get());
    source->didDetach();
    source->revert(nullptr);
    auto* row = dynamicCast<QVDatabaseAttributeBrowserCell>(source->browser()->matrixInColumn(0)->cellAtRow(0, 0));
    ASSERT_TRUE(row && dynamicCast<ZNRDatabaseGroupMergeToken>(row->mergeToken()))
        << "the group item's token first, not " << testing::PrintToString(titles(0));

    // Each customer's page set: the titles of its rentals, in the group's order, and their text printed.
    std::vector<std::string> values, printed;
    // The row's token is borrowed from the page's matrix, so nothing may reload the page until the
    // run is over.
    ZNRDocumentMergeRunWithParameters(document.get(), nullptr)->enumeratePageSets([&](const ZNRMergePageSet& set) {
        Ref<Array> titles = dynamicCast<Array>(set.valueForMergeToken(row->mergeToken()));
        std::string joined;
        for (std::size_t i = 0; titles && i < titles->count(); ++i) joined += (i ? "|" : "") + titles->objectAtIndex(i)->description();
        values.push_back(joined);
        printed.push_back(set.stringForMergeToken(row->mergeToken()));
        return true;
    });
    // Ada's rentals go in as Dune, Alien and come out as Alien, Dune: the group item on `title`
    // sorts them.
    EXPECT_EQ(values, (std::vector<std::string>{"Alien|Dune", "Heat"})) << "the rentals of each customer";
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_TRUE(printed[0].find("Alien") != std::string::npos && printed[0].find("Dune") != std::string::npos) << printed[0];
    EXPECT_TRUE(printed[1].find("Heat") != std::string::npos) << printed[1];
}

TEST_F(DatabaseColumns, TheAbstractBasesAreNeverOfferedAndWithoutAModelShowNothing) {
    Ref<QVDatabaseMergeTokenSource> base = make<QVDatabaseMergeTokenSource>();
    Ref<QVDatabaseGroupMergeTokenSource> group = make<QVDatabaseGroupMergeTokenSource>();
    for (QVDatabaseMergeTokenSource* abstract : {base.get(), static_cast<QVDatabaseMergeTokenSource*>(group.get())}) {
        EXPECT_FALSE(abstract->isValidMergeTokenSourceForDocument(document.get()));
        EXPECT_EQ(abstract->nibName(), "QVDatabaseMergeTokenSource");
        EXPECT_EQ(abstract->mergeTokenSourceDisplayName(), "Database Tokens");
        EXPECT_TRUE(abstract->respondsToSelector("staticReportGroup"));
    }
    EXPECT_EQ(base->displayOrder(), 50.0f);
    EXPECT_EQ(group->displayOrder(), 51.0f);
    EXPECT_EQ(base->mergeTokenClass(), ZNRDatabaseMergeToken::classObject());
    EXPECT_EQ(group->mergeTokenClass(), ZNRDatabaseGroupMergeToken::classObject());
    // The window loads even for a base class without a model, so the zero count below comes from
    // the missing model and not from a page that failed to load.
    ASSERT_NE(base->window(), nullptr);
    base->revert(nullptr);
    EXPECT_EQ(base->numberOfMergeTokens(), 0u) << "no model, no rows";
}

} // namespace
