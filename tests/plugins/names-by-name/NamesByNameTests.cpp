// Operations other bundles, nibs and scripts reach by name answer there:
// each is looked up in its class's method table after the bundles are loaded
// as the program loads them (a category enters its names only then). The
// table's arity check comes from the selector, so a name registered with
// other arguments is refused when its class is made.
#include "foundation/files/Bundle.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Selector.h"

#include <gtest/gtest.h>

#include <string>

using namespace ns;

namespace {

enum class Side { instance, classSide };

TEST(NamesByName, EveryOperationOthersSendByNameIsInItsClasssTable) {
    for (const char* path : {QUIVERA_LAYER_INSPECTOR_PLUGIN, QUIVERA_TABLE_INSPECTOR_PLUGIN,
                             QUIVERA_TOKEN_FORMATTER_INSPECTOR_PLUGIN, QUIVERA_RESOURCE_INSPECTOR_PLUGIN,
                             QUIVERA_USER_DEFINED_TOKENS_PLUGIN, QUIVERA_ITUNES_BROWSER_PLUGIN,
                             QUIVERA_EOMODEL_PLUGIN_BUNDLE, QUIVERA_IPHOTO_PLUGIN_BUNDLE}) {
        Bundle* bundle = Bundle::bundleWithPath(path);
        std::string error;
        ASSERT_TRUE(bundle && bundle->load(&error)) << path << ": " << error;
    }
    struct Name {
        const char* className;
        const char* selector;
        Side side;
    } names[] = {
        // The layer pane, its document group and the array processor behind its Option edits.
        {"QVLayerInspector", "selectedLayer", Side::instance},
        {"QVLayerInspector", "buttonCellWithImagesNamed:and:inBundle:", Side::classSide},
        {"QVLayerInspector", "validateMenuItem__ifUnlocked:", Side::instance},
        {"QVLayerInspector", "validateMenuItem__ifUnlockedAndLayers:", Side::instance},
        {"QVLayerInspector", "validateMenuItem__ifUnlockedAndSelection:", Side::instance},
        {"ZNRDocument", "pageLayersWithName:", Side::instance},
        {"NSArray", "makeObjectsInvoke", Side::instance},
        {"KLTArrayInvocationProcessor", "arrayInvocationWithArray:", Side::classSide},
        {"KLTArrayInvocationProcessor", "initWithArray:", Side::instance},
        {"KLTArrayInvocationProcessor", "methodSignatureForSelector:", Side::instance},
        {"KLTArrayInvocationProcessor", "forwardInvocation:", Side::instance},
        {"NSArray", "arrayByFilteringUsingSelectors:count:", Side::instance},
        // The column pane's font and colour helpers.
        {"QVTableColumnInspector", "fontsForTable:fromHeader:", Side::instance},
        {"QVTableColumnInspector", "revertFontView:withFonts:", Side::instance},
        {"QVTableColumnInspector", "revertFontView:fromAttributedString:range:typingAttributes:", Side::instance},
        {"QVTableColumnInspector", "revertFontView:fromTextView:", Side::instance},
        {"QVTableColumnInspector", "revertColours:fromAttributedString:range:typingAttributes:", Side::instance},
        // Formatter and resource editors.
        {"QVDateFormatterEditor", "commonDateFormatters", Side::classSide},
        {"QVImageResourceView", "dragOutImageResource:event:", Side::instance},
        // The database token sources and model pane.
        {"QVDatabaseMergeTokenSource", "browser:propertiesByFilteringProperties:forColumn:", Side::instance},
        {"QVDatabaseMergeTokenSource", "numberOfToManyRelationshipsForProperties:", Side::instance},
        {"QVDatabaseGroupMergeTokenSource", "attributeForEntity:keyPath:", Side::instance},
        {"QVDatabaseAttributeBrowserCell", "propertyIsRelationshipIsToMany:", Side::instance},
        {"QVDatabaseModelInspector", "_entityBrowserRegularFont", Side::instance},
        {"QVDatabaseModelInspector", "_entityBrowserBoldFont", Side::instance},
        {"QVDatabaseModelInspector", "getCurrentReportGroupsForEntityName:keyPath:", Side::instance},
        // Data sources and their resources.
        {"ZNRKLTEOModelTallyrowPlugin", "documentWillInitialize:", Side::classSide},
        {"ZNRKLTEOModelTallyrowPlugin", "documentDidInitialize:", Side::classSide},
        {"ZNRiPhotoTallyrowPlugin", "documentWillInitialize:", Side::classSide},
        {"ZNRKLTEOModelResource", "_setLoadAttemptFailed:", Side::instance},
        {"ZNRKLTEOModelResource", "_setLoadAttemptFailed:because:", Side::instance},
        {"ZNRiPhotoDatabaseResource", "_setLoadAttemptFailed:", Side::instance},
        {"ZNRiPhotoDatabaseResource", "_setLoadAttemptFailed:because:", Side::instance},
        {"ZNRiPhotoDatabaseResource", "loadModel", Side::instance},
        {"ZNRiPhotoDatabaseResource", "loadData", Side::instance},
        {"ZNREOModelResource", "_getFrameworkPath:andName:forResourcePath:", Side::instance},
        {"ZNREOModelResource", "_frameworkBySearchingDyldPathsForFrameworkName:", Side::instance},
        {"QVUserDefinedMergeTokenSource", "userMergeItemsDirectory", Side::instance},
        {"QVTYMTPlaylistTrack", "handleQueryWithUnboundKey:", Side::instance},
    };
    for (const Name& name : names) {
        SCOPED_TRACE(std::string(name.side == Side::classSide ? "+[" : "-[") + name.className + " " + name.selector + "]");
        Class* cls = Class::named(name.className);
        ASSERT_NE(cls, nullptr) << "no class of that name";
        const Method* method = name.side == Side::classSide ? cls->classMethodForSelector(SEL(name.selector))
                                                            : cls->instanceMethodForSelector(SEL(name.selector));
        EXPECT_NE(method, nullptr) << "not answered by name";
    }
}

} // namespace
