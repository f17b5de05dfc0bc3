#pragma once
// A scratch folder that is QUIVERA_HOME while it lives, for a test whose code
// reads or writes the user's files; the previous home (or none) comes back
// when the test is done.
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <optional>
#include <string>

class ScratchHome : public ScratchFolder {
public:
    ScratchHome() {
        if (const char* previous = std::getenv("QUIVERA_HOME")) previous_ = previous;
        ::setenv("QUIVERA_HOME", path().c_str(), 1);
    }
    ~ScratchHome() {
        if (previous_) ::setenv("QUIVERA_HOME", previous_->c_str(), 1);
        else ::unsetenv("QUIVERA_HOME");
    }

private:
    std::optional<std::string> previous_;
};
