/*
 * Puts the files of a saved package on disk and clears away what earlier saves left. A save takes
 * the SaveLock for the package, makes a StagingFolder beside it, and fills that folder, partly
 * with copyTree for resources it carries over. The lock file and the staging folder are tied to
 * the package only by their names, so the cleanup in removeWhatKilledSavesLeft builds the same
 * names to find them. An flock on each one tells a running save from a dead one. Failures come
 * back as false or nothing, with a message in the caller's string.
 */
#include "QuiveraEngine/packages/ZNRPackageFiles.h"

#include "foundation/files/FileManager.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace ns;

namespace ZNRPackageFiles {

namespace {

// Set-id and sticky bits are outside this mask, so no mode read or set through it carries them on.
constexpr mode_t permissionBits = 0777;

// Returns false so that a caller can report and leave in one statement; `error` may be null when
// nobody wants the reason.
bool fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// Reads errno, so it has to come straight after the call that failed, before anything else can
// change it.
bool failErrno(std::string* error, std::string_view what, const std::string& path) {
    return fail(error, format("cannot %@ %@: %s", std::string(what), path, std::strerror(errno)));
}

// Owns one file descriptor and closes it on every way out of a scope, which also releases an flock
// held through it. A negative number, from an open that failed, is allowed and not closed. Copying
// is barred because two owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// One write may take fewer bytes than asked: if 4 of 10 go out, `bytes` moves on by 4 and the loop
// goes round with 6 left. A signal only repeats the call.
bool writeAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        ssize_t written = ::write(fd, bytes, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

// Copies only the parts of `in` that hold data; the holes stay holes because
// the size is set first and nothing is written into them.
bool copyData(int in, int out, off_t size) {
    if (::ftruncate(out, size) != 0) return false;
    std::vector<char> buffer(1 << 20);
    off_t offset = 0;
    while (offset < size) {
        off_t data = ::lseek(in, offset, SEEK_DATA);
        // With 4096 bytes of data and then a hole to the end, the second round starts at 4096,
        // finds no more data and gets ENXIO, which is success; other errors fail the copy.
        if (data < 0) return errno == ENXIO; // the rest is a hole
        off_t hole = ::lseek(in, data, SEEK_HOLE);
        // Without an answer about holes the rest of the file is copied as data, which costs space
        // but loses nothing.
        if (hole < 0) hole = size;
        for (off_t at = data; at < hole;) {
            std::size_t want = static_cast<std::size_t>(std::min<off_t>(hole - at, off_t(buffer.size())));
            ssize_t got = ::pread(in, buffer.data(), want, at);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return false;
            // The copy keeps the length set by ftruncate, so what could no longer be read stays a
            // hole of zeros.
            if (got == 0) return true; // the file shrank while copied
            if (::lseek(out, at, SEEK_SET) < 0 ||
                !writeAll(out, buffer.data(), static_cast<std::size_t>(got)))
                return false;
            at += got;
        }
        offset = hole;
    }
    return true;
}

bool copyFile(const std::string& source, const std::string& destination, const struct stat& status,
              std::string* error) {
    // A link shares the bytes and the mode of the source, so the steps below are needed only when
    // linking fails, for instance across file systems.
    if (::link(source.c_str(), destination.c_str()) == 0) return true;
    // The path may have changed since lstat looked at it: O_NOFOLLOW refuses a symbolic link put
    // there, and O_NONBLOCK keeps the open from waiting on a pipe.
    Descriptor in(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0) return failErrno(error, "read", source);
    // O_EXCL refuses a destination that exists, and the file stays private to the owner until its
    // contents are complete and its own mode is set.
    Descriptor out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0) return failErrno(error, "create", destination);
    // A clone shares the source's blocks on file systems that can; where the ioctl fails the bytes
    // are copied instead.
    bool copied = ::ioctl(out.get(), FICLONE, in.get()) == 0 || copyData(in.get(), out.get(), status.st_size);
    if (!copied || ::fchmod(out.get(), status.st_mode & permissionBits) != 0 || ::fsync(out.get()) != 0)
        return failErrno(error, "copy", source);
    return true;
}

// Calls itself for the entries of a folder and stops at the first failure. What was copied by then
// stays at `destination`, for the caller to remove.
bool copyItem(const std::string& source, const std::string& destination, std::string* error) {
    struct stat status {};
    // lstat describes a symbolic link itself, so the link is recreated rather than its target
    // copied.
    if (::lstat(source.c_str(), &status) != 0) return failErrno(error, "read", source);
    if (S_ISREG(status.st_mode)) return copyFile(source, destination, status, error);
    if (S_ISLNK(status.st_mode)) {
        std::vector<char> target(PATH_MAX + 1);
        // readlink adds no terminating zero, so the string is built from the length it returns.
        ssize_t length = ::readlink(source.c_str(), target.data(), target.size() - 1);
        if (length < 0) return failErrno(error, "read", source);
        if (::symlink(std::string(target.data(), static_cast<std::size_t>(length)).c_str(),
                      destination.c_str()) != 0)
            return failErrno(error, "create", destination);
        return true;
    }
    if (!S_ISDIR(status.st_mode)) return true;
    if (::mkdir(destination.c_str(), 0700) != 0) return failErrno(error, "create", destination);
    std::error_code listing;
    for (std::filesystem::directory_iterator it(source, listing), end; !listing && it != end;
         it.increment(listing)) {
        std::string name = it->path().filename().string();
        if (!copyItem(path::appendingComponent(source, name), path::appendingComponent(destination, name),
                      error))
            return false;
    }
    // The loop ends on a listing error as well as at the last entry; without this check a folder
    // read halfway would pass as copied.
    if (listing) return fail(error, format("cannot list %@: %@", source, listing.message()));
    // Last, so a folder the owner may not write into still receives its files.
    if (::chmod(destination.c_str(), status.st_mode & permissionBits) != 0)
        return failErrno(error, "set the mode of", destination);
    return true;
}

// Removes the tree at `path` whatever its folders' modes: a package may hold
// a folder its owner made read-only, whose entries could not go otherwise.
// Only folders are opened up; files keep their modes, as a file may be a
// link shared with the package that replaced this one.
void removeTree(const std::string& path) {
    // lstat again, so a symbolic link is unlinked and the tree it points to is left alone.
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return;
    if (!S_ISDIR(status.st_mode)) {
        ::unlink(path.c_str());
        return;
    }
    if ((status.st_mode & S_IRWXU) != S_IRWXU) ::chmod(path.c_str(), S_IRWXU);
    // The names are collected before anything is removed, because deleting entries while a folder
    // is being listed can upset the listing.
    std::vector<std::string> names;
    std::error_code listing;
    for (std::filesystem::directory_iterator it(path, listing), end; !listing && it != end;
         it.increment(listing))
        names.push_back(it->path().filename().string());
    for (const std::string& name : names)
        removeTree(path::appendingComponent(path, name));
    ::rmdir(path.c_str());
}

// For "a.qvdoc" this gives ".a.qvdoc.saving-". StagingFolder::make and the cleanup both rely on
// it, so they keep agreeing on the name.
std::string stagingPrefix(const std::string& package) {
    return "." + path::lastPathComponent(package) + ".saving-";
}

// For "/docs/a.qvdoc" this gives "/docs/.a.qvdoc.lock".
std::string saveLockPath(const std::string& package) {
    return path::appendingComponent(path::deletingLastComponent(package),
                                    "." + path::lastPathComponent(package) + ".lock");
}

// Whether `fd` is still the file named `path`: a lock taken on a file its
// former holder has just removed guards nothing.
bool isStillNamed(int fd, const std::string& path) {
    // Device and inode together identify a file, so a new lock file made under the same name does
    // not match the old one. A name that is gone counts as no match too.
    struct stat held {}, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

void removeAbandonedSaveLock(const std::string& package) {
    std::string path = saveLockPath(package);
    Descriptor lock(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    // Does not wait: a lock that is taken belongs to a running save, and its file must stay.
    if (lock.get() < 0 || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) return;
    // Checked after locking, since otherwise the unlink could take away a file that another save
    // has just created under this name.
    if (isStillNamed(lock.get(), path)) ::unlink(path.c_str());
}

} // namespace

// Follows symbolic links, unlike the copying above, and gives nothing for any failure of stat, not
// only for a missing item.
std::optional<mode_t> modeOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return status.st_mode & permissionBits;
}

mode_t withUmask(mode_t requested) {
    // The umask can be read only by setting it, so it is put back at once. With a umask of 022, a
    // request for 0666 gives 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return requested & ~mask & permissionBits;
}

bool copyTree(const std::string& source, const std::string& destination, std::string* error) {
    return copyItem(source, destination, error);
}

std::optional<StagingFolder> StagingFolder::make(const std::string& package, mode_t mode,
                                                 std::string* error) {
    std::string name =
        path::appendingComponent(path::deletingLastComponent(package), stagingPrefix(package) + "XXXXXX");
    // mkdtemp replaces the six X's in `name` itself and creates the folder for the owner only.
    if (!::mkdtemp(name.data())) {
        failErrno(error, "save beside", package);
        return std::nullopt;
    }
    int lock = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // This lock marks the folder as in use; removeWhatKilledSavesLeft skips a folder it cannot
    // lock.
    if (lock >= 0) ::flock(lock, LOCK_EX | LOCK_NB);
    // Writable by the owner while it fills; the package's own mode comes at the end.
    ::chmod(name.c_str(), mode | S_IRWXU);
    return StagingFolder(std::move(name), lock);
}

StagingFolder::StagingFolder(StagingFolder&& other) noexcept
    : path_(std::move(other.path_)), lock_(other.lock_) {
    // Emptied explicitly, as a moved-from string may hold anything, and a path left here would
    // make the old object's destructor remove the folder.
    other.path_.clear();
    other.lock_ = -1;
}

StagingFolder::~StagingFolder() {
    // The tree goes while the lock is still held, so no cleanup in another process works on the
    // same folder.
    if (!path_.empty()) removeTree(path_);
    if (lock_ >= 0) ::close(lock_);
}

std::optional<SaveLock> SaveLock::take(const std::string& package, std::string* error) {
    std::string path = saveLockPath(package);
    // The former holder may unlink the file between this open and the moment the lock is granted.
    // The lock would then be on a file without a name, while a third save could create and lock a
    // new one, and both would run at once. So the lock counts only if the file is still at `path`;
    // otherwise the loop opens the new one.
    for (;;) {
        // Readable wherever the package is, so every user who may save it can wait for the others.
        int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, withUmask(0644));
        if (fd < 0) {
            failErrno(error, "lock for saving", package);
            return std::nullopt;
        }
        int locked;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (locked != 0) {
            failErrno(error, "lock for saving", package);
            ::close(fd);
            return std::nullopt;
        }
        if (isStillNamed(fd, path)) return SaveLock(std::move(path), fd);
        ::close(fd);
    }
}

SaveLock::SaveLock(SaveLock&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) {
    other.path_.clear();
    // A descriptor of -1 makes the old object's destructor return before it unlinks a lock file
    // that now belongs to this one.
    other.fd_ = -1;
}

SaveLock::~SaveLock() {
    if (fd_ < 0) return;
    // Removed while still held: a save waiting on this file sees it gone and takes a new one.
    ::unlink(path_.c_str());
    ::close(fd_);
}

void removeWhatKilledSavesLeft(const std::string& package) {
    removeAbandonedSaveLock(package);
    namespace fs = std::filesystem;
    const std::string prefix = stagingPrefix(package);
    const auto now = fs::file_time_type::clock::now();
    std::error_code error;
    for (fs::directory_iterator it(path::deletingLastComponent(package), error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        // Six is the length of the part mkdtemp fills in. For "a.qvdoc" the prefix has 16
        // characters, so only names of exactly 22 are looked at.
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
        std::error_code ignored;
        if (it->is_symlink(ignored) || !it->is_directory(ignored)) continue;
        if (now - it->last_write_time(ignored) < std::chrono::minutes(1)) continue;
        // Lives to the end of this round, so the folder stays locked until removeTree is done with
        // it.
        Descriptor folder(::open(it->path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder.get() < 0 || ::flock(folder.get(), LOCK_EX | LOCK_NB) != 0) continue;
        removeTree(it->path().string());
    }
}

} // namespace ZNRPackageFiles
