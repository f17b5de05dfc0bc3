#include "QVKiTunes/KLTiTunesLibraryFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Without O_NONBLOCK, opening a named pipe would wait for a writer.
int openRegularFile(const std::string& path, struct stat& status) {
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return -1;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

} // namespace

bool KLTiTunesLibraryFile::isReadable(const std::string& path) {
    struct stat status {};
    int descriptor = openRegularFile(path, status);
    if (descriptor < 0) return false;
    ::close(descriptor);
    return true;
}

KLTiTunesLibraryFile::KLTiTunesLibraryFile(const std::string& path) {
    struct stat status {};
    int descriptor = openRegularFile(path, status);
    if (descriptor < 0) return;
    // The size is a hint: the file may shrink or grow while it is read.
    bytes_.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes_.size()) bytes_.resize(bytes_.size() * 2);
        ssize_t count = ::read(descriptor, bytes_.data() + filled, bytes_.size() - filled);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            ::close(descriptor);
            bytes_.clear();
            return;
        }
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
    }
    ::close(descriptor);
    bytes_.resize(filled);
    open_ = true;
}
