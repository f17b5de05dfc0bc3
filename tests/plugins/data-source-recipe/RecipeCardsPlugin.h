#pragma once
// The plug-in half of the data source that docs/recipe-data-source.md
// builds: its principal class, the source described once, and the model
// inspector and token page that show a document's cards. In the product
// these two files are a plug-in bundle (".qvui") beside its string table.
#include "QuiveraUI/QVPlugin.h"
#include "QuiveraUIReporting/QVDatabaseMergeTokenSource.h"
#include "QuiveraUIReporting/QVDatabaseModelInspector.h"
#include "QuiveraUIReporting/QVFileDataSource.h"

QV_PRINCIPAL_CLASS(RecipeCardsPlugin);

const QVFileDataSource& RecipeCardsDataSource();

class RecipeCardsModelInspector : public QVDatabaseModelInspector {
    NS_OBJECT(RecipeCardsModelInspector, QVDatabaseModelInspector)
    static void describeClass(ns::ClassBuilder<RecipeCardsModelInspector>&) {}

    std::string inspectorName() const override { return "Recipe Cards Model Inspector"; }
    bool isValidInspectorForDocument(ZNRDocument* document) override {
        return RecipeCardsDataSource().resourceOfDocument(document) != nullptr;
    }
    std::string reportGroupClassName() override { return RecipeCardsDataSource().reportGroupClassName(); }
    KLTModel* model() override { return RecipeCardsDataSource().modelOfDocument(currentDocument()); }

protected:
    RecipeCardsModelInspector() = default;
};

class RecipeCardsMergeTokenSource : public QVDatabaseMergeTokenSource {
    NS_OBJECT(RecipeCardsMergeTokenSource, QVDatabaseMergeTokenSource)
    static void describeClass(ns::ClassBuilder<RecipeCardsMergeTokenSource>&) {}

    std::string mergeTokenSourceName() const override { return "Recipe Cards Tokens"; }
    // Once the document has its cards and reports on one of the entities.
    bool isValidMergeTokenSourceForDocument(ZNRDocument* document) override;
    KLTModel* model() override;

protected:
    RecipeCardsMergeTokenSource() = default;
};
