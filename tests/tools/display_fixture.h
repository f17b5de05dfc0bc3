#pragma once
// The fixture of the tests on the real display: a private Xvfb with the
// application's SDL display installed on it, a second client that types,
// clicks and reads pixels back (and saves screenshots), the application's
// loop run for a while or until something holds, and where a window's
// points are on the X screen.
#include "appkit/Application.h"
#include "appkit/Window.h"
#include "appkit/display/sdl/SDLDisplay.h"
#include "appkit/display/sdl/SDLWindowHost.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/time/Clock.h"
#include "tools/xvfb_display.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DisplayFixture : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        XVFB_REQUIRE_SERVER_STARTED(server_.start(1280, 800, &error), error);
        setenv("DISPLAY", server_.name().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QUIVERA_SCALE_FACTOR");
        unsetenv("GDK_SCALE");
        std::unique_ptr<ns::SDLDisplay> display = ns::SDLDisplay::open(&error);
        ASSERT_TRUE(display) << error;
        display_ = display.get();
        ns::DisplayBackend::install(std::move(display));
        client_ = std::make_unique<xvfb::Client>(server_.name());
        ASSERT_TRUE(client_->connected());
        app_ = ns::Application::sharedApplication();
    }
    void TearDown() override {
        window_ = nullptr;
        ns::DisplayBackend::install(nullptr);
    }

    // A titled window whose content is 400 x 300 at (100, 300) on the screen,
    // made with `views` in it, key and in front.
    ns::Window* showWindow(const std::vector<ns::View*>& views = {}) {
        window_ = ns::Window::withContentRect(ns::MakeRect(100, 300, 400, 300), ns::TitledWindowMask |
                                                                                    ns::ClosableWindowMask |
                                                                                    ns::ResizableWindowMask);
        window_->setReleasedWhenClosed(false);
        for (ns::View* view : views)
            window_->contentView()->addSubview(view);
        window_->makeKeyAndOrderFront(nullptr);
        pumpFor(0.1);
        return window_.get();
    }
    // Where a point of the window's content is on the X screen.
    std::pair<int, int> onScreen(ns::Point point) const { return onScreen(window_.get(), point); }
    std::pair<int, int> onScreen(ns::Window* window, ns::Point point) const {
        ns::Rect content = window->contentRectForFrameRect(window->frame());
        ns::Rect place = display_->coordinates().toDisplay(
            ns::MakeRect(content.origin.x + point.x, content.origin.y + point.y, 0, 0));
        return {static_cast<int>(place.origin.x), static_cast<int>(place.origin.y)};
    }

    // Saves what the screen shows of the window's content (or the whole
    // screen, for nil) as a PNG file, for a person to look at.
    bool saveScreenshot(ns::Window* window, const std::string& path, std::string* error) const {
        if (!window) return client_->saveScreenshot(path, error);
        ns::Rect content = window->contentRectForFrameRect(window->frame());
        ns::Rect place = display_->coordinates().toDisplay(content);
        return client_->saveScreenshot(path, static_cast<int>(place.origin.x),
                                       static_cast<int>(place.origin.y), static_cast<int>(place.size.width),
                                       static_cast<int>(place.size.height), error);
    }

    // The application's loop, taking and sending events, noting each, until `done` or the time is up.
    bool pumpUntil(const std::function<bool()>& done, double seconds = 10) {
        ns::TimeInterval end = ns::Clock::current().now() + seconds;
        while (!done()) {
            ns::TimeInterval now = ns::Clock::current().now();
            if (now >= end) return false;
            ns::Ref<ns::Event> event = app_->nextEventMatchingMask(
                ns::AnyEventMask, std::min(end, now + 0.05), ns::NSDefaultRunLoopMode, true);
            if (event) {
                received_.push_back(event);
                app_->handleEvent(event.get());
            }
        }
        return true;
    }
    void pumpFor(double seconds) {
        pumpUntil([] { return false; }, seconds);
    }
    std::vector<ns::Ref<ns::Event>> receivedOfType(ns::EventType type) const {
        std::vector<ns::Ref<ns::Event>> found;
        for (const auto& e : received_)
            if (e->type() == type) found.push_back(e);
        return found;
    }
    ::Window xWindow(ns::Window* window) const {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        SDL_GetWindowWMInfo(display_->hostFor(window)->sdlWindow(), &info);
        return info.info.x11.window;
    }

    xvfb::Server server_;
    std::unique_ptr<xvfb::Client> client_;
    ns::SDLDisplay* display_ = nullptr;
    ns::Application* app_ = nullptr;
    ns::Ref<ns::Window> window_;
    std::vector<ns::Ref<ns::Event>> received_;
};
