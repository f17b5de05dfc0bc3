#include "QVKiTunes/KLTiTunesMappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

KLTiTunesMappedFile::KLTiTunesMappedFile(const std::string& path) {
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        size_ = static_cast<std::size_t>(status.st_size);
        if (size_ == 0) {
            open_ = true;
        } else {
            void* address = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, descriptor, 0);
            if (address != MAP_FAILED) {
                address_ = address;
                open_ = true;
                ::madvise(address_, size_, MADV_SEQUENTIAL);
            }
        }
    }
    ::close(descriptor);
    if (!open_) size_ = 0;
}

KLTiTunesMappedFile::~KLTiTunesMappedFile() {
    if (address_) ::munmap(address_, size_);
}
