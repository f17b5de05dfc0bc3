#include "QVKiTunes/QVKiTunesFramework.h"

#include "foundation/runtime/ClassBuilder.h"

#include <map>

NS_DEFINE_CLASS(QVKiTunesFramework)

std::string QVKiTunesLocalizedString(std::string_view key, std::string_view value) {
    // The framework's table does not change while it runs, and groupings ask
    // for the same few texts once per album.
    static std::map<std::string, std::string, std::less<>> texts;
    auto found = texts.find(key);
    if (found == texts.end()) {
        std::string text =
            ns::metaclassCast<QVKiTunesFramework>(QVKiTunesFramework::classObject())->localizedString(key, value, {});
        found = texts.emplace(std::string(key), std::move(text)).first;
    }
    return found->second;
}
