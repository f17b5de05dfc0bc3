/*
 * Names ZNRPlugin as the principal class of the engine's plug-in bundles, and looks up the
 * engine's strings through the metaclass of QuiveraEngineFramework.
 */
#include "QuiveraEngine/QuiveraEngineFramework.h"

#include "QuiveraEngine/plugins/ZNRPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QuiveraEngineFramework)

ns::Class* QuiveraEngineFramework::Meta::bundlePrincipalClass() const {
    return ZNRPlugin::classObject();
}

std::string QuiveraEngineLocalizedString(std::string_view key, std::string_view value, std::string_view table) {
    return ns::metaclassCast<QuiveraEngineFramework>(QuiveraEngineFramework::classObject())
        ->localizedString(key, value, table);
}
