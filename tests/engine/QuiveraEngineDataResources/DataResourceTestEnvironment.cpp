// Loads the data resource plug-ins before the first test takes its checkpoint.
#include "DataResourceTestSupport.h"

namespace {

class DataResourcePlugins : public testing::Environment {
public:
    void SetUp() override {
        loadEnginePlugin(QUIVERA_ITUNES_RESOURCE_BUNDLE);
        loadEnginePlugin(QUIVERA_ADDRESSBOOK_RESOURCE_BUNDLE);
    }
};

[[maybe_unused]] testing::Environment* const plugins = testing::AddGlobalTestEnvironment(new DataResourcePlugins);

} // namespace
