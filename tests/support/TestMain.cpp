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

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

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

// Run by hand (not by CTest, which sets both), a program finds its fixtures
// from the source folder and keeps its files in a home of its own in the
// build tree, as its whole-program CTest entry does.
void useBuildTreeDefaults(const char* program) {
    std::string name = program;
    name = name.substr(name.find_last_of('/') + 1);
    setenv("QUIVERA_SOURCE_DIR", QUIVERA_SOURCE_DIR_DEFAULT, 0);
    setenv("QUIVERA_HOME", (std::string(QUIVERA_BINARY_DIR_DEFAULT) + "/test-home-" + name + "-whole").c_str(), 0);
    if (chdir((std::string(std::getenv("QUIVERA_SOURCE_DIR")) + "/tests").c_str()) != 0) perror("tests folder");
}

} // namespace

int main(int argc, char** argv) {
    useBuildTreeDefaults(argv[0]);
    // Tests never open windows on the screen of whoever runs them; those of a
    // real display install its backend themselves.
    setenv("QUIVERA_HEADLESS", "1", 1);
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
    return RUN_ALL_TESTS();
}
