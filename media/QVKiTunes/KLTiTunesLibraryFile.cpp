#include "QVKiTunes/KLTiTunesLibraryFile.h"

#include <cerrno>
#include <cstring>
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
    std::size_t capacity = static_cast<std::size_t>(status.st_size) + 1;
    bytes_ = std::make_unique_for_overwrite<char[]>(capacity);
    for (;;) {
        if (size_ == capacity) {
            auto larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
            std::memcpy(larger.get(), bytes_.get(), size_);
            bytes_ = std::move(larger);
            capacity *= 2;
        }
        ssize_t count = ::read(descriptor, bytes_.get() + size_, capacity - size_);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            ::close(descriptor);
            bytes_.reset();
            size_ = 0;
            return;
        }
        if (count == 0) break;
        size_ += static_cast<std::size_t>(count);
    }
    ::close(descriptor);
    open_ = true;
}
