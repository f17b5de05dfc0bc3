#pragma once
// The music-library data source's principal class: the bundle whose texts
// the data source shows, the music player's own picture, and the engine's
// library resource class, which the bundle only ever finds by its name.
#include "QuiveraUI/QVPlugin.h"

#include "QuiveraEngineDataResources/ZNRDataResource.h"

#include "appkit/Image.h"
#include "foundation/values/Geometry.h"

#include <string>
#include <string_view>

class QViTunesPlugin : public QVPlugin {
    NS_OBJECT(QViTunesPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QViTunesPlugin>& b);

    // The music player's icon, looked for once per process (also when that
    // finds nothing); nil when the player is not installed.
    static ns::Image* iTunesApplicationImage();

protected:
    QViTunesPlugin() = default;
};

// `key` from the bundle's default string table (the key itself when missing).
std::string QViTunesString(std::string_view key);
// The engine's class named "ZNRiTunesLibraryResource"; nil while it is not loaded.
ZNRDataResource::Meta* QViTunesLibraryResourceClass();
// A copy of the player's icon at `size`, or nil.
ns::Ref<ns::Image> QViTunesApplicationImageOfSize(ns::Size size);
