// Where library files are looked for, and whether a file is a library.
#include "QVKiTunes/KLTiTunesMusicLibrary.h"

#include "foundation/runtime/Boxing.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/RegularFile.h"
#include "foundation/values/URL.h"
#include "foundation/files/UserDefaults.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t littleEndianWord(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The first bytes of a file, enough for the header tests; nil when it cannot be read.
ns::Ref<ns::Data> headerOfFile(const std::string& path) {
    auto file = ns::RegularFile::open(path, {.maxSize = UINT64_MAX});
    if (!file) return nullptr;
    std::vector<std::uint8_t> bytes(std::min<std::uint64_t>(12, file->size()));
    if (!file->readAt(0, bytes.data(), bytes.size())) return nullptr;
    return ns::make<ns::Data>(std::move(bytes));
}

} // namespace

ns::Ref<ns::Array> KLTiTunesMusicLibrary::libraryFileTypes() {
    return ns::make<ns::Array>(ns::Array::Storage{ns::String::with("xml")});
}

ns::Ref<ns::Array> KLTiTunesMusicLibrary::libraryDirectories() {
    std::string folder = ns::path::appendingComponent(ns::path::appendingComponent(ns::homeDirectory(), "Music"), "iTunes");
    return ns::make<ns::Array>(ns::Array::Storage{ns::String::with(folder)});
}

ns::Ref<ns::Array> KLTiTunesMusicLibrary::libraryFilenames() {
    return ns::make<ns::Array>(ns::Array::Storage{ns::String::with("iTunes Music Library.xml")});
}

std::string KLTiTunesMusicLibrary::defaultLibraryFilename() {
    return static_cast<ns::String*>(libraryFilenames()->lastObject())->string();
}

bool KLTiTunesMusicLibrary::isValidiTunesBinaryMusicLibraryHeader(ns::Ref<ns::Data> data) {
    return data && data->length() > 4 && std::memcmp(data->bytes(), "hdfm", 4) == 0 && data->length() >= 8 &&
           littleEndianWord(data->bytes() + 4) == 132;
}

std::uint32_t KLTiTunesMusicLibrary::iTunesMusicLibraryInternalFileSize(ns::Ref<ns::Data> data) {
    return data && data->length() >= 12 ? littleEndianWord(data->bytes() + 8) : 0;
}

bool KLTiTunesMusicLibrary::isValidiTunesXMLMusicLibraryHeader(ns::Ref<ns::Data> data) {
    return data && data->length() > 5 && std::memcmp(data->bytes(), "<?xml", 5) == 0;
}

bool KLTiTunesMusicLibrary::isValidiTunesMusicLibraryInContentsOfFile(std::string path) {
    auto header = headerOfFile(path);
    if (!header) return false;
    if (isValidiTunesBinaryMusicLibraryHeader(header)) {
        auto attributes = ns::FileManager::defaultManager()->attributesOfItemAtPath(path, true);
        std::uint32_t internalSize = iTunesMusicLibraryInternalFileSize(header);
        if (attributes && internalSize != 0 && internalSize == attributes->size) return true;
    }
    // The header holds the file's first twelve bytes, so it is longer than five bytes when the file is.
    return isValidiTunesXMLMusicLibraryHeader(header);
}

ns::Ref<ns::String> KLTiTunesMusicLibrary::iTunesDirectoryFrom_iApps() {
    auto domain = ns::UserDefaults::standardUserDefaults()->persistentDomainForName("com.apple.iApps");
    auto* recent = domain ? ns::dynamicCast<ns::Array>(domain->objectForKey("iTunesRecentDatabases")) : nullptr;
    if (!recent || recent->empty()) return nullptr;
    auto* first = ns::dynamicCast<ns::String>(recent->firstObject());
    auto url = first ? ns::URL::URLWithString(first->string()) : nullptr;
    if (!url || url->path().empty()) return nullptr;
    return ns::String::with(ns::path::deletingLastComponent(url->path()));
}

ns::Ref<ns::String> KLTiTunesMusicLibrary::iTunesDirectoryFrom_List() {
    auto directories = libraryDirectories();
    for (auto it = directories->items().rbegin(); it != directories->items().rend(); ++it) {
        bool isDirectory = false;
        auto* folder = static_cast<ns::String*>(it->get());
        if (ns::FileManager::defaultManager()->fileExistsAtPath(folder->string(), &isDirectory) && isDirectory)
            return folder;
    }
    return nullptr;
}

ns::Ref<ns::String> KLTiTunesMusicLibrary::iTunesDirectory() {
    if (auto folder = iTunesDirectoryFrom_iApps()) return folder;
    return iTunesDirectoryFrom_List();
}

ns::Ref<ns::String> KLTiTunesMusicLibrary::recent_iTuneMusicLibraryInDirectory(ns::Ref<ns::String> directory) {
    if (!directory) return nullptr;
    ns::FileManager* files = ns::FileManager::defaultManager();
    auto names = files->contentsOfDirectoryAtPath(directory->string());
    if (!names) return nullptr;
    std::string newest;
    ns::Ref<ns::Date> newestDate;
    for (const std::string& name : *names) {
        if (ns::path::pathExtension(name) != "xml") continue;
        auto attributes = files->attributesOfItemAtPath(ns::path::appendingComponent(directory->string(), name), true);
        if (!attributes || !attributes->modificationDate) continue;
        if (!newestDate || attributes->modificationDate->compare(newestDate.get()) == ns::ComparisonResult::Descending) {
            newest = name;
            newestDate = attributes->modificationDate;
        }
    }
    if (newest.empty()) return nullptr;
    return ns::String::with(ns::path::appendingComponent(directory->string(), newest));
}

ns::Ref<ns::String> KLTiTunesMusicLibrary::find_iTuneMusicLibraryByDate() {
    return recent_iTuneMusicLibraryInDirectory(iTunesDirectory());
}

ns::Ref<ns::Array> KLTiTunesMusicLibrary::possibleFilepathsFromDirectories(ns::Ref<ns::Array> directories,
                                                                          ns::Ref<ns::Array> filenames) {
    ns::Array::Storage paths;
    if (!directories || !filenames) return ns::make<ns::Array>();
    ns::FileManager* files = ns::FileManager::defaultManager();
    for (auto folder = directories->items().rbegin(); folder != directories->items().rend(); ++folder) {
        for (auto name = filenames->items().rbegin(); name != filenames->items().rend(); ++name) {
            std::string path = ns::path::appendingComponent(ns::fromObject<std::string>(folder->get()),
                                                            ns::fromObject<std::string>(name->get()));
            if (files->fileExistsAtPath(path)) paths.push_back(ns::String::with(path));
        }
    }
    return ns::make<ns::Array>(std::move(paths));
}

ns::Ref<ns::Array> KLTiTunesMusicLibrary::possibleLibraryFilenames() {
    return possibleFilepathsFromDirectories(libraryDirectories(), libraryFilenames());
}

ns::Ref<ns::String> KLTiTunesMusicLibrary::find_iTunesLibraryByVersion() {
    auto candidates = possibleLibraryFilenames();
    for (const auto& item : *candidates) {
        bool isDirectory = false;
        auto* path = static_cast<ns::String*>(item.get());
        if (ns::FileManager::defaultManager()->fileExistsAtPath(path->string(), &isDirectory) && !isDirectory)
            return path;
    }
    return nullptr;
}

ns::Ref<ns::String> KLTiTunesMusicLibrary::recent_iTuneMusicLibrary() {
    if (auto path = find_iTuneMusicLibraryByDate()) return path;
    return find_iTunesLibraryByVersion();
}
