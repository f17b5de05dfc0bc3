#pragma once
// The one colour panel of the process. A colour chosen in it (setColor, as
// the user's pick does) goes to the first responder as changeColor:, to the
// active colour wells, and to the panel's own target when it has one; an
// activated well shows its colour in the panel. With alpha hidden, chosen
// colours are opaque.
#include "appkit/Panel.h"

namespace ns {

class Color;
class Event;
class View;

NS_EXPORT extern const char* const NSColorPanelColorDidChangeNotification;

class NS_EXPORT ColorPanel : public Panel {
    NS_OBJECT(ColorPanel, Panel)
    static void describeClass(ClassBuilder<ColorPanel>& b);

    static ColorPanel* sharedColorPanel();
    static bool sharedColorPanelExists();
    // Drags `color` out of `view` as a swatch under the pointer of `event`
    // (the drag pasteboard holds the colour); false without an event or colour.
    static bool dragColor(Color* color, Event* event, View* view);

    Color* color() const { return color_.get(); }
    void setColor(Color* color);
    bool showsAlpha() const { return showsAlpha_; }
    void setShowsAlpha(bool flag);
    // Whether the target hears every step while the user is still choosing.
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool flag) { continuous_ = flag; }
    Object* target() const { return target_.get(); }
    void setTarget(Object* target) { target_ = target; }
    SEL action() const { return action_; }
    void setAction(SEL action) { action_ = action; }

    // A step of the user's choice that is not yet the final one (a slider
    // being dragged): the panel shows it and, when continuous, sends it on.
    void setColorWhileChoosing(Color* color);

protected:
    ColorPanel();

private:
    Ref<Color> withAlphaPolicy(Color* color) const;
    void show(Color* color);
    void broadcast();

    Ref<Color> color_;
    bool showsAlpha_ = true;
    bool continuous_ = true;
    Weak<Object> target_;
    SEL action_{};
};

} // namespace ns
