// The photo's folders, file paths and its own record files.
#include "QVKiPhoto/ImageRecRef.h"

#include "QVKiPhoto/KLTiPhotoDatabase.h"
#include "foundation/runtime/Exception.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/Log.h"
#include "foundation/archives/Unarchiver.h"

#include <filesystem>

namespace {
std::string pathStringOf(ns::Object* value) {
    auto* s = ns::dynamicCast<ns::String>(value);
    return s ? s->string() : std::string();
}
} // namespace

std::string ImageRecRef::updatedPath(const std::string& path) const {
    return database_ ? database_->updateImagePath(path) : path;
}

std::optional<std::string> ImageRecRef::directory() {
    if (directory_) return directory_;
    std::optional<std::string> folder;
    if (imageInfo_) {
        if (ns::Object* stored = infoEntry("ImagePath")) {
            std::string path = pathStringOf(stored);
            if (!updatedImagePath_) {
                updatedImagePath_ = true;
                path = updatedPath(path);
                imageInfo_ = ns::dynamicCast<ns::Dictionary>(imageInfo_->mutableCopy());
                static_cast<ns::MutableDictionary*>(imageInfo_.get())->setObjectForKey(ns::String::with(path).get(), "ImagePath");
            }
            if (database_) {
                std::string archive = database_->archivePath();
                if (!archive.empty() && path.starts_with(archive))
                    path = database_->directory() + path.substr(archive.size());
            }
            folder = ns::path::deletingLastComponent(path);
        }
    } else if (database_) {
        folder = database_->directoryForKey(directoryKey());
    }
    std::optional<std::string> resolved;
    if (folder && database_) {
        resolved = database_->resolvedFolder(*folder);
    } else if (folder) {
        std::error_code error;
        std::filesystem::path canonical = std::filesystem::canonical(*folder, error);
        if (!error) resolved = canonical.string();
    }
    if (!resolved) {
        Key* k = key();
        ns::Log("%@ - directory '%@' does not exist for %@", className(), folder ? *folder : std::string("(null)"),
                k ? k->description() : std::string("(null)"));
        return std::nullopt;
    }
    directory_ = resolved;
    return directory_;
}

std::optional<std::string> ImageRecRef::relativeDirectory() {
    if (relativeDirectory_) return *relativeDirectory_;
    std::optional<std::string> result;
    if (ns::Object* folderKey = directoryKey()) {
        if (database_)
            if (ns::Object* relative = database_->relativeDirectoryForKey(folderKey)) result = pathStringOf(relative);
    } else if (std::optional<std::string> folder = directory()) {
        std::vector<std::string> mine = ns::path::components(*folder);
        std::vector<std::string> library = ns::path::components(database_ ? database_->directory() : std::string());
        std::size_t common = 0;
        while (common < mine.size() && common < library.size() && mine[common] == library[common]) ++common;
        if (common >= 1) {
            std::string relative;
            for (std::size_t i = common; i < mine.size(); ++i) relative = ns::path::appendingComponent(relative, mine[i]);
            result = relative;
        } else {
            result = folder;
        }
    } else {
        return std::nullopt; // tried again once the folder exists
    }
    relativeDirectory_ = result;
    return result;
}

std::optional<std::string> ImageRecRef::imageFolder() {
    std::optional<std::string> folder = directory();
    if (folder && dictionary_) return ns::path::deletingLastComponent(*folder);
    return folder;
}

std::string ImageRecRef::imageFileName() {
    if (ImageRec* record = info())
        if (ns::Object* name = record->fileName()) return pathStringOf(name);
    if (ns::Object* path = infoEntry("ImagePath")) return ns::path::lastPathComponent(pathStringOf(path));
    return keyStringValue() + "." + extension();
}

std::optional<std::string> ImageRecRef::imagePath() {
    if (ns::Object* path = infoEntry("ImagePath")) return updatedPath(pathStringOf(path));
    std::optional<std::string> folder = imageFolder();
    if (!folder) return std::nullopt;
    return updatedPath(ns::path::appendingComponent(*folder, imageFileName()));
}

std::optional<std::string> ImageRecRef::filepath() {
    std::optional<std::string> folder = directory();
    if (!folder) return std::nullopt;
    return ns::path::appendingComponent(*folder, imageFileName());
}

std::string ImageRecRef::filename() {
    std::string name = imageFileName();
    std::optional<std::string> relative = relativeDirectory();
    if (!relative) return name;
    std::string folder = *relative;
    if (ns::path::lastPathComponent(folder) == "Data") folder = ns::path::deletingLastComponent(folder);
    return ns::path::appendingComponent(folder, name);
}

