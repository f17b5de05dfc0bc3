#include "metadata/PropertyListFile.h"

#include "foundation/runtime/Exception.h"
#include "foundation/plist/PropertyListSerialization.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace ns {

namespace {

// Reads the whole of a regular file of at most `limit` bytes. Answers false for
// anything else: a FIFO or device would block or never end.
bool readRegularFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) <= limit;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break; // at 0 the file shrank while it was read: take what is there
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
    }
    ::close(fd);
    return ok;
}

} // namespace

Ref<Dictionary> dictionaryWithContentsOfFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!readRegularFile(path, MaxPropertyListFileSize, bytes)) return nullptr;
    try {
        return dynamicCast<Dictionary>(PropertyListSerialization::propertyListWithData(bytes));
    } catch (const Exception&) {
        return nullptr;
    }
}

} // namespace ns
