#include "QuiveraEngine/resources/ZNRBoundedWork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The bound holds in every build, the sanitizer's too: a helper that takes
// more memory than it may is stopped and refused (under the sanitizer it may
// hang in its own out-of-memory report, and the clock stops it), one within
// it hands back its bytes, and a helper that is not there is refused with why.
TEST(ZNRBoundedWork, WorkPastItsMemoryIsRefusedAndWorkWithinItAnswers) {
    ZNRBoundedWork::Limits limits;
    limits.seconds = 3;
    limits.memory = std::size_t(64) << 20;
    struct Case {
        const char* name;
        std::string program;
        const char* megabytes;
        bool done;
        const char* why;
    } cases[] = {{"within", QUIVERA_BOUNDED_WORK_PROBE, "8", true, ""},
                 {"bomb", QUIVERA_BOUNDED_WORK_PROBE, "1024", false, ""},
                 {"missing", "/nonexistent/quivera-helper", "1", false, "could not be started"}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> answer;
        std::string error;
        const std::string input = "input";
        bool done = ZNRBoundedWork::run(
            c.program, {c.megabytes}, {reinterpret_cast<const std::uint8_t*>(input.data()), input.size()}, 4,
            [&](std::span<const std::uint8_t> bytes) { answer.assign(bytes.begin(), bytes.end()); }, limits, &error);
        EXPECT_EQ(done, c.done) << c.name << ": " << error;
        if (c.done) {
            EXPECT_EQ(std::string(answer.begin(), answer.end()), "done") << c.name;
        }
        else EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
    }
}

} // namespace
