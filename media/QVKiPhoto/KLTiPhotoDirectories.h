#pragma once
// The folder table of "Dir.data": an archive of the directories key and the
// list of DirectoryRec, mapping directory keys to folders of the library.
#include "QVKiPhoto/DirectoryRec.h"
#include "foundation/values/Array.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Data.h"

#include <string>
#include <unordered_map>

class KLTiPhotoDatabase;

class NS_EXPORT KLTiPhotoDirectories : public ns::Object {
    NS_OBJECT(KLTiPhotoDirectories, ns::Object)

    // nil after logging "%@ - %@ = %@" when the file or its archive is damaged.
    static ns::Ref<KLTiPhotoDirectories> initWithContentsOfFile(const std::string& path);
    static ns::Ref<KLTiPhotoDirectories> initWithData(ns::Data* data);

    // A number is used as it is, anything else by its `value`; the folder of
    // the first entry with that key, or nil.
    ns::Object* directoryForKey(ns::Object* key) const;
    KLTiPhotoDatabase* database() const { return database_; }
    void setDatabase(KLTiPhotoDatabase* database);
    std::string description() const override;

protected:
    KLTiPhotoDirectories() = default;

private:
    void index();

    ns::Weak<KLTiPhotoDatabase> database_;
    ns::Ref<ns::Object> directoriesKey_;
    ns::Ref<ns::Array> directories_;
    // Key number to the first entry's folder: the same answer as a scan.
    std::unordered_map<std::uint32_t, ns::Object*> folderOfKey_;
};
