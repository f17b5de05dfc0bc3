#include "QVKiTunes/QVKiTunesFramework.h"

#include "foundation/ClassBuilder.h"

NS_DEFINE_CLASS(QVKiTunesFramework)

std::string QVKiTunesLocalizedString(std::string_view key, std::string_view value) {
    return ns::metaclassCast<QVKiTunesFramework>(QVKiTunesFramework::classObject())->localizedString(key, value, {});
}
