#include "QuiveraEngine/resources/ZNRBoundedWork.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The bound holds in every build, the sanitizer's too: work that takes more
// memory than it may is stopped and refused (under the sanitizer the child
// may hang in its own out-of-memory report, and the clock stops it), and
// work within it hands back its bytes.
TEST(ZNRBoundedWork, WorkPastItsMemoryIsRefusedAndWorkWithinItAnswers) {
    ZNRBoundedWork::Limits limits;
    limits.seconds = 3;
    limits.memory = std::size_t(64) << 20;
    struct Case {
        const char* name;
        std::size_t megabytes;
        bool done;
    } cases[] = {{"within", 8, true}, {"bomb", 1024, false}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> answer;
        std::string error;
        bool done = ZNRBoundedWork::run(
            4,
            [&](std::span<std::uint8_t> shared) {
                // Touched in pieces, as a decoder filling buffers would.
                std::vector<std::unique_ptr<char[]>> pieces;
                for (std::size_t i = 0; i < c.megabytes; ++i) {
                    pieces.emplace_back(new char[1 << 20]);
                    std::memset(pieces.back().get(), 1, 1 << 20);
                }
                std::memcpy(shared.data(), "done", 4);
                return true;
            },
            [&](std::span<const std::uint8_t> bytes) { answer.assign(bytes.begin(), bytes.end()); }, limits, &error);
        EXPECT_EQ(done, c.done) << c.name << ": " << error;
        if (c.done) EXPECT_EQ(std::string(answer.begin(), answer.end()), "done") << c.name;
        else EXPECT_FALSE(error.empty()) << c.name;
    }
}

} // namespace
