/*
 * Saves a document as a folder with an information list, an archive and the resources carried over
 * from the package it replaces, and reads such a folder back. write builds the new package in a
 * staging folder and renames it into place, so a failed save leaves the old package as it was. The
 * lock must be taken before the old package's modes and resources are looked at, and kept until
 * the swap is done. read checks the information list before it decodes the archive.
 */
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentArchiver.h"
#include "QuiveraEngine/packages/ZNRPackageFiles.h"

#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/files/BufferedFileWriter.h"
#include "foundation/files/FileBuffer.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/RegularFile.h"
#include "foundation/files/SystemFolders.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ns;

namespace ZNRDocumentPackage {

// These names are part of the saved format: with a changed one, read no longer finds the files of
// earlier packages, or write no longer carries their resources over.
const char* const infoFileName = "Info.plist";
const char* const contentsFileName = "Contents.archive";
const char* const resourcesFolderName = "Resources";

namespace {

bool fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// A new file at `path` with `mode`, or -1 with the reason in `error`.
int createFile(const std::string& path, mode_t mode, std::string* error) {
    // O_EXCL fails if the name exists, so nothing is overwritten. The file starts as 0600 and gets
    // its real mode from fchmod, because open would cut the mode by the umask.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        fail(error, format("cannot create %@: %s", path, std::strerror(errno)));
        return -1;
    }
    if (::fchmod(fd, mode) != 0) {
        // close may change errno, so the reason is kept first.
        int saved = errno;
        ::close(fd);
        fail(error, format("cannot set the mode of %@: %s", path, std::strerror(saved)));
        return -1;
    }
    return fd;
}

// Writes a whole file through `write` and flushes it, so the swap never
// exposes a partial one.
template <class Write>
bool writeFile(const std::string& path, mode_t mode, std::string* error, Write&& write) {
    int fd = createFile(path, mode, error);
    if (fd < 0) return false;
    BufferedFileWriter file(fd, path);
    // finish runs only after a successful write, so the reason for a failed one stays in error.
    // The descriptor is closed either way.
    bool written = write(file, error) && file.finish(error);
    ::close(fd);
    return written;
}

bool writeBytes(const Data* data, ByteOutput& file, std::string*) {
    file.append(data->bytes(), data->length());
    return true;
}

// The archive goes into the file as the document is encoded: a large
// document's archive is never held whole in memory. A failure leaves a
// partial file in the staging folder, which goes with it.
bool writeArchive(ZNRDocument* document, ByteOutput& file, std::string* error) {
    // The archiver reports failure by throwing. Turned into false here, it makes the save give up
    // before the swap, as a file error does.
    try {
        Ref<KeyedArchiver> contents = make<KeyedArchiver>(file);
        contents->encodeRootObject(document->contentsForArchiving().get());
        contents->finishEncoding();
        return true;
    } catch (const Exception& exception) {
        return fail(error, format("cannot encode the document: %@", exception.reason()));
    }
}

Ref<Dictionary> infoFor(ZNRDocument* document) {
    Ref<MutableDictionary> info = make<MutableDictionary>();
    info->setObjectForKey(String::with(document->documentDescription()).get(), "ZNRDocumentDescription");
    info->setObjectForKey(String::with(userName()).get(), "ZNRDocumentLastSavedBy");
    // read accepts a folder as a package only if this entry is a number.
    info->setObjectForKey(Number::withUnsigned(document->numberOfPages()).get(), "ZNRDocumentNumberOfPages");
    Size paper = document->firstPage() ? document->firstPage()->size() : document->paperSize();
    info->setObjectForKey(String::with(StringFromSize(paper)).get(), "ZNRDocumentPaperSize");
    info->setObjectForKey(String::with(document->notes()).get(), "notes");
    return info;
}

// The swap: the new package takes the name, the old one (if any) takes the
// new one's temporary name and goes with the staging folder.
bool swapInto(const std::string& staged, const std::string& path, bool replacing, std::string* error) {
    if (replacing) {
        // RENAME_EXCHANGE swaps the two names in one step, so path is never missing in between.
        // Both names must exist.
        if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0)
            return fail(error, format("cannot replace %@: %s", path, std::strerror(errno)));
        return true;
    }
    // RENAME_NOREPLACE fails if something has taken the name since findPackage looked, instead of
    // overwriting it.
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0)
        return fail(error, format("cannot save %@: %s", path, std::strerror(errno)));
    return true;
}

} // namespace

