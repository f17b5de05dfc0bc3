#pragma once
// The principal class of the photo-library plug-in: every document being
// made accepts the photo library resource.
#include "QuiveraEngine/plugins/ZNRPlugin.h"

class NS_EXPORT ZNRiPhotoTallyrowPlugin : public ZNRPlugin {
    NS_OBJECT(ZNRiPhotoTallyrowPlugin, ZNRPlugin)
    struct Meta : ZNRPlugin::Meta {
        std::vector<ns::Class*> resourceClasses() const override;
    };
    static void describeClass(ns::ClassBuilder<ZNRiPhotoTallyrowPlugin>& b);

protected:
    ZNRiPhotoTallyrowPlugin() = default;
};
