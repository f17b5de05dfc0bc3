#pragma once
// The files of a package as a save makes them: a staging folder beside the
// package, modes that are never wider than the ones they replace, and
// resources carried over without rewriting their bytes.
#include "foundation/runtime/Export.h"

#include <optional>
#include <string>
#include <sys/types.h>

namespace ZNRPackageFiles {

// The permission bits of the file or folder at `path`, if there is one.
std::optional<mode_t> modeOf(const std::string& path);

// The mode a new item gets when nothing it replaces has one: `requested`
// less the process's umask.
mode_t withUmask(mode_t requested);

// Copies the tree `source` to `destination` (which must not exist), keeping
// each item's mode. A regular file is linked where the file system allows it
// (the old package is removed after the save, so the link is the only name
// left), else cloned, else copied with its holes kept; a symbolic link is
// copied as a link; anything else (a pipe, a device) is left out.
NS_EXPORT bool copyTree(const std::string& source, const std::string& destination, std::string* error);

// A ".<name>.saving-XXXXXX" folder beside `package`, locked for as long as
// the object lives. Whatever is at its path when the object goes is removed:
// the new package that never moved into place, or the old one swapped out.
class StagingFolder {
public:
    // Nothing, with the reason in `error`, when the folder cannot be made.
    static std::optional<StagingFolder> make(const std::string& package, mode_t mode, std::string* error);
    StagingFolder(StagingFolder&& other) noexcept;
    StagingFolder& operator=(StagingFolder&&) = delete;
    StagingFolder(const StagingFolder&) = delete;
    ~StagingFolder();

    const std::string& path() const { return path_; }

private:
    StagingFolder(std::string path, int lock) : path_(std::move(path)), lock_(lock) {}
    std::string path_;
    int lock_ = -1;
};

// Saves of one package, in any thread or process, take turns: each holds
// ".<name>.lock" beside the package from before it stages until after the
// swap, so no save copies resources out of a package another one is
// swapping away. The file goes with the lock; a killed save's lock is
// released by the system and its file goes on the next save or open.
class NS_EXPORT SaveLock {
public:
    // Waits for the saves before; nothing, with the reason in `error`, when
    // no lock can be made beside the package (a read-only folder).
    static std::optional<SaveLock> take(const std::string& package, std::string* error);
    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&&) = delete;
    SaveLock(const SaveLock&) = delete;
    ~SaveLock();

private:
    SaveLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    std::string path_;
    int fd_ = -1;
};

// Removes what saves of `package` that were killed left beside it: their
// lock file when no save holds it, and the staging folders no save holds
// locked that are older than a minute (a save under way in another process
// may not have taken its lock yet).
void removeWhatKilledSavesLeft(const std::string& package);

} // namespace ZNRPackageFiles
