#pragma once
// A colour well of the inspectors whose context menu pops up a slider for
// the colour's alpha or hue in a pop-up window centred on the well; moving
// the slider sends the chosen action to the well's target, which reads the
// slider's value.
#include "QVKApplication/controls/KLTMultipleColorWell.h"

#include "appkit/Command.h"
#include "appkit/Slider.h"

class KLTPopUpWindow;

class NS_EXPORT QVPanelColorWell : public KLTMultipleColorWell {
    NS_OBJECT(QVPanelColorWell, KLTMultipleColorWell)
    static void describeClass(ns::ClassBuilder<QVPanelColorWell>& b);

    static ns::Ref<QVPanelColorWell> withFrame(ns::Rect frame) { return ns::make<QVPanelColorWell>(frame); }

    ns::SEL alphaAction() const { return alphaAction_; }
    void setAlphaAction(ns::SEL action) { alphaAction_ = action; }
    ns::SEL hueAction() const { return hueAction_; }
    void setHueAction(ns::SEL action) { hueAction_ = action; }
    ns::SEL activeAction() const { return activeAction_; }

    // The pop-up's slider: 123 x 16, 0 ... 1 with 11 ticks above the bar.
    ns::Ref<ns::Slider> valueSlider();
    void valueSliderAction(ns::Object* slider);
    // Drops the rest of a right-button click (drags and its release) left in the queue.
    void discardRightMouseEvents();
    ns::Object* menuForEvent(ns::Event* event) override;
    void startAlphaSlider(ns::Object* sender);
    void startHueSlider(ns::Object* sender);
    bool validateMenuItem(ns::MenuItem* item);
    bool validateStartAlphaSlider(ns::MenuItem*) const { return !alphaAction_.isNull(); }
    bool validateStartHueSlider(ns::MenuItem*) const { return !hueAction_.isNull(); }
    // The pop-up that came up, until it closes.
    KLTPopUpWindow* popUpSliderWithValue(float value, ns::SEL action);

    // The pop-up's geometry.
    static constexpr ns::Size sliderSize{123.0f, 16.0f};
    static constexpr float popUpMargin = 11.0f;
    static constexpr long sliderTickMarks = 11;

protected:
    QVPanelColorWell() = default;
    explicit QVPanelColorWell(ns::Rect frame) : KLTMultipleColorWell(frame) {}

private:
    ns::SEL alphaAction_;
    ns::SEL hueAction_;
    ns::SEL activeAction_;
    ns::Ref<ns::Menu> menu_;
};

// The commands its controls and menus send, bound with their validators in QVPanelColorWell::describeClass.
inline constexpr ns::Command kStartAlphaSlider{nullptr, "startAlphaSlider:"};
inline constexpr ns::Command kStartHueSlider{nullptr, "startHueSlider:"};
