#pragma once
// A document of one page whose master report group is over rentals (with a
// total and a break), a second group over customers, a small rentals model
// (attributes, a derived attribute, the standard aggregates, one to-one and
// two to-many relationships), and the merge-token manager pointed at the
// document, as the palette leaves it.
#include "QuiveraUIReporting/QVDatabaseGroupMergeTokenSource.h"

#include "QVKDataModeling/KLTModel.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

ns::Ref<KLTModel> rentalsTestModel();

// The database sources made concrete with the test model; each counts the
// times its browser's first column was filled.
class RentalsTestDatabaseSource : public QVDatabaseMergeTokenSource {
    NS_OBJECT(RentalsTestDatabaseSource, QVDatabaseMergeTokenSource)
    static void describeClass(ns::ClassBuilder<RentalsTestDatabaseSource>&) {}
    ns::Ref<KLTModel> testModel = rentalsTestModel();
    int columnZeroFills = 0;
    KLTModel* model() override { return testModel.get(); }
    std::vector<ns::Ref<ns::Dictionary>> representedObjectsForBrowserColumn(ns::Browser* browser, long column) override;

protected:
    RentalsTestDatabaseSource() = default;
};

class RentalsTestGroupSource : public QVDatabaseGroupMergeTokenSource {
    NS_OBJECT(RentalsTestGroupSource, QVDatabaseGroupMergeTokenSource)
    static void describeClass(ns::ClassBuilder<RentalsTestGroupSource>&) {}
    ns::Ref<KLTModel> testModel = rentalsTestModel();
    KLTModel* model() override { return testModel.get(); }

protected:
    RentalsTestGroupSource() = default;
};

struct ReportingPageFixture : ::testing::Test {
    AppHarness harness;
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRBaseReportGroup> rentals, customers;
    // A table on the page, bound to nothing until a test binds it.
    ns::Ref<ZNRTable> table;

    ReportingPageFixture();
    // The manager's current document, as when the palette shows it.
    void showDocument(ZNRDocument* shown);
    void selectTable();
};
