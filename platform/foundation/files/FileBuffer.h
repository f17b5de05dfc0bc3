#pragma once
// A regular file's whole contents in memory, for readers that pass through
// them once from front to back: such a reader hands the pages behind it back
// to the system as it goes, so a large file and what is built from it are
// never held whole at the same time. A large file is mapped (FileMapping.h)
// rather than copied.
#include "foundation/files/FileMapping.h"
#include "foundation/files/RegularFile.h"
#include "foundation/runtime/Export.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ns {

class NS_EXPORT FileBuffer {
public:
    // The file opened as RegularFile::open does, read whole; nothing, with the
    // reason in `error`, when it cannot be. A file that changes size while it
    // is read answers what it held.
    static std::optional<FileBuffer> read(std::string_view path, const RegularFileOptions& options = {},
                                          std::string* error = nullptr);

    std::span<const std::uint8_t> bytes() const { return {data(), size_}; }
    // Gives the whole pages before `offset` back to the system: what they
    // then read as is undefined, so the reader must be done with them. Best effort.
    void releaseBefore(std::size_t offset);
    // Gives a mapped file's resident pages back to the system, which reads
    // them from the file again when they are next touched, so a reader that
    // goes back and forth through a large file need not hold it whole; a
    // copied buffer keeps its bytes. Best effort.
    void releaseMappedPages();
    // Whether another program shortened the file while it was mapped: its
    // lost bytes read as zeros.
    bool wasShortened() const { return mapping_ && mapping_->wasShortened(); }

private:
    FileBuffer(std::unique_ptr<std::uint8_t[]> bytes, std::size_t size)
        : bytes_(std::move(bytes)), size_(size) {}
    explicit FileBuffer(FileMapping mapping) : mapping_(std::move(mapping)), size_(mapping_->size()) {}
    const std::uint8_t* data() const { return mapping_ ? mapping_->bytes() : bytes_.get(); }

    std::unique_ptr<std::uint8_t[]> bytes_;
    std::optional<FileMapping> mapping_;
    std::size_t size_ = 0;
    std::size_t released_ = 0;
};

} // namespace ns
