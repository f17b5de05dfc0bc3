/*
 * Gives the vCard token page a picture borrowed from the address book's bundle and texts from the
 * plugin's own bundle. The picture is loaded at the first request and held by a static reference,
 * which is what keeps the returned pointer valid.
 */
#include "QVvCardMergeTokenSourcePlugin.h"

#include "addressbook/AddressBook.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVvCardMergeTokenSourcePlugin)

using namespace ns;

void QVvCardMergeTokenSourcePlugin::describeClass(ClassBuilder<QVvCardMergeTokenSourcePlugin>& b) {
    b.classMethod("addressBookVCardImage", &QVvCardMergeTokenSourcePlugin::addressBookVCardImage);
}

Image* QVvCardMergeTokenSourcePlugin::addressBookVCardImage() {
    // The attempt is remembered, also when it finds nothing.
    static Ref<Image> image = [] {
        Ref<Image> found;
        Bundle* bundle = Bundle::bundleForClass(AddressBook::classObject());
        if (auto path = bundle ? bundle->pathForImageResource("SingleCard") : std::nullopt) {
            found = Image::initWithContentsOfFile(*path);
            // A file that loads without yielding a usable image counts as not found, so callers
            // need to test just the pointer.
            if (found && !found->isValid()) found = nullptr;
        }
        return found;
    }();
    return image.get();
}

std::string QVvCardTokensString(std::string_view key) {
    return metaclassCast<QVvCardMergeTokenSourcePlugin>(QVvCardMergeTokenSourcePlugin::classObject())
        ->localizedString(key, "", "");
}