std::optional<std::string> ImageRecRef::thumbnailDirectory() {
    std::optional<std::string> folder = imageFolder();
    if (!folder) return std::nullopt;
    return ns::path::appendingComponent(*folder, "Thumbs");
}

std::optional<std::string> ImageRecRef::thumbnailPath() {
    ns::Object* stored = infoEntry("ImageThumbnailPath");
    if (!stored) stored = infoEntry("ThumbPath");
    if (stored) return updatedPath(pathStringOf(stored));
    std::optional<std::string> folder = thumbnailDirectory();
    if (!folder) return std::nullopt;
    return updatedPath(ns::path::appendingComponent(*folder, keyStringValue() + ".jpg"));
}

std::string ImageRecRef::originalFileName() {
    std::string dataVersion = database_ ? database_->iPhotoDataVersion() : std::string();
    if (dataVersion == "50" || dataVersion == "40" || dataVersion == "20" || dataVersion == "11")
        return ns::path::lastPathComponent(imageFileName());
    return keyStringValue() + "." + originalExtension();
}

std::optional<std::string> ImageRecRef::originalImageDirectory() {
    std::optional<std::string> folder = imageFolder();
    if (!folder) return std::nullopt;
    return ns::path::appendingComponent(*folder, "Originals");
}

std::optional<std::string> ImageRecRef::originalImagePath() {
    if (ns::Object* stored = infoEntry("ImageOriginalPath")) return pathStringOf(stored);
    std::optional<std::string> folder = originalImageDirectory();
    if (!folder) return std::nullopt;
    return ns::path::appendingComponent(*folder, originalFileName());
}

std::optional<std::string> ImageRecRef::recordFilePath(bool hasDatabaseRecord, std::string_view extension) {
    std::optional<std::string> folder = directory();
    if (!folder) return std::nullopt;
    std::string path = *folder;
    if (hasDatabaseRecord || imageInfo_) path = ns::path::appendingComponent(path, "Data");
    path = ns::path::appendingComponent(path, keyStringValue());
    return extension.empty() ? path : path + "." + std::string(extension);
}

AttributeMgr* ImageRecRef::imageAttributes() {
    if (!attributes_ && database_ && database_->iPhotoLibraryVersion() < 150) {
        try {
            if (std::optional<std::string> path = recordFilePath(dbAttributes_ != nullptr, "attr")) {
                ns::Ref<ns::Data> bytes = ns::FileManager::defaultManager()->contentsAtPath(*path);
                if (bytes) {
                    attributes_ = ns::dynamicCast<AttributeMgr>(ns::Unarchiver::unarchiveObjectWithData(bytes.get()));
                } else {
                    ns::Log("No data for image attributes at %@", *path);
                    attributes_ = ns::make<AttributeMgr>();
                }
            }
        } catch (const ns::Exception& e) {
            ns::Log("%@ - %@ = %@", e.name(), e.reason(), e.userInfo());
            attributes_ = nullptr;
        }
    }
    if (!attributes_ && dbAttributes_) {
        attributes_ = dbAttributes_;
        std::optional<std::string> path = imagePath();
        ns::Log("Using database attributes for image %@ at %@", key() ? key()->description() : std::string("(null)"),
                path ? *path : std::string("(null)"));
    }
    return attributes_.get();
}

ImageRec* ImageRecRef::info() {
    if (infoAttempted_ || info_) return info_.get();
    infoAttempted_ = true;
    try {
        if (std::optional<std::string> path = recordFilePath(dbInfo_ != nullptr, "")) {
            if (ns::FileManager::defaultManager()->fileExistsAtPath(*path)) {
                ns::Ref<ns::Data> bytes = ns::FileManager::defaultManager()->contentsAtPath(*path);
                if (bytes) info_ = ns::dynamicCast<ImageRec>(ns::Unarchiver::unarchiveObjectWithData(bytes.get()));
            }
        }
    } catch (const ns::Exception& e) {
        ns::Log("%@ - %@ = %@", e.name(), e.reason(), e.userInfo());
        info_ = nullptr;
    }
    if (!info_ && dbInfo_) {
        info_ = dbInfo_;
        std::optional<std::string> path = imagePath();
        ns::Log("%@ using database INFO for image %@ at %@", className(),
                key() ? key()->description() : std::string("(null)"), path ? *path : std::string("(null)"));
    }
    return info_.get();
}
