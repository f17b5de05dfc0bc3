// The main of every test program. Tests share one process when a program runs
// whole (and one process each under CTest): after each test the process-wide
// state it may have changed is put back, so that nothing a test leaves behind
// (a timer in the main run loop, an observer, a default, an environment
// variable, a replaced method, a class registered by the test) fires or
// answers in the next one.
#include "foundation/runtime/Class.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/time/Clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::vector<std::string> environmentNow() {
    std::vector<std::string> variables;
    for (char** entry = environ; entry && *entry; ++entry) variables.emplace_back(*entry);
    return variables;
}

void restoreEnvironment(const std::vector<std::string>& variables) {
    clearenv();
    for (const std::string& variable : variables) {
        auto equals = variable.find('=');
        setenv(variable.substr(0, equals).c_str(), equals == std::string::npos ? "" : variable.c_str() + equals + 1, 1);
    }
}

class ProcessStateReset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        environment_ = environmentNow();
        checkpoint_ = ns::Class::checkpoint();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        // First: singletons reset to what the environment of a fresh start says.
        restoreEnvironment(environment_);
        ns::resetProcessState();
        ns::Clock::setCurrent(nullptr);
        // Last: what the resets released may still have called the test's methods.
        ns::Class::restore(checkpoint_);
    }

    std::vector<std::string> environment_;
    ns::Class::Checkpoint checkpoint_;
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
    return RUN_ALL_TESTS();
}
