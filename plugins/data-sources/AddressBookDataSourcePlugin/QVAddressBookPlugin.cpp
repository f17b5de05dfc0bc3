#include "QVAddressBookPlugin.h"

#include "appkit/Image.h"
#include "appkit/Workspace.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVAddressBookPlugin)

using namespace ns;

void QVAddressBookPlugin::describeClass(ClassBuilder<QVAddressBookPlugin>& b) {
    b.classMethod("addressbookApplicationImage", &QVAddressBookPlugin::addressbookApplicationImage);
}

Image* QVAddressBookPlugin::addressbookApplicationImage() {
    static Ref<Image> image = [] {
        std::optional<std::string> path = Workspace::sharedWorkspace()->fullPathForApplication("Address Book");
        Bundle* application = path ? Bundle::bundleWithPath(*path) : nullptr;
        if (!application) return Ref<Image>();
        Ref<Object> named = application->objectForInfoDictionaryKey("CFBundleIconFile");
        std::optional<std::string> iconPath =
            application->pathForImageResource(named ? named->description() : "AddressBook");
        Ref<Image> found = iconPath ? Image::initWithContentsOfFile(*iconPath) : nullptr;
        return found && found->isValid() ? found : Ref<Image>();
    }();
    return image.get();
}

Ref<Image> QVAddressBookApplicationImageOfSize(Size size) {
    Image* icon = QVAddressBookPlugin::addressbookApplicationImage();
    Ref<Image> sized = icon ? dynamicCast<Image>(icon->copy()) : nullptr;
    if (!sized) return nullptr;
    sized->setScalesWhenResized(true);
    sized->setSize(size);
    return sized;
}

std::string QVAddressBookString(std::string_view key) {
    return metaclassCast<QVAddressBookPlugin>(QVAddressBookPlugin::classObject())->localizedString(key, "", "");
}

ZNRDataResource::Meta* QVAddressBookResourceClass() {
    return metaclassCast<ZNRDataResource>(Class::named("ZNRAddressBookResource"));
}
