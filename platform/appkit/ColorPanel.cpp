/*
 * A colour pick enters through a slider, a swatch or setColor, is stored in color_ after the alpha
 * rule is applied, and is shown in the controls. The notification is posted next, and broadcast
 * then carries the colour to the active wells, the responder chain and the panel's own target.
 * show does all of this except the broadcast, so a colour can be displayed without recolouring
 * anything. The slider handler repeats these steps itself because it must leave the moved group of
 * sliders alone.
 */
#include "appkit/ColorPanel.h"
#include "appkit/PanelPlacement.h"

#include "appkit/ActionDispatch.h"
#include "appkit/Color+Pasteboard.h"
#include "appkit/Color.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/ColorPanelViews.h"
#include "appkit/ColorWell.h"
#include "appkit/Slider.h"
#include "appkit/TextField.h"
#include "appkit/Event.h"
#include "appkit/Font.h"
#include "appkit/Image.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/Screen.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/SharedInstance.h"

#include <algorithm>
#include <vector>

namespace ns {

const char* const NSColorPanelColorDidChangeNotification = "NSColorPanelColorDidChangeNotification";

NS_DEFINE_CLASS_NAMED(ColorPanel, "NSColorPanel")

void ColorPanel::describeClass(ClassBuilder<ColorPanel>& b) {
    NS_METHODS(b, sharedColorPanel, sharedColorPanelExists, setColorWhileChoosing, sliderMoved, swatchClicked)
        .classMethod("dragColor:withEvent:fromView:", &ColorPanel::dragColor)
        NS_PROPERTIES((color, setColor), (showsAlpha, setShowsAlpha), (isContinuous, setContinuous),
                      (target, setTarget), (action, setAction))
        NS_MEMBERS(setContinuous, placeBesideWindow);
}

namespace {
constexpr float swatchSize = 12;
constexpr float panelWidth = 240, panelHeight = 330;
// Rectangles that are apart or only touch give 0. Two 100 by 100 squares shifted 90 sideways share
// 10 by 100, so 1000.
float coveredArea(Rect a, Rect b) {
    Rect common = IntersectionRect(a, b);
    return IsEmptyRect(common) ? 0 : common.size.width * common.size.height;
}

SharedInstance<ColorPanel>& sharedPanel() {
    static SharedInstance<ColorPanel> panel;
    return panel;
}
} // namespace

// The order matters: syncControls reads color_ and dereferences the sample and every slider, so
// the colour is set first and the controls are built before they are synced.
ColorPanel::ColorPanel()
    : Panel(MakeRect(0, 0, panelWidth, panelHeight), TitledWindowMask | ClosableWindowMask | UtilityWindowMask,
            BackingStoreType::Buffered, true),
      color_(Color::whiteColor()) {
    setFloatingPanel(true);
    setBecomesKeyOnlyIfNeeded(true);
    setTitle("Colors");
    buildControls();
    syncControls();
}

void ColorPanel::buildControls() {
    auto content = make<View>(MakeRect(0, 0, panelWidth, panelHeight));
    sample_ = make<ColorSampleView>(MakeRect(16, panelHeight - 48, panelWidth - 32, 36));
    content->addSubview(sample_.get());
    static const char* const titles[SliderCount] = {"Hue", "Saturation", "Brightness", "Red",
                                                    "Green", "Blue", "Opacity"};
    // Three groups, a gap between them.
    static const float rows[SliderCount] = {252, 230, 208, 176, 154, 132, 100};
    // The index ties everything together: titles, rows, the slider's tag and its place in sliders_
    // all follow SliderIndex. A new slider needs its entry at the same position in each.
    for (int i = 0; i < SliderCount; ++i) {
        auto label = make<TextField>(MakeRect(12, rows[i], 70, 16));
        label->setEditable(false);
        label->setSelectable(false);
        label->setBezeled(false);
        label->setDrawsBackground(false);
        label->setStringValue(titles[i]);
        label->setFont(Font::systemFontOfSize(10).get());
        content->addSubview(label.get());
        auto slider = make<Slider>(MakeRect(84, rows[i], panelWidth - 100, 16));
        slider->setMinValue(0);
        slider->setMaxValue(1);
        slider->setTag(i);
        slider->setContinuous(continuous_);
        slider->setTarget(this);
        slider->setAction(SEL("sliderMoved:"));
        content->addSubview(slider.get());
        sliders_[i] = slider;
    }
    swatches_ = make<ColorSwatchesView>(MakeRect(16, 16, panelWidth - 32, 64));
    swatches_->setTarget(this);
    swatches_->setAction(SEL("swatchClicked:"));
    content->addSubview(swatches_.get());
    setContentView(content.get());
}

// A keep of 0 spares hue, saturation and brightness, and 1 spares red, green and blue; -1 and 2
// refresh both groups. Opacity is set in every case. For a pattern the sample still changes, while
// the sliders keep their old values.
void ColorPanel::syncControls(int keep) {
    sample_->setColor(color_.get());
    sliders_[Opacity]->setHidden(!showsAlpha_);
    // A slider draws no background of its own: the panel's goes under it
    // again, or a knob would stay where it stood before.
    if (View* content = contentView())
        for (const Ref<Slider>& slider : sliders_) content->setNeedsDisplayInRect(slider->frame());
    Ref<Color> rgb = color_->colorUsingColorSpaceName(NSCalibratedRGBColorSpace);
    if (!rgb) return; // a pattern has no components to show
    auto set = [&](int i, double value) { sliders_[i]->setDoubleValue(value); };
    // With hue at 0.6 and brightness dragged to 0, the colour is plain black. Reading hue back
    // would lose the 0.6; left alone, raising brightness again returns to the same hue.
    if (keep != 0) {
        set(Hue, rgb->hueComponent());
        set(Saturation, rgb->saturationComponent());
        set(Brightness, rgb->brightnessComponent());
    }
    if (keep != 1) {
        set(Red, rgb->redComponent());
        set(Green, rgb->greenComponent());
        set(Blue, rgb->blueComponent());
    }
    set(Opacity, rgb->alphaComponent());
}

void ColorPanel::sliderMoved(Object* sender) {
    auto* moved = dynamicCast<Slider>(sender);
    if (!moved) return;
    auto value = [&](int i) { return sliders_[i]->doubleValue(); };
    double alpha = showsAlpha_ ? value(Opacity) : 1.0;
    // Tags 0 to 2 give group 0, 3 to 5 give group 1, and 6 gives group 2. Only the moved group's
    // values build the new colour; the opacity group starts from color_ instead.
    int group = moved->tag() < Red ? 0 : moved->tag() < Opacity ? 1 : 2;
    Ref<Color> chosen;
    if (group == 0) chosen = Color::colorWithCalibratedHue(value(Hue), value(Saturation), value(Brightness), alpha);
    else if (group == 1) chosen = Color::colorWithCalibratedRed(value(Red), value(Green), value(Blue), alpha);
    else chosen = color_->colorWithAlphaComponent(alpha);
    // Observers and action targets run below and may drop the last outside reference, so the panel
    // holds itself until the method returns.
    Ref<ColorPanel> keep(this);
    color_ = withAlphaPolicy(chosen.get());
    syncControls(group);
    NotificationCenter::defaultCenter()->postNotificationName(NSColorPanelColorDidChangeNotification, this);
    // continuous_ is not tested here because setContinuous hands it to the sliders themselves.
    broadcast();
}

void ColorPanel::swatchClicked(Object* sender) {
    auto* swatches = dynamicCast<ColorSwatchesView>(sender);
    if (!swatches || !swatches->clickedColor()) return;
    // A swatch keeps the opacity the user set.
    setColor(swatches->clickedColor()->colorWithAlphaComponent(color_->alphaComponent()).get());
}

void ColorPanel::setContinuous(bool flag) {
    continuous_ = flag;
    for (const Ref<Slider>& slider : sliders_) slider->setContinuous(flag);
}

// Defined here, where the view types held by the Ref members are complete; the header only
// forward-declares them.
ColorPanel::~ColorPanel() = default;

// A visible panel stays put only if it overlaps neither the window nor any frame FramesFollowing
// lists; shared edges do not count as overlap. A hidden panel is always placed anew.
void ColorPanel::placeBesideWindow(Window* window) {
    if (!window || window == this) return;
    const std::vector<Rect> following = FramesFollowing(window);
    if (isVisible() && coveredArea(frame(), window->frame()) == 0 &&
        std::none_of(following.begin(), following.end(),
                     [&](const Rect& other) { return coveredArea(frame(), other) > 0; }))
        return;
    if (PlacePanelBeside(this, window)) placedBeside_ = true;
}

void ColorPanel::placeBeforeFirstShow() {
    // Placed beside a window, it may lie anywhere, the screen's corner too.
    if (!placedBeside_) Panel::placeBeforeFirstShow();
}

ColorPanel* ColorPanel::sharedColorPanel() {
    return sharedPanel().get([] {
        // An activated well shows its colour here without recolouring the
        // selection: the user has picked nothing yet.
        ColorWell::setColorPanelHook([](ColorWell* well) {
            // The existence test comes first because sharedColorPanel would otherwise create a
            // panel merely because a well was activated. The colour test is needed because show
            // dereferences its argument.
            if (!sharedColorPanelExists() || !well->color()) return;
            ColorPanel* shared = sharedColorPanel();
            shared->show(well->color());
            shared->orderFront(nullptr);
        });
        return make<ColorPanel>();
    });
}

bool ColorPanel::sharedColorPanelExists() {
    return sharedPanel().existing() != nullptr;
}

// With alpha hidden, a colour of opacity 0.4 comes back at 1; with alpha shown it comes back as
// the same object. The colour must not be null.
Ref<Color> ColorPanel::withAlphaPolicy(Color* color) const {
    if (showsAlpha_ || color->alphaComponent() >= 1.0) return Ref<Color>(color);
    return color->colorWithAlphaComponent(1.0);
}

void ColorPanel::show(Color* color) {
    color_ = withAlphaPolicy(color);
    syncControls();
    NotificationCenter::defaultCenter()->postNotificationName(NSColorPanelColorDidChangeNotification, this);
}

void ColorPanel::setColor(Color* color) {
    if (!color) return; // the panel always shows some colour
    Ref<ColorPanel> keep(this);
    show(color);
    broadcast();
}

// When continuous_ is off, the panel, its controls and the notification still follow each step,
// but wells and targets hear nothing until a setColor call delivers the final choice.
void ColorPanel::setColorWhileChoosing(Color* color) {
    if (!color) return;
    Ref<ColorPanel> keep(this);
    show(color);
    if (continuous_) broadcast();
}

void ColorPanel::broadcast() {
    // A well's action may set another colour on the panel and replace color_; this reference keeps
    // the colour alive and gives every well in the loop the same one.
    Ref<Color> chosen = color_;
    for (ColorWell* well : ColorWell::activeColorWells()) {
        Ref<ColorWell> keepWell(well);
        well->setColor(chosen.get());
        if (!well->action().isNull()) well->sendActionTo(well->action(), well->target());
    }
    ns::sendAction(SEL("changeColor:"), nullptr, this);
    if (!action_.isNull()) ns::sendAction(action_, target_.get(), this);
}

// Hiding alpha discards it: a colour at 0.5 becomes opaque and stays so when alpha is shown again.
// No notification or broadcast goes out from here.
void ColorPanel::setShowsAlpha(bool flag) {
    if (showsAlpha_ == flag) return;
    showsAlpha_ = flag;
    if (!flag) color_ = withAlphaPolicy(color_.get());
    syncControls();
}

bool ColorPanel::dragColor(Color* color, Event* event, View* view) {
    if (!color || !event || !view) return false;
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
    // No owner is given to supply the data later, so the colour is written straight after the type
    // is declared.
    pasteboard->declareTypes({NSColorPboardType}, nullptr);
    ColorWriteToPasteboard(color, pasteboard);
    auto swatch = make<Image>(Size{swatchSize, swatchSize});
    swatch->lockFocus();
    color->drawSwatchInRect({{0, 0}, {swatchSize, swatchSize}});
    swatch->unlockFocus();
    Point at = view->convertPointFromView(event->locationInWindow(), nullptr);
    // Centres the swatch on the pointer: half of 12 is 6, so a pointer at (100, 40) puts the
    // image's origin at (94, 34).
    at = {at.x - swatchSize / 2, at.y - swatchSize / 2};
    view->dragImage(swatch.get(), at, {0, 0}, event, pasteboard, view, true);
    return true;
}

} // namespace ns
