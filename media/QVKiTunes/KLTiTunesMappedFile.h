#pragma once
// A whole file mapped read-only into memory: the library file is read once,
// by the pages the reader touches, without a copy on the heap.
#include <cstddef>
#include <string>
#include <string_view>

class KLTiTunesMappedFile {
public:
    // Maps `path`; a file that cannot be opened or mapped is not open.
    explicit KLTiTunesMappedFile(const std::string& path);
    ~KLTiTunesMappedFile();
    KLTiTunesMappedFile(const KLTiTunesMappedFile&) = delete;
    KLTiTunesMappedFile& operator=(const KLTiTunesMappedFile&) = delete;

    bool isOpen() const { return open_; }
    std::string_view bytes() const { return {static_cast<const char*>(address_), size_}; }

private:
    void* address_ = nullptr;
    std::size_t size_ = 0;
    bool open_ = false;
};
