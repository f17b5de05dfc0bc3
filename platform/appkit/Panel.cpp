#include "appkit/Panel.h"

#include "appkit/Application.h"
#include "appkit/PanelPlacement.h"
#include "appkit/Screen.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/runtime/Weak.h"

#include <functional>
#include <utility>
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

bool Panel::placeBesideServedWindow() { return PlacePanelBeside(this, servedWindow(this)); }

namespace {

std::function<std::vector<Rect>(Window*)>& framesFollowingRule() {
    static auto* rule = [] {
        auto* fresh = new std::function<std::vector<Rect>(Window*)>;
        addProcessReset([fresh] { *fresh = nullptr; });
        return fresh;
    }();
    return *rule;
}

} // namespace

std::vector<Rect> FramesFollowing(Window* window) {
    return window && framesFollowingRule() ? framesFollowingRule()(window) : std::vector<Rect>{};
}

void SetFramesFollowingRule(std::function<std::vector<Rect>(Window*)> rule) {
    framesFollowingRule() = std::move(rule);
}

bool PlacePanelBeside(Window* panel, Window* served) {
    Screen* on = served && served->screen() ? served->screen() : Screen::mainScreen();
    if (!panel || !served || served == panel || !on) return false;
    // A document window counts with what follows it about (the tool box at
    // its edge), shown yet or not: a panel placed there would be covered.
    struct Taken {
        Rect frame;
        bool isPanel;
    };
    std::vector<Taken> taken;
    // Takes the document window's frame and what follows it; answers the bounds of all.
    auto takeDocument = [&](Window* window) {
        Rect bounds = window->frame();
        taken.push_back({bounds, false});
        for (const Rect& following : FramesFollowing(window)) {
            taken.push_back({following, true});
            bounds = UnionRect(bounds, following);
        }
        return bounds;
    };
    const Rect area = on->visibleFrame(), beside = takeDocument(served);
    const Size size = panel->frame().size;
    constexpr float gap = 8;
    std::vector<Rect> places{{{MaxX(beside) + gap, MaxY(beside) - size.height}, size}};
    for (const Ref<Window>& window : Application::sharedApplication()->orderedWindows())
        if (window.get() != served && window.get() != panel && window->isVisible() &&
            (window->styleMask() & TitledWindowMask) && !dynamicCast<Panel>(window.get())) {
            const Rect bounds = takeDocument(window.get());
            places.push_back({{MaxX(bounds) + gap, MaxY(bounds) - size.height}, size});
        }
    for (const Ref<Window>& window : Application::sharedApplication()->orderedWindows())
        if (window.get() != served && window.get() != panel && window->isVisible() &&
            dynamicCast<Panel>(window.get()) && window->level() < ModalPanelWindowLevel) {
            const Rect frame = window->frame();
            taken.push_back({frame, true});
            places.push_back({{MinX(frame), MinY(frame) - gap - size.height}, size});
            places.push_back({{MaxX(frame) + gap, MaxY(frame) - size.height}, size});
        }
    places.push_back({{MinX(beside) - gap - size.width, MaxY(beside) - size.height}, size});
    places.push_back({{MinX(beside), MinY(beside) - gap - size.height}, size});
    places.push_back({{MinX(beside), MaxY(beside) + gap}, size});
    // Where no place is clear, covering a panel (whose controls it would
    // hide, the tool box's too) is worse than covering any part of a
    // document, which scrolls: the least of panels first, then of documents.
    Rect best{};
    std::pair<float, float> least{-1, -1};
    // Each place is judged where the panel would really stand: one running off
    // the screen is moved onto it, and may then cover what it stood beside.
    for (Rect place : places) {
        place = panel->placedOnScreen(place);
        const bool onScreen = MinX(place) >= MinX(area) && MaxX(place) <= MaxX(area) &&
                              MinY(place) >= MinY(area) && MaxY(place) <= MaxY(area);
        float panels = onScreen ? 0 : size.width * size.height, documents = 0;
        for (const Taken& other : taken)
            (other.isPanel ? panels : documents) += panelOverlap(place, other.frame);
        const std::pair<float, float> covered{panels, documents};
        if (least.first < 0 || covered < least) {
            best = place;
            least = covered;
        }
        if (panels == 0 && documents == 0) break;
    }
    panel->setFrameOrigin(best.origin);
    panel->setFrame(panel->placedOnScreen(panel->constrainFrameRect(panel->frame(), on)), false);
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
