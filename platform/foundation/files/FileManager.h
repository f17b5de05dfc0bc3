#pragma once
// The file system as the system uses it: tests for existence and access,
// attributes, folders made, listed, copied, moved and removed. Operations that
// can fail answer false (or nothing) and, when asked, say why in `error`.
#include "foundation/values/Data.h"
#include "foundation/time/Date.h"
#include "foundation/runtime/Object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

enum class FileType { Regular, Directory, SymbolicLink, Other };

struct NS_EXPORT FileAttributes {
    FileType type = FileType::Other;
    std::uint64_t size = 0;
    Ref<Date> modificationDate;
    unsigned posixPermissions = 0;
};

class NS_EXPORT FileManager : public Object {
    NS_OBJECT(FileManager, Object)

    static FileManager* defaultManager();

    // Follows links: a link to a folder is a folder, a dangling link does not exist.
    bool fileExistsAtPath(std::string_view path, bool* isDirectory = nullptr) const;
    bool isReadableFileAtPath(std::string_view path) const;
    bool isWritableFileAtPath(std::string_view path) const;
    // With `traverseLink` false a link answers its own attributes.
    std::optional<FileAttributes> attributesOfItemAtPath(std::string_view path, bool traverseLink,
                                                         std::string* error = nullptr) const;

    bool createDirectoryAtPath(std::string_view path, bool withIntermediateDirectories,
                               std::string* error = nullptr) const;
    // Removes a file, a link (not its target) or a folder with everything in it.
    bool removeItemAtPath(std::string_view path, std::string* error = nullptr) const;
    // Both refuse to replace an existing destination.
    bool moveItemAtPath(std::string_view source, std::string_view destination, std::string* error = nullptr) const;
    bool copyItemAtPath(std::string_view source, std::string_view destination, std::string* error = nullptr) const;

    // Names in the folder, sorted, without "." and "..".
    std::optional<std::vector<std::string>> contentsOfDirectoryAtPath(std::string_view path,
                                                                      std::string* error = nullptr) const;
    // Paths relative to the folder of everything below it, each folder before its
    // contents, names sorted; linked folders are listed but not entered.
    std::optional<std::vector<std::string>> subpathsOfDirectoryAtPath(std::string_view path,
                                                                      std::string* error = nullptr) const;

    // The bytes of a regular file (see readRegularFile), or nil.
    Ref<Data> contentsAtPath(std::string_view path) const;
    std::string currentDirectoryPath() const;
};

// Writes bytes to a file. Atomically: into a new file in the same folder that
// then replaces the destination, so readers see the old or the new contents
// and never a partial file.
NS_EXPORT bool writeToFile(std::span<const std::uint8_t> bytes, std::string_view path, bool atomically,
                 std::string* error = nullptr);

} // namespace ns
