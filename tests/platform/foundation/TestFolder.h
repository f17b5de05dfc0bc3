/*
 * Gives a test a scratch folder named after its suite and its own name, so an object can only be
 * made while a test is running.
 */
#pragma once
// A fresh folder below the test home for one test, removed afterwards.
#include "foundation/text/String.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

class TestFolder {
public:
    TestFolder() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        path_ = ns::homeDirectory() + "/scratch/" + info->test_suite_name() + "." + info->name();
        // Clears what an interrupted earlier run left behind.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy's destructor would remove the folder while the other object still uses it.
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};
