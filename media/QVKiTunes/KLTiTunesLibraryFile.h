#pragma once
// The library file's bytes, read whole into memory. The file is read rather
// than mapped: another program rewriting the library while we read it must
// not be able to take the process down (a mapped file that shrinks faults).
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

private:
    std::optional<ns::FileBuffer> buffer_;
};
