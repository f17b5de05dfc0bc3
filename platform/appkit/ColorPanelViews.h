#pragma once
// The colour panel's own views: the sample of the current colour (with what
// lies beneath showing through a translucent one) and the swatches a person
// picks a colour from with one click. A colour is dragged out of either
// onto anything that takes colours.
#include "appkit/Color.h"
#include "appkit/View.h"

#include <vector>

namespace ns {

class NS_EXPORT ColorSampleView : public View {
    NS_OBJECT(ColorSampleView, View)
    static void describeClass(ClassBuilder<ColorSampleView>& b);

    Color* color() const { return color_.get(); }
    void setColor(Color* color);
    void mouseDown(Event* event) override;
    void drawRect(Rect rect) override;

protected:
    ColorSampleView() = default;
    explicit ColorSampleView(Rect frame) : View(frame) {}

private:
    Ref<Color> color_;
};

class NS_EXPORT ColorSwatchesView : public View {
    NS_OBJECT(ColorSwatchesView, View)
    static void describeClass(ClassBuilder<ColorSwatchesView>& b);

    static constexpr int columns = 8;

    const std::vector<Ref<Color>>& colors() const { return colors_; }
    // The swatch under a point of the view, -1 for none.
    long swatchAtPoint(Point point) const;
    Rect rectOfSwatch(long index) const;
    // The colour of the swatch last clicked (the action's sender asks for it).
    Color* clickedColor() const { return clicked_.get(); }

    Object* target() const { return target_.get(); }
    void setTarget(Object* target) { target_ = target; }
    SEL action() const { return action_; }
    void setAction(SEL action) { action_ = action; }

    bool isFlipped() const override { return true; }
    void mouseDown(Event* event) override;
    void drawRect(Rect rect) override;

protected:
    ColorSwatchesView();
    explicit ColorSwatchesView(Rect frame);

private:
    std::vector<Ref<Color>> colors_;
    Ref<Color> clicked_;
    Weak<Object> target_;
    SEL action_{};
};

} // namespace ns
