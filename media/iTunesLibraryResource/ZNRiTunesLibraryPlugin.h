#pragma once
// The principal class of the music library plug-in: it offers the library
// resource to every document.
#include "QuiveraEngine/plugins/ZNRPlugin.h"

class NS_EXPORT ZNRiTunesLibraryPlugin : public ZNRPlugin {
    NS_OBJECT(ZNRiTunesLibraryPlugin, ZNRPlugin)
    struct Meta : ZNRPlugin::Meta {
        std::vector<ns::Class*> resourceClasses() const override;
    };
    static void describeClass(ns::ClassBuilder<ZNRiTunesLibraryPlugin>& b);

protected:
    ZNRiTunesLibraryPlugin() = default;
};
