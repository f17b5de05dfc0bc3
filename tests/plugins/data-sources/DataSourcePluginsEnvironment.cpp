// Loads the data-source plug-ins before the first test takes its checkpoint:
// what a library adds to other classes' tables while a test runs is taken
// back after it.
#include "DataSourcePluginsSupport.h"

namespace {

class DataSourcePlugins : public testing::Environment {
public:
    void SetUp() override {
        loadEnginePlugin(QUIVERA_EOMODEL_PLUGIN_BUNDLE);
        loadEnginePlugin(QUIVERA_IPHOTO_PLUGIN_BUNDLE);
        // Classes fill their tables on first use; a test that came first
        // would have them taken back at its end.
        for (const char* name : {"ZNRKLTEOModelResource", "ZNREOModelResource", "ZNREOModelReportGroup",
                                 "ZNRiPhotoDatabaseResource", "ZNRiPhotoReportGroup", "KLTiPhotoDataSource",
                                 "KLTiPhotoModel", "ZNRDocument", "ns::Object"})
            if (ns::Class* cls = ns::Class::named(name)) cls->ensureInitialized();
    }
};

[[maybe_unused]] testing::Environment* const dataSourcePlugins =
    testing::AddGlobalTestEnvironment(new DataSourcePlugins);

} // namespace
