#include "appkit/ColorPanel.h"

#include "appkit/ActionDispatch.h"
#include "appkit/Color+Pasteboard.h"
#include "appkit/Color.h"
#include "appkit/ColorWell.h"
#include "appkit/Event.h"
#include "appkit/Image.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/SharedInstance.h"

namespace ns {

const char* const NSColorPanelColorDidChangeNotification = "NSColorPanelColorDidChangeNotification";

NS_DEFINE_CLASS_NAMED(ColorPanel, "NSColorPanel")

void ColorPanel::describeClass(ClassBuilder<ColorPanel>& b) {
    NS_METHODS(b, sharedColorPanel, sharedColorPanelExists, setColorWhileChoosing)
        .classMethod("dragColor:withEvent:fromView:", &ColorPanel::dragColor)
        .property("color", &ColorPanel::color, &ColorPanel::setColor)
        .property("showsAlpha", &ColorPanel::showsAlpha, &ColorPanel::setShowsAlpha)
        .property("isContinuous", &ColorPanel::isContinuous, &ColorPanel::setContinuous)
        .property("target", &ColorPanel::target, &ColorPanel::setTarget)
        .property("action", &ColorPanel::action, &ColorPanel::setAction)
        .method("setContinuous:", &ColorPanel::setContinuous);
}

namespace {
constexpr float swatchSize = 12;

SharedInstance<ColorPanel>& sharedPanel() {
    static SharedInstance<ColorPanel> panel;
    return panel;
}
} // namespace

ColorPanel::ColorPanel()
    : Panel(MakeRect(0, 0, 220, 300), TitledWindowMask | ClosableWindowMask | UtilityWindowMask,
            BackingStoreType::Buffered, true),
      color_(Color::whiteColor()) {
    setFloatingPanel(true);
    setBecomesKeyOnlyIfNeeded(true);
    setTitle("Colors");
}

ColorPanel* ColorPanel::sharedColorPanel() {
    return sharedPanel().get([] {
        // An activated well shows its colour here without recolouring the
        // selection: the user has picked nothing yet.
        ColorWell::setColorPanelHook([](ColorWell* well) {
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

Ref<Color> ColorPanel::withAlphaPolicy(Color* color) const {
    if (showsAlpha_ || color->alphaComponent() >= 1.0) return Ref<Color>(color);
    return color->colorWithAlphaComponent(1.0);
}

void ColorPanel::show(Color* color) {
    color_ = withAlphaPolicy(color);
    NotificationCenter::defaultCenter()->postNotificationName(NSColorPanelColorDidChangeNotification, this);
}

void ColorPanel::setColor(Color* color) {
    if (!color) return; // the panel always shows some colour
    Ref<ColorPanel> keep(this);
    show(color);
    broadcast();
}

void ColorPanel::setColorWhileChoosing(Color* color) {
    if (!color) return;
    Ref<ColorPanel> keep(this);
    show(color);
    if (continuous_) broadcast();
}

void ColorPanel::broadcast() {
    Ref<Color> chosen = color_;
    for (ColorWell* well : ColorWell::activeColorWells()) {
        Ref<ColorWell> keepWell(well);
        well->setColor(chosen.get());
        if (!well->action().isNull()) well->sendActionTo(well->action(), well->target());
    }
    ns::sendAction(SEL("changeColor:"), nullptr, this);
    if (!action_.isNull()) ns::sendAction(action_, target_.get(), this);
}

void ColorPanel::setShowsAlpha(bool flag) {
    if (showsAlpha_ == flag) return;
    showsAlpha_ = flag;
    if (!flag) color_ = withAlphaPolicy(color_.get());
}

bool ColorPanel::dragColor(Color* color, Event* event, View* view) {
    if (!color || !event || !view) return false;
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
    pasteboard->declareTypes({NSColorPboardType}, nullptr);
    ColorWriteToPasteboard(color, pasteboard);
    auto swatch = make<Image>(Size{swatchSize, swatchSize});
    swatch->lockFocus();
    color->drawSwatchInRect({{0, 0}, {swatchSize, swatchSize}});
    swatch->unlockFocus();
    Point at = view->convertPointFromView(event->locationInWindow(), nullptr);
    at = {at.x - swatchSize / 2, at.y - swatchSize / 2};
    view->dragImage(swatch.get(), at, {0, 0}, event, pasteboard, view, true);
    return true;
}

} // namespace ns
