#pragma once
// A colour well: a control that shows a colour. A click on a bordered well
// (or Space or Return while it has the keyboard) activates it (and
// deactivates the others, unless Shift is down), so that the colour panel
// serves it; a click on the active well deactivates it. A
// drag out of the well drags its colour; a colour dropped on it becomes its
// colour and sends the action. The colour panel comes later, so it reaches
// the wells through a hook called on each activation and through
// activeColorWells().
#include "appkit/Control.h"

#include <functional>
#include <vector>

namespace ns {

class Color;
class DraggingInfo;

class NS_EXPORT ColorWell : public Control {
    NS_OBJECT(ColorWell, Control)
    static void describeClass(ClassBuilder<ColorWell>& b);
    ~ColorWell() override;

    // The very colour object set (not a copy).
    Color* color() const { return color_.get(); }
    void setColor(Color* color);
    // The colour of `sender` (anything answering "color").
    void takeColorFrom(Object* sender);
    bool isBordered() const { return bordered_; }
    void setBordered(bool flag);

    bool isActive() const { return active_; }
    // An exclusive activation deactivates every other active well first.
    void activate(bool exclusive);
    void deactivate();
    static std::vector<ColorWell*> activeColorWells();

    // Called with the well each time one becomes active (the colour panel shows its colour).
    using ColorPanelHook = std::function<void(ColorWell* well)>;
    static void setColorPanelHook(ColorPanelHook hook);

    // Drag source and destination.
    unsigned draggingSourceOperationMaskForLocal(bool local);
    unsigned draggingEntered(DraggingInfo* info);
    unsigned draggingUpdated(DraggingInfo* info);
    bool performDragOperation(DraggingInfo* info);

    void mouseDown(Event* event) override;
    void drawRect(Rect rect) override;
    // What a completed click does: a bordered well is activated
    // (exclusively) or, when active, deactivated.
    void performClick(Object* sender) override;
    // An enabled well takes the keyboard: Tab reaches it, a focus ring shows
    // it, and Space or Return clicks it.
    bool acceptsFirstResponder() override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void keyDown(Event* event) override;

protected:
    ColorWell() : ColorWell(Rect{}) {}
    explicit ColorWell(Rect frame);

private:
    unsigned operationFor(DraggingInfo* info) const;
    void dragColor(Event* event);

    Ref<Color> color_;
    bool bordered_ = true;
    bool active_ = false;
};

} // namespace ns
