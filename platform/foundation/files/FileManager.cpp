/*
 * Inspects, lists, copies, moves, removes and writes files and folders through POSIX calls and
 * std::filesystem. Failures come back as false or an empty result, and the operations that take an
 * `error` string put the reason there when the caller gives one. Moving builds on copying and
 * removing, which take over when a rename cannot cross file systems. Writing a file either goes
 * straight into the target or fills a temporary file that then replaces it.
 */
#include "foundation/files/FileManager.h"

#include "foundation/files/RegularFile.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

NS_DEFINE_CLASS_NAMED(ns::FileManager, "NSFileManager")

namespace ns {

namespace fs = std::filesystem;

namespace {

// The constant false lets a caller report and return in one statement.
bool fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// The default `code` is read at the call, before the message is built and can disturb errno. A
// caller that makes other system calls first must save the code and pass it.
bool failErrno(std::string* error, std::string_view what, std::string_view path, int code = errno) {
    return fail(error, std::string(what) + " " + std::string(path) + ": " + std::strerror(code));
}

FileType typeOfMode(mode_t mode) {
    if (S_ISREG(mode)) return FileType::Regular;
    if (S_ISDIR(mode)) return FileType::Directory;
    if (S_ISLNK(mode)) return FileType::SymbolicLink;
    return FileType::Other;
}

// Uses lstat, so a symbolic link counts as existing even when its target is gone. Such a link can
// therefore be moved or removed, and it blocks a destination.
bool exists(std::string_view path) {
    struct stat info {};
    return lstat(std::string(path).c_str(), &info) == 0;
}

void listBelow(const std::string& folder, const std::string& prefix, std::vector<std::string>& out) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    // Sorted folder by folder, with a folder's contents straight after it: a folder holding b and
    // a/x gives a, a/x, b.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string relative = prefix.empty() ? name : prefix + "/" + name;
        out.push_back(relative);
        std::string full = path::appendingComponent(folder, name);
        struct stat info {};
        // lstat does not follow links, so a link to a folder is listed but not entered; a link
        // back to a parent cannot make the recursion endless.
        if (lstat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) listBelow(full, relative, out);
    }
}

} // namespace

FileManager* FileManager::defaultManager() {
    static Ref<FileManager> shared = make<FileManager>();
    return shared.get();
}

bool FileManager::fileExistsAtPath(std::string_view path, bool* isDirectory) const {
    struct stat info {};
    // Follows links, unlike `exists`: a link whose target is missing answers false. `isDirectory`
    // is set in either case, to false when nothing is found.
    bool found = !path.empty() && stat(std::string(path).c_str(), &info) == 0;
    if (isDirectory) *isDirectory = found && S_ISDIR(info.st_mode);
    return found;
}

bool FileManager::isReadableFileAtPath(std::string_view path) const {
    // access judges by the real user and group ids of the process, not the effective ones.
    return !path.empty() && access(std::string(path).c_str(), R_OK) == 0;
}

bool FileManager::isWritableFileAtPath(std::string_view path) const {
    return !path.empty() && access(std::string(path).c_str(), W_OK) == 0;
}

std::optional<FileAttributes> FileManager::attributesOfItemAtPath(std::string_view path, bool traverseLink,
                                                                  std::string* error) const {
    struct stat info {};
    std::string p(path);
    // A symbolic link is reported as such only without `traverseLink`; stat would describe its
    // target.
    if ((traverseLink ? stat(p.c_str(), &info) : lstat(p.c_str(), &info)) != 0) {
        failErrno(error, "cannot read the attributes of", path);
        return std::nullopt;
    }
    FileAttributes attributes;
    attributes.type = typeOfMode(info.st_mode);
    attributes.size = static_cast<std::uint64_t>(info.st_size);
    attributes.modificationDate = Date::dateWithTimeIntervalSince1970(
        static_cast<TimeInterval>(info.st_mtim.tv_sec) + static_cast<TimeInterval>(info.st_mtim.tv_nsec) / 1e9);
    // Drops the file type bits and keeps the permissions with the set-id and sticky bits: 0100644
    // becomes 0644.
    attributes.posixPermissions = info.st_mode & 07777;
    return attributes;
}

bool FileManager::createDirectoryAtPath(std::string_view path, bool withIntermediateDirectories,
                                        std::string* error) const {
    if (path.empty()) return fail(error, "cannot create a folder without a path");
    std::string p(path);
    if (!withIntermediateDirectories) {
        // Here a folder that already exists is a failure, while the branch below accepts it. The
        // process's umask narrows the 0777.
        if (mkdir(p.c_str(), 0777) != 0) return failErrno(error, "cannot create the folder", path);
        return true;
    }
    std::error_code ec;
    fs::create_directories(p, ec);
    bool isDirectory = false;
    if (ec || !fileExistsAtPath(p, &isDirectory) || !isDirectory)
        return fail(error, "cannot create the folder " + p + ": " + (ec ? ec.message() : "a file is in the way"));
    return true;
}

