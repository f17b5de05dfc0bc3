/*
 * Holds the one shared description of the recipe cards source and lets the token page work through
 * it. The page's validity check looks at the document passed in, whereas its model comes from
 * whichever document the merge token manager holds as current.
 */
#include "RecipeCardsPlugin.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"

#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(RecipeCardsPlugin)
NS_DEFINE_CLASS(RecipeCardsModelInspector)
NS_DEFINE_CLASS(RecipeCardsMergeTokenSource)

const QVFileDataSource& RecipeCardsDataSource() {
    static const QVFileDataSource source({.resourceClassName = "RecipeCardsResource",
                                          .applicationName = "Recipes",
                                          .applicationIconName = "Recipes",
                                          .modelInspectorName = "Recipe Cards Model Inspector",
                                          .referencesOriginal = true});
    return source;
}

bool RecipeCardsMergeTokenSource::isValidMergeTokenSourceForDocument(ZNRDocument* document) {
    // Both must hold: cards attached, and a non-empty master entity name. Attaching a file alone
    // is not enough.
    return RecipeCardsDataSource().resourceOfDocument(document) &&
           !ZNRDocumentMasterEntityName(document).empty();
}

KLTModel* RecipeCardsMergeTokenSource::model() {
    return RecipeCardsDataSource().modelOfDocument(
        QVMergeTokenManager::sharedMergeTokenManager()->currentDocument());
}
