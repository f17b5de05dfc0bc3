#include "GraphoryDatabasePlugin.h"

#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(GraphoryDatabasePlugin)

using namespace ns;

void GraphoryDatabasePlugin::describeClass(ClassBuilder<GraphoryDatabasePlugin>&) {}

std::string GraphoryString(std::string_view key, std::string_view value) {
    auto* plugin = metaclassCast<GraphoryDatabasePlugin>(GraphoryDatabasePlugin::classObject());
    return plugin->localizedString(key, value, "");
}