bool FileManager::removeItemAtPath(std::string_view path, std::string* error) const {
    // remove_all does not treat a missing path as an error, so this check is what makes it one.
    if (!exists(path)) return failErrno(error, "cannot remove", path, ENOENT);
    std::error_code ec;
    fs::remove_all(std::string(path), ec);
    if (ec) return fail(error, "cannot remove " + std::string(path) + ": " + ec.message());
    return true;
}

bool FileManager::moveItemAtPath(std::string_view source, std::string_view destination, std::string* error) const {
    if (!exists(source)) return failErrno(error, "cannot move", source, ENOENT);
    // rename would silently replace an existing file, so an occupied destination is refused first.
    if (exists(destination)) return failErrno(error, "cannot move onto", destination, EEXIST);
    if (std::rename(std::string(source).c_str(), std::string(destination).c_str()) == 0) return true;
    if (errno != EXDEV) return failErrno(error, "cannot move", source);
    // Across file systems a move is a copy followed by removing the original.
    return copyItemAtPath(source, destination, error) && removeItemAtPath(source, error);
}

bool FileManager::copyItemAtPath(std::string_view source, std::string_view destination, std::string* error) const {
    if (!exists(source)) return failErrno(error, "cannot copy", source, ENOENT);
    if (exists(destination)) return failErrno(error, "cannot copy onto", destination, EEXIST);
    std::error_code ec;
    // Links are copied as links rather than followed. No overwrite option is given, so a file
    // already in the way is an error.
    fs::copy(std::string(source), std::string(destination),
             fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) return fail(error, "cannot copy " + std::string(source) + ": " + ec.message());
    return true;
}

std::optional<std::vector<std::string>> FileManager::contentsOfDirectoryAtPath(std::string_view path,
                                                                               std::string* error) const {
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(std::string(path), ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    // An error partway through discards the names read so far, so a returned list is a complete
    // one.
    if (ec) {
        fail(error, "cannot list the folder " + std::string(path) + ": " + ec.message());
        return std::nullopt;
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::vector<std::string>> FileManager::subpathsOfDirectoryAtPath(std::string_view path,
                                                                               std::string* error) const {
    bool isDirectory = false;
    if (!fileExistsAtPath(path, &isDirectory) || !isDirectory) {
        failErrno(error, "cannot list the folder", path, isDirectory ? ENOENT : ENOTDIR);
        return std::nullopt;
    }
    std::vector<std::string> paths;
    listBelow(std::string(path), {}, paths);
    return paths;
}

Ref<Data> FileManager::contentsAtPath(std::string_view path) const {
    auto bytes = readRegularFile(path);
    return bytes ? make<Data>(std::move(*bytes)) : nullptr;
}

std::string FileManager::currentDirectoryPath() const {
    std::error_code ec;
    fs::path current = fs::current_path(ec);
    return ec ? std::string() : current.string();
}

namespace {

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write may take fewer bytes than offered: if 4 of 10 are taken, the next turn offers the
        // remaining 6 from offset 4. An interrupted call is repeated, and a count of zero ends as
        // failure so that the loop cannot spin.
        ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool writeToFile(std::span<const std::uint8_t> bytes, std::string_view path, bool atomically, std::string* error) {
    std::string target(path);
    if (target.empty()) return fail(error, "cannot write a file without a path");
    if (!atomically) {
        // An existing file is emptied on opening, so when writing then fails its old contents are
        // already gone.
        int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) return failErrno(error, "cannot write", target);
        bool ok = writeAll(fd, bytes);
        // Saved before close, which may set errno itself. A failing close counts too, as some file
        // systems report a write error only then.
        int code = errno;
        if (close(fd) != 0 && ok) return failErrno(error, "cannot write", target);
        return ok || failErrno(error, "cannot write", target, code);
    }
    // The new contents go to a file beside the target, so the rename that
    // replaces the target stays within one file system.
    std::string temporary = path::appendingComponent(path::deletingLastComponent(target),
                                                     "." + path::lastPathComponent(target) + ".XXXXXX");
    // mkstemp replaces the X's inside the string, so `temporary` then holds the real name for the
    // rename and the unlink.
    int fd = mkstemp(temporary.data());
    if (fd < 0) return failErrno(error, "cannot write beside", target);
    struct stat existing {};
    // mkstemp creates its file with mode 0600, so the target's own permissions are carried over. A
    // new target gets 0644, which fchmod applies without the umask.
    mode_t mode = stat(target.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0644;
    // The data is synced before the rename, so that after a crash the target's name does not lead
    // to contents that never reached the disk.
    bool ok = fchmod(fd, mode) == 0 && writeAll(fd, bytes) && fsync(fd) == 0;
    int code = errno;
    // close stands first so that it runs even after a failed write; the other way round the
    // descriptor would leak.
    ok = close(fd) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    // With `ok` still true it was the rename that failed, and its code must be taken before unlink
    // can change errno.
    if (ok) code = errno;
    unlink(temporary.c_str());
    return failErrno(error, "cannot write", target, code);
}

} // namespace ns
