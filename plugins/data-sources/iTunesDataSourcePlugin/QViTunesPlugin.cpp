#include "QViTunesPlugin.h"

#include "appkit/Image.h"
#include "appkit/Workspace.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QViTunesPlugin)

using namespace ns;

void QViTunesPlugin::describeClass(ClassBuilder<QViTunesPlugin>& b) {
    b.classMethod("iTunesApplicationImage", &QViTunesPlugin::iTunesApplicationImage);
}

Image* QViTunesPlugin::iTunesApplicationImage() {
    static Ref<Image> image = [] {
        std::optional<std::string> path = Workspace::sharedWorkspace()->fullPathForApplication("iTunes");
        Bundle* player = path ? Bundle::bundleWithPath(*path) : nullptr;
        if (!player) return Ref<Image>();
        Ref<Object> named = player->objectForInfoDictionaryKey("CFBundleIconFile");
        std::string iconName = named ? named->description() : "iTunesTallyrow";
        std::optional<std::string> iconPath = player->pathForImageResource(iconName);
        Ref<Image> found = iconPath ? Image::initWithContentsOfFile(*iconPath) : nullptr;
        return found && found->isValid() ? found : Ref<Image>();
    }();
    return image.get();
}

Ref<Image> QViTunesApplicationImageOfSize(Size size) {
    Image* icon = QViTunesPlugin::iTunesApplicationImage();
    if (!icon) return nullptr;
    Ref<Image> sized = dynamicCast<Image>(icon->copy());
    if (!sized) return nullptr;
    sized->setScalesWhenResized(true);
    sized->setSize(size);
    return sized;
}

std::string QViTunesString(std::string_view key) {
    return metaclassCast<QViTunesPlugin>(QViTunesPlugin::classObject())->localizedString(key, "", "");
}

ZNRDataResource::Meta* QViTunesLibraryResourceClass() {
    return metaclassCast<ZNRDataResource>(Class::named("ZNRiTunesLibraryResource"));
}
