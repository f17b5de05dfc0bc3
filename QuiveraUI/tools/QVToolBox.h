#pragma once
// The one tool box of the process. Page editor views hand it every page
// event with themselves; it passes each to the selected tool by the tool
// interface's selectors. Until the registry fills it there is no tool: mouse,
// modifier and typed-text events then raise, key commands are declined (the
// view applies its own key binding), menu commands fall back to the view and
// context menus are the view's default.
#include "foundation/runtime/Class.h"
#include "foundation/values/Geometry.h"

#include <map>
#include <string>
#include <string_view>

namespace ns {
class Event;
}

class QVTool;
class ZNRGraphic;
class ZNRPageView;

class NS_EXPORT QVToolBox final : public ns::Object {
    NS_OBJECT(QVToolBox, ns::Object)
    static void describeClass(ns::ClassBuilder<QVToolBox>& b);

    // Made on first use and kept for the process.
    static QVToolBox* toolBox();

    // Tools by their names ("Selection", "Pan", "Zoom", "Rotate", "Reflect", ...);
    // a nil tool forgets the name. Replacing the selected tool leaves none selected.
    void registerTool(const std::string& name, ns::Object* tool);
    ns::Object* toolNamed(std::string_view name) const;
    ns::Object* selectedTool() const { return selectedTool_.get(); }
    ns::Object* currentTool() const { return selectedTool_.get(); }
    // Selecting a name with no registered tool leaves the selection as it is.
    void selectToolNamed(std::string_view name);
    void selectSelectionTool() { selectToolNamed("Selection"); }
    // The tool that edits graphics of the graphic's class, or nil.
    QVTool* toolForGraphic(ZNRGraphic* graphic) const;
    // A tool finished an action: back to "Selection".
    void toolWasUsed(QVTool* tool);

    // Guarded events: with no selected tool they raise an internal
    // inconsistency; an exception from the tool is logged and raised again.
    void mouseDownInPageView(ns::Event* event, ZNRPageView* view);
    void rightMouseDownInPageView(ns::Event* event, ZNRPageView* view);
    void mouseUpInPageView(ns::Event* event, ZNRPageView* view);
    void mouseMovedInPageView(ns::Event* event, ZNRPageView* view);
    void flagsChangedInPageView(ns::Event* event, ZNRPageView* view);
    // Keys go to the view's text input, which comes back with text or a command.
    void keyDownInPageView(ns::Event* event, ZNRPageView* view);
    void keyUpInPageView(ns::Event* event, ZNRPageView* view);
    void insertTextInPageView(ns::Object* text, ZNRPageView* view);
    // NO lets the view apply its own key binding.
    bool doCommandBySelectorInPageView(ns::SEL command, ZNRPageView* view);
    // The selected graphic's tool, else the selected tool, else the view itself.
    void doMenuCommandBySelectorInPageView(ns::SEL command, ZNRPageView* view);
    // The current tool's menu; nil lets the view build its default menu.
    ns::Ref<ns::Object> menuForEventInPageView(ns::Event* event, ZNRPageView* view);
    // The current tool's overlay, drawn after the selected page view drew.
    void didDrawRectInPageView(ns::Rect rect, ZNRPageView* view);

protected:
    QVToolBox() = default;

private:
    static void registerEventDispatchMethods(ns::ClassBuilder<QVToolBox>& b);
    ns::Ref<ns::Object> guarded(const char* operation, ns::Object* argument, ZNRPageView* view);

    std::map<std::string, ns::Ref<ns::Object>, std::less<>> tools_;
    ns::Ref<ns::Object> selectedTool_;
};
