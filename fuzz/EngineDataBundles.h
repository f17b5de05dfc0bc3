#pragma once
// For targets whose inputs name the classes of the engine's data-source
// bundles (database models, their legacy form, photo libraries, address books,
// music libraries): the bundles loaded once, as the program loads them, and
// their principal classes signed up for new documents.
#include "QuiveraEngine/plugins/ZNRPlugin.h"

#include "foundation/files/Bundle.h"
#include "foundation/runtime/Class.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzbundles {

inline void loadEngineBundle(const char* path) {
    std::string error;
    ns::Bundle* bundle = ns::Bundle::bundleWithPath(path);
    if (!bundle || !bundle->load(&error) || !bundle->principalClass()) {
        std::fprintf(stderr, "cannot load the engine bundle %s: %s\n", path, error.c_str());
        std::abort();
    }
    ZNRPlugin::addPluginClass(bundle->principalClass());
}

inline void loadDataSourceBundles() {
    static const bool loaded = [] {
        for (const char* path : {QUIVERA_EOMODEL_BUNDLE, QUIVERA_IPHOTO_BUNDLE, QUIVERA_ADDRESS_BOOK_BUNDLE,
                                 QUIVERA_ITUNES_LIBRARY_BUNDLE})
            loadEngineBundle(path);
        return true;
    }();
    (void)loaded;
}

} // namespace fuzzbundles
