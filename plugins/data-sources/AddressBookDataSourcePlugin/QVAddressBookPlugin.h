#pragma once
// The address book data source's principal class: the bundle whose texts
// its drop handler shows, the address book application's own picture, and
// the engine's address book resource class, found only by its name.
#include "QuiveraUI/QVPlugin.h"

#include "QuiveraEngineDataResources/ZNRDataResource.h"

#include "appkit/Image.h"
#include "foundation/values/Geometry.h"

#include <string>
#include <string_view>

class QVAddressBookPlugin : public QVPlugin {
    NS_OBJECT(QVAddressBookPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVAddressBookPlugin>& b);

    // The address book application's icon, looked for once per process
    // (also when that finds nothing); nil when it is not installed.
    static ns::Image* addressbookApplicationImage();

protected:
    QVAddressBookPlugin() = default;
};

// `key` from the bundle's default string table (the key itself when missing).
std::string QVAddressBookString(std::string_view key);
// The engine's class named "ZNRAddressBookResource"; nil while it is not loaded.
ZNRDataResource::Meta* QVAddressBookResourceClass();
// A copy of the application's icon at `size`, or nil.
ns::Ref<ns::Image> QVAddressBookApplicationImageOfSize(ns::Size size);
