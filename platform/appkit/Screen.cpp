/*
 * Keeps the process-wide list of screens and picks the main one. An empty list is filled with one
 * default screen when it is asked for, so mainScreen can rely on a first entry.
 */
#include "appkit/Screen.h"

#include "appkit/Application.h"
#include "appkit/Window.h"
#include "foundation/runtime/ProcessReset.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Screen, "NSScreen")

namespace {

std::vector<Ref<Screen>>& list() {
    static std::vector<Ref<Screen>> screens;
    return screens;
}

// After a process reset the next call of screens builds the default again.
[[maybe_unused]] const bool screenResetRegistered = [] {
    addProcessReset([] { list().clear(); });
    return true;
}();

} // namespace

void Screen::describeClass(ClassBuilder<Screen>& b) {
    NS_METHODS(b, screens, mainScreen, deepestScreen, frame, visibleFrame);
}

// Makes new objects instead of updating the old ones, so a Screen held from before keeps its old
// frames.
void Screen::setScreens(const std::vector<Geometry>& screens) {
    list().clear();
    for (const Geometry& g : screens) {
        auto screen = make<Screen>();
        screen->frame_ = g.frame;
        screen->visibleFrame_ = g.visibleFrame;
        list().push_back(screen);
    }
}

std::vector<Ref<Screen>> Screen::screens() {
    if (list().empty()) setScreens({{MakeRect(0, 0, 1440, 900), MakeRect(0, 0, 1440, 878)}});
    return list();
}

Screen* Screen::mainScreen() {
    auto all = screens();
    if (Application* app = Application::existing(); app && app->keyWindow())
        if (Screen* screen = app->keyWindow()->screen()) return screen;
    return all.front().get();
}

} // namespace ns
