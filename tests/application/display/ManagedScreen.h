#pragma once
// The screen of a display test that runs both with and without a window
// manager: a private X server, a client of it, a fresh home and, when asked,
// openbox managing the windows (its settings in the home's "wm" folder).
#include "ProgramOnDisplay.h"

#include "tools/xvfb_display.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

struct ManagedScreen {
    xvfb::Server server;
    std::optional<xvfb::Client> client;
    std::filesystem::path home;
    xvfb::WindowManager manager;

    // Call through ASSERT_NO_FATAL_FAILURE, then return when the test was
    // skipped (no X server outside CI). The home is named `homePrefix`, with
    // "wm-" after it when a window manager runs.
    void start(int width, int height, const std::string& homePrefix, bool withWindowManager) {
        std::string error;
        XVFB_REQUIRE_SERVER_STARTED(server.start(width, height, &error), error);
        client.emplace(server.name());
        ASSERT_TRUE(client->connected());
        home = freshHome(withWindowManager ? homePrefix + "wm-" : homePrefix);
        if (withWindowManager) {
            ASSERT_TRUE(manager.start(server.name(), (home / "wm").string(), &error)) << error;
        }
    }
};
