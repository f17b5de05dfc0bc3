/*
 * Looks up the layer pane's texts and images in the plug-in class's bundle, keeping images in a
 * map for the life of the program.
 */
#include "QVLayerInspectorPlugin.h"

#include "appkit/Image.h"
#include "foundation/runtime/ClassBuilder.h"

#include <map>

NS_DEFINE_CLASS(QVLayerInspectorPlugin)

std::string QVLayerInspectorString(std::string_view key, std::string_view table, std::string_view missing) {
    return ns::metaclassCast<QVLayerInspectorPlugin>(QVLayerInspectorPlugin::classObject())
        ->localizedString(key, missing, table);
}

ns::Image* QVLayerInspectorImage(const std::string& name) {
    static std::map<std::string, ns::Ref<ns::Image>> loaded;
    auto found = loaded.find(name);
    if (found == loaded.end()) {
        auto* plugin = ns::metaclassCast<QVLayerInspectorPlugin>(QVLayerInspectorPlugin::classObject());
        // A missing image is stored as a null Ref, so its name is not looked up again.
        found = loaded.emplace(name, ns::Image::imageNamedInBundle(name, plugin->bundle())).first;
    }
    return found->second.get();
}
