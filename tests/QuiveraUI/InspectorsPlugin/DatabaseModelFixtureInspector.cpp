// The database model inspector made concrete for tests and display tests, as
// a data-source plug-in makes it: the rentals model of the test fixtures and
// the engine's plain report groups. It is valid for a document described as
// a rentals report, or whose master entity the model knows.
#include "FixtureRentalsModel.h"

#include "QuiveraUIReporting/QVDatabaseModelInspector.h"

#include "QVKDataModeling/KLTModel.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

class QVFixtureDatabaseModelInspector : public QVDatabaseModelInspector {
    NS_OBJECT(QVFixtureDatabaseModelInspector, QVDatabaseModelInspector)
    static void describeClass(ClassBuilder<QVFixtureDatabaseModelInspector>&) {}

    std::string inspectorName() const override { return "Rentals Model Inspector"; }
    std::string inspectorDisplayName() override { return "Rentals"; }
    std::string reportGroupClassName() override { return "ZNRReportGroup"; }
    KLTModel* model() override { return QVFixtureRentalsModel(); }
    std::string entityBrowserTitleOfColumnZero() override { return "Rentals"; }
    bool isValidInspectorForDocument(ZNRDocument* document) override {
        if (!document) return false;
        if (document->documentDescription() == "Rentals report") return true;
        std::string entity = ZNRDocumentMasterEntityName(document);
        return !entity.empty() && model() && model()->entityNamed(entity);
    }

protected:
    QVFixtureDatabaseModelInspector() = default;
};

NS_DEFINE_CLASS(QVFixtureDatabaseModelInspector)
