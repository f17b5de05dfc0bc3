// Loads the data resource plug-ins before the first test takes its checkpoint.
#include "DataResourceTestSupport.h"

namespace {

// Both bundles load before the first test, because what a library adds to
// other classes' tables while a test runs is taken back after it (the
// address book's keys on its people among them).
class DataResourcePlugins : public testing::Environment {
public:
    void SetUp() override {
        loadEnginePlugin(QUIVERA_ITUNES_RESOURCE_BUNDLE);
        loadEnginePlugin(QUIVERA_ADDRESSBOOK_RESOURCE_BUNDLE);
    }
};

[[maybe_unused]] testing::Environment* const plugins = testing::AddGlobalTestEnvironment(new DataResourcePlugins);

} // namespace
