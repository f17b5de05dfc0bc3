#pragma once
// For targets whose input is a file: a private folder per process, removed
// when the process ends, and the input written into it. Damaged files are
// logged by the readers; thousands of lines a second only slow the search.
#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/ProcessReset.h"

#include <stdlib.h>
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

// For targets whose input is the program's saved state: the home moved into
// a private folder, and the input written as the application's defaults
// file, which the standard user defaults read afresh.
class Home : public Folder {
public:
    explicit Home(const std::string& name) : Folder(name) { ::setenv("QUIVERA_HOME", path().c_str(), 1); }

    void writeDefaults(const std::uint8_t* data, std::size_t size) const {
        ns::UserDefaults* defaults = ns::UserDefaults::standardUserDefaults();
        const std::string file = defaults->pathForPersistentDomain(defaults->applicationDomainName());
        // A file set aside as damaged by the input before is no input of this one.
        std::filesystem::remove_all(std::filesystem::path(file).parent_path());
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                        static_cast<std::streamsize>(size));
        ns::resetProcessState();
    }
};

} // namespace fuzzfiles
