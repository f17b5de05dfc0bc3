#pragma once
// The one colour panel of the process. A colour chosen in it (setColor, as
// the user's pick does) goes to the first responder as changeColor:, to the
// active colour wells, and to the panel's own target when it has one; an
// activated well shows its colour in the panel. With alpha hidden, chosen
// colours are opaque. The panel shows the current colour, hue, saturation
// and brightness sliders, red, green and blue sliders, an opacity slider
// (while alpha shows) and swatches; moving a slider or clicking a swatch is
// the user's pick.
#include "appkit/Panel.h"

#include <array>

namespace ns {

class Color;
class ColorSampleView;
class ColorSwatchesView;
class Event;
class Slider;
class View;
class Window;

NS_EXPORT extern const char* const NSColorPanelColorDidChangeNotification;

class NS_EXPORT ColorPanel : public Panel {
    NS_OBJECT(ColorPanel, Panel)
    static void describeClass(ClassBuilder<ColorPanel>& b);

    ~ColorPanel() override;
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
    void setContinuous(bool flag);
    Object* target() const { return target_.get(); }
    void setTarget(Object* target) { target_ = target; }
    SEL action() const { return action_; }
    void setAction(SEL action) { action_ = action; }

    // A step of the user's choice that is not yet the final one (a slider
    // being dragged): the panel shows it and, when continuous, sends it on.
    void setColorWhileChoosing(Color* color);

    // The controls: the sliders in order hue, saturation, brightness, red,
    // green, blue, opacity (each 0...1); their action and the swatches'.
    enum SliderIndex { Hue, Saturation, Brightness, Red, Green, Blue, Opacity, SliderCount };
    Slider* slider(SliderIndex index) const { return sliders_[index].get(); }
    ColorSampleView* sampleView() const { return sample_.get(); }
    ColorSwatchesView* swatchesView() const { return swatches_.get(); }
    void sliderMoved(Object* sender);
    void swatchClicked(Object* sender);

    // Moves the panel beside `window` as every panel opening beside a window
    // goes (PlacePanelBeside: clear of it, the documents and the other
    // panels where there is room), unless the panel is on screen already and
    // covers none of it.
    void placeBesideWindow(Window* window);
    // Nothing in the panel is typed into: the keyboard stays with the window
    // whose colours it sets, so that changeColor: reaches its first responder
    // and a pop-up there is not closed by typing meant for it.
    bool canBecomeKeyWindow() const override { return false; }

protected:
    ColorPanel();
    void placeBeforeFirstShow() override;

private:
    Ref<Color> withAlphaPolicy(Color* color) const;
    void show(Color* color);
    void broadcast();
    void buildControls();
    // Sets the controls from the colour, leaving the sliders of `keep` (the
    // group being moved, which may hold what the colour cannot: the hue of black).
    void syncControls(int keep = -1);

    Ref<Color> color_;
    std::array<Ref<Slider>, SliderCount> sliders_;
    Ref<ColorSampleView> sample_;
    Ref<ColorSwatchesView> swatches_;
    bool showsAlpha_ = true;
    bool continuous_ = true;
    bool placedBeside_ = false;
    Weak<Object> target_;
    SEL action_{};
};

} // namespace ns
