#pragma once
// The anchor class of the document engine: its bundle holds the engine's
// string tables (the default one, and "MergeTokenTextSystem").
#include "QVKFoundation/QVKFrameworkWithPlugins.h"

#include <string>
#include <string_view>

// It loads the engine's plug-ins: ".qvengine" bundles whose principal class is a ZNRPlugin.
class NS_EXPORT QuiveraEngineFramework : public QVKFrameworkWithPlugins {
    NS_OBJECT(QuiveraEngineFramework, QVKFrameworkWithPlugins)
    struct NS_EXPORT Meta : QVKFrameworkWithPlugins::Meta {
        std::string bundleTypeExtension() const override { return "qvengine"; }
        ns::Class* bundlePrincipalClass() const override;
    };
};

// The engine's text for `key` from `table` (the default table when empty), or
// `value` when the table lacks the key.
NS_EXPORT std::string QuiveraEngineLocalizedString(std::string_view key, std::string_view value,
                                                   std::string_view table = {});
