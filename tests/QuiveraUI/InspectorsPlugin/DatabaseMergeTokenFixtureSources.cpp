// The database token sources made concrete for tests and display tests, as
// a data-source plug-in makes them: both answer the rentals model of the
// test fixtures, and are valid for a document whose master entity the
// model knows (the group source only while its group has group items).
#include "FixtureRentalsModel.h"

#include "QuiveraUIReporting/QVDatabaseGroupMergeTokenSource.h"

#include "QVKDataModeling/KLTEOFModel.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

KLTModel* QVFixtureRentalsModel() {
    static Ref<KLTModel> model = make<KLTEOFModel>()->initWithContentsOfFile(QUIVERA_RENTALS_MODEL);
    // Registered again after a test emptied the registry.
    if (model && KLTModel::modelNamed(model->name()) != model.get()) KLTModel::addModel(model);
    return model.get();
}

namespace {

KLTModel* fixtureRentalsModel() {
    return QVFixtureRentalsModel();
}

bool fixtureModelKnowsMasterEntity(ZNRDocument* document) {
    std::string entity = document ? ZNRDocumentMasterEntityName(document) : std::string();
    return !entity.empty() && fixtureRentalsModel() && fixtureRentalsModel()->entityNamed(entity);
}

} // namespace

class QVFixtureDatabaseMergeTokenSource : public QVDatabaseMergeTokenSource {
    NS_OBJECT(QVFixtureDatabaseMergeTokenSource, QVDatabaseMergeTokenSource)
    static void describeClass(ClassBuilder<QVFixtureDatabaseMergeTokenSource>&) {}

    std::string mergeTokenSourceName() const override { return "Rentals Tokens"; }
    std::string mergeTokenSourceDisplayName() const override { return "Rentals Tokens"; }
    KLTModel* model() override { return fixtureRentalsModel(); }
    bool isValidMergeTokenSourceForDocument(ZNRDocument* document) override {
        return fixtureModelKnowsMasterEntity(document);
    }

protected:
    QVFixtureDatabaseMergeTokenSource() = default;
};

class QVFixtureDatabaseGroupMergeTokenSource : public QVDatabaseGroupMergeTokenSource {
    NS_OBJECT(QVFixtureDatabaseGroupMergeTokenSource, QVDatabaseGroupMergeTokenSource)
    static void describeClass(ClassBuilder<QVFixtureDatabaseGroupMergeTokenSource>&) {}

    std::string mergeTokenSourceName() const override { return "Rentals Group Tokens"; }
    std::string mergeTokenSourceDisplayName() const override { return "Rentals Group Tokens"; }
    KLTModel* model() override { return fixtureRentalsModel(); }
    bool isValidMergeTokenSourceForDocument(ZNRDocument* document) override {
        ZNRBaseReportGroup* group = currentReportGroup();
        return fixtureModelKnowsMasterEntity(document) && group && group->numberOfGroupItems() > 0;
    }

protected:
    QVFixtureDatabaseGroupMergeTokenSource() = default;
};

NS_DEFINE_CLASS(QVFixtureDatabaseMergeTokenSource)
NS_DEFINE_CLASS(QVFixtureDatabaseGroupMergeTokenSource)
