#include "appkit/Panel.h"

#include "appkit/Application.h"
#include "appkit/Screen.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/runtime/Weak.h"

#include <vector>

namespace ns {

NS_DEFINE_CLASS_NAMED(Panel, "NSPanel")

void Panel::describeClass(ClassBuilder<Panel>& b) {
    b NS_PROPERTIES((isFloatingPanel, setFloatingPanel), (becomesKeyOnlyIfNeeded, setBecomesKeyOnlyIfNeeded));
    b.method("setFloatingPanel:", &Panel::setFloatingPanel);
}

Panel::Panel() : Panel(MakeRect(0, 0, 100, 100), TitledWindowMask, BackingStoreType::Buffered, true) {}

Panel::Panel(Rect contentRect, unsigned styleMask, BackingStoreType backing, bool defer)
    : Window(contentRect, styleMask, backing, defer) {
    setHidesOnDeactivate(true);
    setReleasedWhenClosed(false);
}

Ref<Panel> Panel::withContentRect(Rect contentRect, unsigned styleMask, BackingStoreType backing, bool defer) {
    return make<Panel>(contentRect, styleMask, backing, defer);
}

namespace {

Weak<Window>& lastPlacedPanel() {
    static auto* last = [] {
        auto* fresh = new Weak<Window>;
        addProcessReset([fresh] { *fresh = Weak<Window>(); });
        return fresh;
    }();
    return *last;
}

} // namespace

namespace {

float panelOverlap(Rect a, Rect b) {
    Rect both = IntersectionRect(a, b);
    return both.size.width * both.size.height;
}

// The window a utility panel serves: the main window, else the frontmost
// visible titled window that is no panel.
Window* servedWindow(Window* panel) {
    Application* app = Application::sharedApplication();
    if (Window* main = app->mainWindow(); main && main != panel && main->isVisible() && !dynamicCast<Panel>(main))
        return main;
    for (const Ref<Window>& window : app->orderedWindows())
        if (window.get() != panel && window->isVisible() && (window->styleMask() & TitledWindowMask) &&
            !dynamicCast<Panel>(window.get()))
            return window.get();
    return nullptr;
}

} // namespace

bool Panel::placeBesideServedWindow() {
    Window* served = servedWindow(this);
    Screen* on = served && served->screen() ? served->screen() : Screen::mainScreen();
    if (!served || !on) return false;
    Rect area = on->visibleFrame(), document = served->frame();
    Size size = frame().size;
    constexpr float gap = 8;
    // Beside the document on the right, then beside every other document
    // window, then below each panel already there, then on the left: the
    // first place on the screen that covers no document window nor another
    // panel, else the one that covers least.
    std::vector<Rect> others;
    std::vector<Rect> places{{{MaxX(document) + gap, MaxY(document) - size.height}, size}};
    for (const Ref<Window>& window : Application::sharedApplication()->orderedWindows())
        if (window.get() != served && window.get() != this && window->isVisible() &&
            (window->styleMask() & TitledWindowMask) && !dynamicCast<Panel>(window.get())) {
            others.push_back(window->frame());
            places.push_back({{MaxX(window->frame()) + gap, MaxY(window->frame()) - size.height}, size});
        }
    for (const Ref<Window>& window : Application::sharedApplication()->orderedWindows())
        if (window.get() != this && window->isVisible() && dynamicCast<Panel>(window.get()) &&
            window->level() < ModalPanelWindowLevel) {
            others.push_back(window->frame());
            places.push_back({{MinX(window->frame()), MinY(window->frame()) - gap - size.height}, size});
            places.push_back({{MaxX(window->frame()) + gap, MaxY(window->frame()) - size.height}, size});
        }
    places.push_back({{MinX(document) - gap - size.width, MaxY(document) - size.height}, size});
    Rect best{};
    float least = -1;
    // Each place is judged where the panel would really stand: one running off
    // the screen is moved onto it, and may then cover what it stood beside.
    for (Rect place : places) {
        place = placedOnScreen(place);
        bool onScreen = MinX(place) >= MinX(area) && MaxX(place) <= MaxX(area) && MinY(place) >= MinY(area) &&
                        MaxY(place) <= MaxY(area);
        float covered = panelOverlap(place, document);
        for (const Rect& other : others)
            covered += panelOverlap(place, other);
        if (!onScreen) covered += size.width * size.height;
        if (least < 0 || covered < least) {
            best = place;
            least = covered;
        }
        if (covered == 0) break;
    }
    setFrameOrigin(best.origin);
    setFrame(placedOnScreen(constrainFrameRect(frame(), on)), false);
    return true;
}

void Panel::placeBeforeFirstShow() {
    // A panel made at the origin may have grown downward since (an accessory
    // view keeps the top where it was): its corner below the screen's bottom
    // edge is no place anyone chose either.
    if (frame().origin.x != 0 || frame().origin.y > 0) return;
    // A utility panel (one that keeps its frame under a name) opens beside the
    // document it serves, not on its page or on another panel.
    if (!frameAutosaveName().empty() && placeBesideServedWindow()) {
        lastPlacedPanel() = Weak<Window>(this);
        return;
    }
    Ref<Window> last = lastPlacedPanel().strong();
    if (last && last->isVisible())
        cascadeTopLeftFromPoint({MinX(last->frame()) + TitleBarHeight, MaxY(last->frame()) - TitleBarHeight});
    else
        center();
    // Wholly on the screen, below the menu bar: a cascade may run off it.
    setFrame(placedOnScreen(constrainFrameRect(frame(), screen() ? screen() : Screen::mainScreen())), false);
    lastPlacedPanel() = Weak<Window>(this);
}

// Panels take the keyboard with or without a title bar, unless borderless.
bool Panel::canBecomeKeyWindow() const { return styleMask() != BorderlessWindowMask || Window::canBecomeKeyWindow(); }

} // namespace ns