bool write(ZNRDocument* document, std::string_view pathText, std::string* error) {
    std::string path = path::standardizing(pathText);
    if (path.empty() || !document) return fail(error, "no document or no place to save it");
    FileManager* files = FileManager::defaultManager();
    bool replacing = false;
    // True means the save may go on, with nothing at path or with a folder there. Each run also
    // sets replacing anew, which later decides the kind of swap and whether resources are copied.
    auto findPackage = [&] {
        bool isDirectory = false;
        replacing = files->fileExistsAtPath(path, &isDirectory);
        return !replacing || isDirectory || fail(error, format("%@ is a file, not a document package", path));
    };
    if (!findPackage()) return false;

    NotificationCenter* center = NotificationCenter::defaultCenter();
    // Both notifications go out before anything is encoded, so changes that observers make to the
    // document meanwhile are saved too.
    center->postNotificationName(ZNRDocumentWillSaveNotification, document);
    Ref<ZNRDocumentArchiver> archiver = make<ZNRDocumentArchiver>(document);
    Ref<MutableDictionary> userInfo = make<MutableDictionary>();
    userInfo->setObjectForKey(archiver.get(), ZNRDocumentNotificationArchiverKey);
    center->postNotificationName(ZNRDocumentWillEncodeWithArchiverNotification, document, userInfo.get());

    Ref<Data> info;
    try {
        // Encoded before the lock is taken, so a failure here leaves the package on disk
        // untouched.
        info = PropertyListSerialization::dataWithPropertyList(infoFor(document).get(), PropertyListFormat::XML);
    } catch (const Exception& exception) {
        return fail(error, format("cannot encode the document: %@", exception.reason()));
    }

    auto lock = ZNRPackageFiles::SaveLock::take(path, error);
    if (!lock) return false;
    // Another save may have made or replaced the package while this one waited.
    if (!findPackage()) return false;
    // A save keeps the modes of what it replaces, so a private package stays private.
    ZNRPackageFiles::removeWhatKilledSavesLeft(path);
    auto modeFor = [&](const char* name) {
        return ZNRPackageFiles::modeOf(path::appendingComponent(path, name))
            .value_or(ZNRPackageFiles::withUmask(0666));
    };
    mode_t packageMode = ZNRPackageFiles::modeOf(path).value_or(ZNRPackageFiles::withUmask(0777));
    auto staged = ZNRPackageFiles::StagingFolder::make(path, packageMode, error);
    if (!staged) return false;
    const std::string& stagedPath = staged->path();
    bool written =
        writeFile(path::appendingComponent(stagedPath, infoFileName), modeFor(infoFileName), error,
                  [&](ByteOutput& file, std::string* reason) { return writeBytes(info.get(), file, reason); }) &&
        writeFile(path::appendingComponent(stagedPath, contentsFileName), modeFor(contentsFileName), error,
                  [&](ByteOutput& file, std::string* reason) { return writeArchive(document, file, reason); });
    // Only what has been staged survives the swap, so any further kind of file kept in a package
    // would need copying here, as the resources do.
    if (written && replacing) {
        // Resources kept inside the package travel with it.
        std::string resources = path::appendingComponent(path, resourcesFolderName);
        if (files->fileExistsAtPath(resources) &&
            !ZNRPackageFiles::copyTree(resources, path::appendingComponent(stagedPath, resourcesFolderName),
                                       error))
            written = false;
    }
    // chmod isn't subject to the umask, so the folder gets exactly packageMode. Done before the
    // swap, it keeps the package from appearing under its name with another mode.
    if (written && ::chmod(stagedPath.c_str(), packageMode) != 0)
        written = fail(error, format("cannot set the mode of %@: %s", stagedPath, std::strerror(errno)));
    if (!written || !swapInto(stagedPath, path, replacing, error)) return false;
    // Reached only once the new package is in place, so a failed save changes neither the
    // document's file name nor its change count here.
    document->setFileName(path);
    document->noteChangeCount(DocumentChangeType::Cleared);
    return true;
}

bool read(ZNRDocument* document, std::string_view pathText, std::string* error) {
    std::string path = path::standardizing(pathText);
    ZNRPackageFiles::removeWhatKilledSavesLeft(path);
    bool isDirectory = false;
    if (!FileManager::defaultManager()->fileExistsAtPath(path, &isDirectory))
        return fail(error, format("%@ does not exist", path));
    if (!isDirectory) return fail(error, format("%@ is not a document package", path));

    std::string reason;
    auto infoBytes = readRegularFile(path::appendingComponent(path, infoFileName), {}, &reason);
    if (!infoBytes) return fail(error, format("%@ is not a document package: no readable %s (%@)", path, infoFileName, reason));
    Ref<Dictionary> info;
    try {
        info = dynamicCast<Dictionary>(PropertyListSerialization::propertyListWithData(*infoBytes));
    } catch (const Exception& exception) {
        return fail(error, format("%@: %s is damaged: %@", path, infoFileName, exception.reason()));
    }
    // The page count isn't used further; its being a number marks the folder as a package. A list
    // whose root is no dictionary became null above and is refused here too.
    if (!info || !dynamicCast<Number>(info->objectForKey("ZNRDocumentNumberOfPages")))
        return fail(error, format("%@ is not a document package of this program", path));

    // A large archive is mapped rather than copied onto the heap, and its
    // pages go back to the system as its objects are made.
    auto contents = FileBuffer::read(path::appendingComponent(path, contentsFileName), {}, &reason);
    if (!contents) return fail(error, format("%@: the document's contents cannot be read (%@)", path, reason));
    try {
        Ref<Object> root = KeyedUnarchiver::unarchiveObjectWithFile(*contents);
        // The file can be cut short at any moment during decoding, so this is asked afterwards,
        // but before the document takes anything over.
        if (contents->wasShortened())
            return fail(error, format("%@: the document's contents changed while they were read", path));
        auto* dictionary = dynamicCast<Dictionary>(root.get());
        if (!dictionary) return fail(error, format("%@: the contents hold no document", path));
        // This is the first change to the document; the failures above leave it as it was.
        document->loadContents(dictionary);
    } catch (const Exception& exception) {
        return fail(error, format("%@: the document is damaged: %@", path, exception.reason()));
    }
    // Description and notes are set after the contents, so loadContents can't overwrite them. An
    // entry that is missing or isn't a string is skipped.
    if (auto* description = dynamicCast<String>(info->objectForKey("ZNRDocumentDescription")))
        document->setDocumentDescription(description->string());
    if (auto* notes = dynamicCast<String>(info->objectForKey("notes"))) document->setNotes(notes->string());
    document->setFileName(path);
    return true;
}

} // namespace ZNRDocumentPackage
