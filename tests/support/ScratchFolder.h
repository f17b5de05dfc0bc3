#pragma once
// A fresh folder for one test's files, removed with its contents when the
// test is done. It lies below the test home ("scratch/<suite>.<test>-XXXXXX"),
// which is in the build tree and has no links on its path, so a test may also
// point QUIVERA_HOME at it.
//
//   ScratchFolder folder;
//   std::string file = folder.write("a/b.txt", "text");
#include "foundation/text/String.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

class ScratchFolder {
public:
    ScratchFolder() : ScratchFolder(ns::homeDirectory() + "/scratch") {}
    // A folder below `parent` instead: for files another user must reach,
    // since the test home may lie below a folder only its owner can enter.
    explicit ScratchFolder(const std::string& parent) {
        std::error_code ignored;
        std::filesystem::create_directories(parent, ignored);
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "test";
        for (char& c : name)
            if (c == '/') c = '_'; // parameterised tests' names
        std::string pattern = parent + "/" + name + "-XXXXXX";
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a scratch folder in " << parent;
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

    // Writes `bytes` to the file `name` (folders on the way are made).
    std::string write(std::string_view name, std::string_view bytes) const {
        const std::string file = *this / name;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

private:
    std::string path_;
};
