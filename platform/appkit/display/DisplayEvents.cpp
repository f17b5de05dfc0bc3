#include "appkit/display/DisplayEvents.h"

#include "appkit/Application.h"
#include "appkit/DragSession.h"
#include "appkit/FontPanel.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/Window.h"
#include "appkit/display/DisplayBackend.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/values/Array.h"
#include "foundation/text/String.h"

#include <map>

namespace ns {

namespace {

// Dropped data waits here, by number, until its event is applied.
struct Drops {
    std::map<long, DroppedData> waiting;
    long last = 0;
    const OutsideDrop* current = nullptr;
};

Drops& drops() {
    static Drops* d = [] {
        addProcessReset([] { drops() = Drops{}; });
        return new Drops;
    }();
    return *d;
}

void runDataDrop(Window* window, Point point, const DroppedData& data, Event* event) {
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
    std::vector<std::string> types;
    if (!data.paths.empty()) types.push_back(NSFilenamesPboardType);
    if (!data.text.empty()) types.push_back(NSStringPboardType);
    pasteboard->declareTypes(types, nullptr);
    if (!data.paths.empty()) {
        auto list = make<MutableArray>();
        for (const std::string& path : data.paths) list->addObject(String::with(path).get());
        pasteboard->setPropertyList(list.get(), NSFilenamesPboardType);
    }
    if (!data.text.empty()) pasteboard->setString(data.text, NSStringPboardType);
    OutsideDrop drop{window, point};
    drops().current = &drop;
    try {
        DragSession::run(nullptr, window, point, event, pasteboard, nullptr, false);
    } catch (...) {
        drops().current = nullptr;
        throw;
    }
    drops().current = nullptr;
}

} // namespace

const OutsideDrop* CurrentOutsideDrop() { return drops().current; }

Ref<Event> MakeDataDropEvent(Window* window, Point point, DroppedData data) {
    long number = ++drops().last;
    drops().waiting[number] = std::move(data);
    return Event::otherEvent(EventType::AppKitDefined, point, 0, window,
                             static_cast<short>(DisplayEventSubtype::DataDropped), number, 0);
}

Ref<Event> MakeDisplayEvent(DisplayEventSubtype subtype, Window* window, Point value, unsigned modifierFlags) {
    return Event::otherEvent(EventType::AppKitDefined, value, modifierFlags, window, static_cast<short>(subtype), 0, 0);
}

void ApplyDisplayEvent(Event* event) {
    if (!event || event->type() != EventType::AppKitDefined) return;
    Application* app = Application::sharedApplication();
    Ref<Window> window(event->window());
    Point value = event->locationInWindow();
    switch (static_cast<DisplayEventSubtype>(event->subtype())) {
    case DisplayEventSubtype::ApplicationActivated:
        if (!app->isActive()) app->activateIgnoringOtherApps(false);
        return;
    case DisplayEventSubtype::ApplicationDeactivated:
        if (app->isActive()) app->deactivate();
        return;
    default:
        break;
    }
    if (!window) return;
    switch (static_cast<DisplayEventSubtype>(event->subtype())) {
    case DisplayEventSubtype::WindowExposed:
        window->setAllViewsNeedDisplay();
        break;
    case DisplayEventSubtype::WindowMoved:
        window->setFrameOrigin(value);
        break;
    case DisplayEventSubtype::WindowResized: {
        if (DisplayBackend::current().isStaleSizeReport(window.get(), MakeSize(value.x, value.y))) break;
        // The window manager keeps the top left where it was.
        Rect frame = window->frame();
        Rect content = window->contentRectForFrameRect(frame);
        float top = content.origin.y + content.size.height;
        Rect resized = window->frameRectForContentRect(MakeRect(content.origin.x, top - value.y, value.x, value.y));
        window->resizeByUser(resized.size);
        break;
    }
    case DisplayEventSubtype::WindowCloseRequested:
        if (window->styleMask() & ClosableWindowMask) window->performClose(nullptr);
        break;
    case DisplayEventSubtype::WindowFocused:
        if (DisplayBackend::current().isStaleFocusReport(window.get(), value)) break;
        // The platform's focus may arrive late for a window shown before a
        // modal window came up (the splash panel under a launch's alert, the
        // palette a chooser brings out beside it): the modal window keeps the
        // keyboard and takes the platform's focus back. A panel that works
        // while it is up takes the keyboard when clicked, not when shown.
        if (Window* modal = app->modalWindow();
            modal && window.get() != modal && window->sheetParent() != modal && window->parentWindow() != modal) {
            DisplayBackend::current().keyChanged(modal);
            break;
        }
        // A window with a sheet passes the keyboard to its sheet: the focus of
        // its own earlier raise may arrive after the sheet came up.
        if (Window* sheet = window->attachedSheet(); sheet && sheet->isVisible()) {
            if (sheet->isKeyWindow())
                DisplayBackend::current().keyChanged(sheet);
            else
                sheet->makeKeyWindow();
            break;
        }
        // The display hands the keyboard to every window it shows. The font
        // panel takes it only when a click needs it: merely shown, it leaves
        // it with the key window, whose font view or text it serves.
        if (auto* panel = dynamicCast<FontPanel>(window.get()); panel && panel->becomesKeyOnlyIfNeeded())
            if (Window* key = app->keyWindow(); key && key != panel && key->isVisible()) {
                DisplayBackend::current().keyChanged(key);
                break;
            }
        // A window manager focuses (and raises) a window a person clicked or
        // switched to: the program makes it key, and main when it can be, so
        // that menus and sheets act for it. It is not raised again here: a
        // late report for a window the program has since put behind another
        // would bring it back over that one.
        if (window->isVisible() && window->canBecomeKeyWindow() && !window->isKeyWindow()) {
            window->makeKeyWindow();
            window->makeMainWindow();
        }
        break;
    case DisplayEventSubtype::WindowMinimized:
        window->miniaturize(nullptr);
        break;
    case DisplayEventSubtype::WindowRestored:
        window->deminiaturize(nullptr);
        break;
    case DisplayEventSubtype::DataDropped: {
        auto found = drops().waiting.find(event->data1());
        if (found == drops().waiting.end()) break;
        DroppedData data = std::move(found->second);
        drops().waiting.erase(found);
        if (!data.empty()) runDataDrop(window.get(), value, data, event);
        break;
    }
    default:
        break;
    }
}

} // namespace ns
