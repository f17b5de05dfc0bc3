#include "QVKiPhoto/KLTMappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<KLTMappedFile> KLTMappedFile::mapFile(const std::string& path) {
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    std::size_t length = static_cast<std::size_t>(status.st_size);
    void* address = nullptr;
    if (length > 0) {
        address = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, descriptor, 0);
        if (address == MAP_FAILED) {
            ::close(descriptor);
            return nullptr;
        }
    }
    ::close(descriptor);
    return std::unique_ptr<KLTMappedFile>(new KLTMappedFile(static_cast<const std::uint8_t*>(address), length));
}

KLTMappedFile::~KLTMappedFile() {
    if (length_ > 0) ::munmap(const_cast<std::uint8_t*>(address_), length_);
}
