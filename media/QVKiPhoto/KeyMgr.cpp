/*
 * Turns an archived key list into an array of Key objects and asks the database for the matching
 * photos. The list is either a ready array under "Keys" or packed bytes under "KeyList", and the
 * array wins when both exist. The database is held weakly and has to be set before photos can find
 * anything.
 */
#include "QVKiPhoto/KeyMgr.h"

#include "QVKiPhoto/KLTiPhotoDatabase.h"
#include "QVKiPhoto/Key.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Data.h"
#include "foundation/runtime/Log.h"

NS_DEFINE_CLASS(KeyMgr)

void KeyMgr::setDatabase(KLTiPhotoDatabase* database) { database_ = database; }

void KeyMgr::describeClass(ns::ClassBuilder<KeyMgr>& b) {
    b.version(1);
    NS_METHODS(b, imageKeys, photos);
}

ns::Ref<KeyMgr> KeyMgr::initWithKeys(ns::Array* keys) {
    auto manager = ns::make<KeyMgr>();
    manager->setObjectForKey(keys ? keys : ns::make<ns::Array>().get(), "Keys");
    return manager;
}

ns::Ref<ns::Array> KeyMgr::imageKeys() const {
    if (auto* keys = ns::dynamicCast<ns::Array>(objectForKey("Keys"))) return ns::Ref<ns::Array>(keys);
    auto made = ns::make<ns::MutableArray>();
    auto* packed = ns::dynamicCast<ns::Data>(objectForKey("KeyList"));
    // Fewer than four bytes hold no count; leaving here also keeps words - 1 below from wrapping.
    if (!packed || packed->length() < 4) return made;
    auto word = [&](std::size_t i) {
        const std::uint8_t* p = packed->bytes() + 4 * i;
        return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
               (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
    };
    std::size_t words = packed->length() / 4;
    std::uint32_t count = word(0);
    // The count word is itself one of the words, hence the + 1. With 14 bytes and a count of 5,
    // words is 3, the mismatch is logged and two keys are read; the last two bytes are ignored.
    if (words != static_cast<std::size_t>(count) + 1) ns::Log("%@ count = %d, but entries = %d", className(), count, words);
    // Never past the data, whatever the count says.
    std::size_t available = std::min<std::size_t>(count, words - 1);
    for (std::size_t i = 1; i <= available; ++i) made->addObject(Key::initWithKey(word(i)).get());
    return made;
}

ns::Ref<ns::Array> KeyMgr::photos() const {
    if (!database_) return ns::make<ns::Array>();
    ns::Ref<ns::Array> found = database_->photosForKeys(imageKeys().get());
    return found ? found : ns::make<ns::Array>();
}
