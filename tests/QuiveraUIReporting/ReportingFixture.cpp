/*
 * Builds the data that the reporting page tests share. The model is three entities tied together
 * by named relationships, and the test sources answer it as their own. The page fixture fills a
 * document with two report groups and a table, then shows it through the merge-token manager,
 * which is where the sources look for the current document. Tests move the page on by showing
 * another document or by selecting the table, and then revert the source.
 */
#include "ReportingFixture.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"

#include "QVKDataModeling/KLTEntity.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/NumberFormatter.h"

using namespace ns;

NS_DEFINE_CLASS_UNLISTED(RentalsTestDatabaseSource)
NS_DEFINE_CLASS_UNLISTED(RentalsTestGroupSource)

namespace {

template <class Kind = KLTAttribute>
Ref<Kind> fixtureAttribute(KLTEntity* entity, const char* name, const char* valueClass) {
    Ref<Kind> attribute = make<Kind>();
    attribute->setName(name);
    attribute->setValueClassName(valueClass);
    entity->addAttribute(attribute);
    return attribute;
}

// The destination is given by name, so a relationship can be described before its entity has
// joined a model.
void fixtureRelationship(KLTEntity* entity, const char* name, const char* destination, bool toMany) {
    Ref<KLTRelationship> relationship = make<KLTRelationship>();
    relationship->setName(name);
    relationship->setDestinationEntityName(destination);
    relationship->setToMany(toMany);
    entity->addRelationship(relationship);
}

} // namespace

Ref<KLTModel> rentalsTestModel() {
    Ref<KLTModel> model = make<KLTModel>();
    Ref<KLTEntity> rental = make<KLTEntity>(), customer = make<KLTEntity>(), payment = make<KLTEntity>();
    rental->setName("Rental");
    customer->setName("Customer");
    payment->setName("Payment");
    fixtureAttribute(rental.get(), "title", ZNRValueClassNameString);
    fixtureAttribute(rental.get(), "price", ZNRValueClassNameDecimalNumber);
    fixtureAttribute(rental.get(), "rentedOn", ZNRValueClassNameDate);
    // The template argument makes this one a derived attribute. The others take the plain default
    // kind.
    fixtureAttribute<KLTDerivedAttribute>(rental.get(), "priceWithTax", ZNRValueClassNameDecimalNumber);
    fixtureRelationship(rental.get(), "customer", "Customer", false);
    fixtureRelationship(rental.get(), "payments", "Payment", true);
    fixtureAttribute(customer.get(), "name", ZNRValueClassNameString);
    fixtureRelationship(customer.get(), "rentals", "Rental", true);
    fixtureAttribute(payment.get(), "amount", ZNRValueClassNameDecimalNumber);
    // The entities join the model last, with their attributes and relationships already in place.
    for (const auto& entity : {rental, customer, payment}) model->addEntity(entity);
    return model;
}

std::vector<Ref<Dictionary>> RentalsTestDatabaseSource::representedObjectsForBrowserColumn(Browser* browser,
                                                                                         long column) {
    // Opening deeper columns is not counted, so a rise in the count means that the browser was
    // filled again from its root.
    if (column == 0) ++columnZeroFills;
    return QVDatabaseMergeTokenSource::representedObjectsForBrowserColumn(browser, column);
}

ReportingPageFixture::ReportingPageFixture() {
    document->addPage();
    document->setSelectedPage(document->pageAtIndex(0));
    rentals = Ref<ZNRBaseReportGroup>(ZNRInMemoryReportGroup::reportGroup("Rentals", "Rental").get());
    rentals->setIsMaster(true);
    Ref<ZNRDatabaseMergeToken> price = ZNRDatabaseMergeToken::databaseMergeToken("Rental", "price", ZNRValueClassNameDecimalNumber);
    // The token is finished before the total item is made from it. The page tests expect the title
    // "Total:Price", which rests on this display name.
    price->setDisplayName("Price");
    price->setDefaultLength(9);
    price->setFormatter(make<NumberFormatter>().get());
    rentals->totalItems().add(ZNRReportGroupTotalItem::totalItemWithMergeToken("sum", price.get()).get());
    // The break's key path crosses the to-one customer relationship. Its token gets no display
    // name here, and the tests still expect "Break:Name".
    rentals->breakItems().add(
        ZNRReportGroupBreakItem::reportGroupBreakItemWithMergeToken(
            ZNRDatabaseMergeToken::databaseMergeToken("Rental", "customer.name", ZNRValueClassNameString).get())
            .get());
    ZNRDocumentAddReportGroup(document.get(), rentals.get());
    customers = Ref<ZNRBaseReportGroup>(ZNRInMemoryReportGroup::reportGroup("Customers", "Customer").get());
    ZNRDocumentAddReportGroup(document.get(), customers.get());
    table = make<ZNRTable>();
    table->setBounds(Rect{{72, 72}, {200, 100}});
    document->pageAtIndex(0)->addGraphic(table.get());
    // Shown last, when the groups and the table are in place.
    showDocument(document.get());
}

void ReportingPageFixture::showDocument(ZNRDocument* shown) {
    // The answered list of sources is dropped. The call is made because it also sets the manager's
    // current document.
    QVMergeTokenManager::sharedMergeTokenManager()->validMergeTokenSourcesForDocument(shown);
}

void ReportingPageFixture::selectTable() {
    // This adds to the page's selection and does not clear what was selected before.
    document->pageAtIndex(0)->addGraphicToSelection(table.get());
}
