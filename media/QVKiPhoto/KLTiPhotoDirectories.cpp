/*
 * Unarchives a folder table and answers which folder belongs to a directory key. The file path
 * entry point reads the bytes and hands them to the data one, which decodes the archive, checks it
 * and builds a hash index once. Lookups then go through that index and leave the list alone. The
 * list must stay referenced as long as the index is in use, because the index holds plain
 * pointers.
 */
#include "QVKiPhoto/KLTiPhotoDirectories.h"

#include "QVKiPhoto/KLTiPhotoDatabase.h"
#include "QVKiPhoto/Key.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/Log.h"
#include "foundation/archives/Unarchiver.h"

NS_DEFINE_CLASS(KLTiPhotoDirectories)

void KLTiPhotoDirectories::setDatabase(KLTiPhotoDatabase* database) { database_ = database; }

ns::Ref<KLTiPhotoDirectories> KLTiPhotoDirectories::initWithContentsOfFile(const std::string& path) {
    try {
        ns::Ref<ns::Data> data = ns::FileManager::defaultManager()->contentsAtPath(path);
        // Raised here so that an unreadable file ends in the same log line and nil as a damaged
        // archive.
        if (!data) ns::raise(ns::NSInvalidArgumentException, "Cannot read the folder table %@", path);
        return initWithData(data.get());
    } catch (const ns::Exception& e) {
        ns::Log("%@ - %@ = %@", e.name(), e.reason(), e.userInfo());
        return nullptr;
    }
}

ns::Ref<KLTiPhotoDirectories> KLTiPhotoDirectories::initWithData(ns::Data* data) {
    try {
        auto archive = ns::Unarchiver::initForReadingWithData(data);
        auto table = ns::make<KLTiPhotoDirectories>();
        // Values come out of the archive in the order they were stored: the key first, then the
        // list.
        table->directoriesKey_ = archive->decodeObject();
        table->directories_ = ns::dynamicCast<ns::Array>(archive->decodeObject());
        if (!table->directories_)
            ns::raise(ns::NSInternalInconsistencyException, "The folder table holds no list of folders");
        // Has to follow the check above, since indexing dereferences the list.
        table->index();
        return table;
    } catch (const ns::Exception& e) {
        ns::Log("%@ - %@ = %@", e.name(), e.reason(), e.userInfo());
        return nullptr;
    }
}

void KLTiPhotoDirectories::index() {
    for (const auto& element : *directories_) {
        auto* record = ns::dynamicCast<DirectoryRec>(element.get());
        ns::Ref<ns::Number> key = record ? record->directoryKeyValue() : nullptr;
        // With two entries for key 7 the first one's folder stays, because try_emplace ignores the
        // second.
        if (key) folderOfKey_.try_emplace(key->unsignedIntValue(), record->directory());
    }
}

ns::Object* KLTiPhotoDirectories::directoryForKey(ns::Object* key) const {
    std::uint32_t wanted = 0;
    if (auto* number = iphoto::asNumber(key))
        wanted = number->unsignedIntValue();
    else if (auto* record = ns::dynamicCast<Key>(key))
        wanted = record->value();
    else
        return nullptr;
    auto found = folderOfKey_.find(wanted);
    return found == folderOfKey_.end() ? nullptr : found->second;
}

std::string KLTiPhotoDirectories::description() const {
    return ns::format("%@: directoriesKey = %@, directories = %@", className(), directoriesKey_.get(), directories_.get());
}
