#include "xvfb_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace xvfb {

bool Server::start(int width, int height, std::string* error) {
    int fds[2];
    if (pipe(fds) != 0) {
        *error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::string fd = std::to_string(fds[1]), screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-ac"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int status = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (status != 0) {
        close(fds[0]);
        *error = std::string("cannot run Xvfb: ") + std::strerror(status);
        return false;
    }
    pid_ = pid;
    // Xvfb writes the display number once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        *error = "Xvfb started but did not tell its display number";
        return false;
    }
    name_ = ":" + number;
    return true;
}

Server::~Server() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

Client::Client(const std::string& displayName) : display_(XOpenDisplay(displayName.c_str())) {}

Client::~Client() {
    if (display_) XCloseDisplay(display_);
}

void Client::moveTo(int x, int y) {
    XTestFakeMotionEvent(display_, 0, x, y, CurrentTime);
    XFlush(display_);
}

void Client::press(int button) {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XFlush(display_);
}

void Client::release(int button) {
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XFlush(display_);
}

void Client::click(int button) {
    press(button);
    release(button);
}

unsigned Client::keycodeFor(const std::string& name) {
    KeySym sym = XStringToKeysym(name.c_str());
    if (sym == NoSymbol) return 0;
    if (KeyCode code = XKeysymToKeycode(display_, sym)) return code;
    // Keysyms outside the keymap go on a keycode that has none, as input tools do.
    if (!spareKeycode_) {
        int low, high, perCode;
        XDisplayKeycodes(display_, &low, &high);
        KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(low), high - low + 1, &perCode);
        for (int code = high; code >= low && !spareKeycode_; --code) {
            bool empty = true;
            for (int i = 0; i < perCode; ++i) empty = empty && map[(code - low) * perCode + i] == NoSymbol;
            if (empty) spareKeycode_ = static_cast<unsigned>(code);
        }
        XFree(map);
    }
    KeySym syms[2] = {sym, sym};
    XChangeKeyboardMapping(display_, static_cast<int>(spareKeycode_), 2, syms, 1);
    XSync(display_, False);
    return spareKeycode_;
}

void Client::keyDown(const std::string& keysym) {
    XTestFakeKeyEvent(display_, keycodeFor(keysym), True, CurrentTime);
    XFlush(display_);
}

void Client::keyUp(const std::string& keysym) {
    XTestFakeKeyEvent(display_, keycodeFor(keysym), False, CurrentTime);
    XFlush(display_);
}

void Client::tap(const std::string& keysym) {
    keyDown(keysym);
    keyUp(keysym);
}

std::uint32_t Client::pixel(int x, int y) {
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xFFFFFFFF;
    auto value = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return value;
}

void Client::sync() { XSync(display_, False); }

} // namespace xvfb
