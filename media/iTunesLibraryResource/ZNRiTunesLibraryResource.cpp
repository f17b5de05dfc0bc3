/*
 * Reads a music library file through KLTiTunesMusicLibrary and hands its contents out as records.
 * The Meta methods answer what needs no instance: file types, folders, file names and the model.
 * In an instance, loadContents asks libraryPath() for the file and fills library_, from which
 * loadedRecordsForEntityName picks one array. The flag useRecentLibraryPath_ decides what
 * libraryPath() answers, so its setter also reloads.
 */
#include "iTunesLibraryResource/ZNRiTunesLibraryResource.h"

#include "iTunesLibraryResource/ZNRiTunesLibraryModel.h"

#include "foundation/archives/Coder.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"

#include <algorithm>

NS_DEFINE_CLASS(ZNRiTunesLibraryResource)

using ns::stringsOf;

void ZNRiTunesLibraryResource::describeClass(ns::ClassBuilder<ZNRiTunesLibraryResource>& b) {
    b.version(1);
    NS_METHODS(b, useRecentLibraryPath, setUseRecentLibraryPath, libraryPath, library)
        // Without an argument, as the resource editor's "use current library" sends it.
        .method("setUseRecentLibraryPath", +[](ZNRiTunesLibraryResource* self) { self->setUseRecentLibraryPath(true); });
}

std::string ZNRiTunesLibraryResource::Meta::displayName() const {
    ns::Bundle* bundle = ns::Bundle::bundleForClass(classObject());
    return bundle ? bundle->localizedStringForKey("iTunes Library", "iTunes Library") : "iTunes Library";
}

std::vector<std::string> ZNRiTunesLibraryResource::Meta::resourceFileTypes() const {
    return stringsOf(KLTiTunesMusicLibrary::libraryFileTypes().get());
}

// Tries three sources in order: the folder from iTunesDirectory(), the first of
// libraryDirectories(), and the superclass's default when that list is empty.
std::string ZNRiTunesLibraryResource::Meta::defaultResourceDirectory() const {
    if (auto folder = KLTiTunesMusicLibrary::iTunesDirectory()) return folder->string();
    auto folders = stringsOf(KLTiTunesMusicLibrary::libraryDirectories().get());
    return folders.empty() ? ZNRDataResource::Meta::defaultResourceDirectory() : folders.front();
}

std::vector<std::string> ZNRiTunesLibraryResource::Meta::defaultResourceFilenames() const {
    return stringsOf(KLTiTunesMusicLibrary::libraryFilenames().get());
}

// The recent library goes in first and the search drops its second appearance: recent A with
// possible A and B gives A, B.
std::vector<std::string> ZNRiTunesLibraryResource::Meta::possibleResourceFilenames() const {
    std::vector<std::string> paths;
    if (auto recent = KLTiTunesMusicLibrary::recent_iTuneMusicLibrary()) paths.push_back(recent->string());
    for (auto& path : stringsOf(KLTiTunesMusicLibrary::possibleLibraryFilenames().get()))
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(std::move(path));
    return paths;
}

KLTModel* ZNRiTunesLibraryResource::Meta::model() const { return ZNRiTunesLibraryModel(); }

void ZNRiTunesLibraryResource::setUseRecentLibraryPath(bool flag) {
    // Setting the same value must leave no empty undo step and cause no reload.
    if (flag == useRecentLibraryPath_) return;
    ns::Ref<ns::Object> manager = undoManager();
    // The step is registered before the assignment and holds the old flag. Undoing calls this
    // setter again, which registers the opposite step for redo. Without an undo manager the flag
    // still changes, only no step is kept.
    if (auto* undo = ns::dynamicCast<ns::UndoManager>(manager.get()))
        undo->registerUndoWithTarget(this, [this, was = useRecentLibraryPath_] { setUseRecentLibraryPath(was); });
    useRecentLibraryPath_ = flag;
    // A resource that has not tried to load needs nothing here, since loadContents asks for the
    // path when it runs. A failed attempt counts too, because the other path may be readable.
    if (isLoaded() || loadAttemptFailed()) reload();
}

std::string ZNRiTunesLibraryResource::libraryPath() const {
    if (useRecentLibraryPath_)
        if (auto recent = KLTiTunesMusicLibrary::recent_iTuneMusicLibrary()) return recent->string();
    return resolvedResourcePath();
}

KLTiTunesMusicLibrary* ZNRiTunesLibraryResource::library() { return load() ? library_.get() : nullptr; }

bool ZNRiTunesLibraryResource::loadContents(std::string* error) {
    std::string path = libraryPath();
    // A missing file, an exception from the reader and a null library each get their own text in
    // *error; in all three cases the answer is false.
    if (std::string reason = missingFileReason(path); !reason.empty()) {
        *error = reason;
        return false;
    }
    try {
        library_ = KLTiTunesMusicLibrary::libraryWithContentsOfFile(path);
    } catch (const ns::Exception& failure) {
        *error = ns::format("\xE2\x80\x9C%@\xE2\x80\x9D could not be read as an %@: %@", path,
                            ns::metaclassCast<ZNRResource>(isa())->displayName(), failure.reason());
        return false;
    }
    if (!library_) {
        *error = ns::format("\xE2\x80\x9C%@\xE2\x80\x9D is not an %@, or it is damaged.", path,
                            ns::metaclassCast<ZNRResource>(isa())->displayName());
        return false;
    }
    return true;
}

// Needs library_ to be set, as it is once loadContents succeeds. Entity names match exactly; an
// unknown one leaves records null and gives an empty list.
std::vector<ns::Ref<ns::Object>> ZNRiTunesLibraryResource::loadedRecordsForEntityName(const std::string& entityName) {
    ns::Ref<ns::Array> records;
    if (entityName == "Track") records = library_->allTracks();
    else if (entityName == "Playlist") records = library_->playlists();
    else if (entityName == "Album") records = library_->albums();
    else if (entityName == "Artist") records = library_->artists();
    else if (entityName == "Genre") records = library_->genres();
    if (!records) return {};
    return {records->items().begin(), records->items().end()};
}

void ZNRiTunesLibraryResource::encodeWithCoder(ns::Coder* coder) const {
    ZNRDataResource::encodeWithCoder(coder);
    if (coder->allowsKeyedCoding()) {
        coder->encodeBool(useRecentLibraryPath_, "ZNRUseRecentLibraryPath");
        return;
    }
    // Without keys, position counts: the int follows the superclass's data here, and initWithCoder
    // must read it at the same place.
    int flag = useRecentLibraryPath_ ? 1 : 0;
    coder->encodeValueOfObjCType("i", &flag);
}

ns::Ref<ns::Object> ZNRiTunesLibraryResource::initWithCoder(ns::Coder* coder) {
    auto self = ZNRDataResource::initWithCoder(coder);
    if (coder->allowsKeyedCoding()) {
        useRecentLibraryPath_ = coder->decodeBoolForKey("ZNRUseRecentLibraryPath");
    } else {
        int flag = 0;
        coder->decodeValueOfObjCType("i", &flag);
        useRecentLibraryPath_ = flag != 0;
    }
    return self;
}
