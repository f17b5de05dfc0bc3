#pragma once
// For targets whose input is a file: a private folder per process, removed
// when the process ends, and the input written into it. Damaged files are
// logged by the readers; thousands of lines a second only slow the search.
#include "foundation/runtime/Log.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzfiles {

class Folder {
public:
    explicit Folder(const std::string& name)
        : path_((std::filesystem::temp_directory_path() / ("quivera-fuzz-" + name + "-" + std::to_string(getpid()))).string()) {
        std::filesystem::create_directories(path_);
        ns::setLogSink([](const std::string&) {});
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Writes the input to `name` inside the folder (made as needed) and answers its path.
    std::string write(const std::string& name, const std::uint8_t* data, std::size_t size) const {
        std::string file = *this / name;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                        static_cast<std::streamsize>(size));
        return file;
    }

private:
    std::string path_;
};

} // namespace fuzzfiles
