#pragma once
// The library file's bytes, whole in memory. Another program rewriting the
// library while we read it must not be able to take the process down: a large
// file is mapped, and pages it loses read as zeros (FileMapping.h), which the
// reader is told of.
#include "foundation/files/FileBuffer.h"
#include "foundation/runtime/Export.h"
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class NS_EXPORT KLTiTunesLibraryFile {
public:
    // Whether `path` is a regular file this process can open, without reading it.
    static bool isReadable(const std::string& path);

    // Reads `path`; a file that cannot be opened or read, or is no regular file, is not open.
    explicit KLTiTunesLibraryFile(const std::string& path);

    bool isOpen() const { return buffer_.has_value(); }
    std::string_view bytes() const;
    // Gives the memory of the whole pages before byte `before` back to the
    // system once the reader has passed them for good, so that the file and
    // the library made from it need not be held at once. Those bytes read as
    // zeros afterwards.
    void release(std::size_t before);
    // Whether the file was shortened while it was read: its lost bytes read as zeros.
    bool wasShortened() const { return buffer_ && buffer_->wasShortened(); }

private:
    std::optional<ns::FileBuffer> buffer_;
};
