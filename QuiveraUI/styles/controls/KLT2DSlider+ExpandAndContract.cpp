// Operation group "ExpandAndContract" of the two-axis slider: a copy four
// times larger grows out of the slider in a pop-up window.
#include "QuiveraUI/styles/controls/KLT2DSlider.h"
#include "QuiveraUI/styles/controls/KLTPopUpWindow.h"

#include "appkit/Window.h"

#include <cmath>

using namespace ns;

namespace {
// The pop-up's border around the copy.
constexpr float popUpMargin = 8;
} // namespace

void KLT2DSlider::expandControl(Object*) {
    Window* window = this->window();
    if (!window) return;
    Ref<KLT2DSlider> keep(this);
    Size size = frame().size;
    // The backing-store type asked for has no equivalent here; a buffered window shows the same.
    auto popUp = KLTPopUpWindow::withContentRect(
        MakeRect(0, 0, size.width + 2 * popUpMargin, size.height + 2 * popUpMargin), BorderlessWindowMask,
        BackingStoreType::Buffered, false);

    Ref<KLT2DSlider> copy = dynamicCast<KLT2DSlider>(isa()->createInstance());
    if (!copy) return;
    copy->setFrame(MakeRect(popUpMargin, popUpMargin, size.width, size.height));
    popUp->contentView()->addSubview(copy.get());
    copy->setMinXValue(minXValue());
    copy->setMinYValue(minYValue());
    copy->setMaxXValue(maxXValue());
    copy->setMaxYValue(maxYValue());
    copy->setXValue(xValue());
    copy->setYValue(yValue());
    copy->setTarget(target());
    copy->setAction(action());
    copy->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    copy->setEnabled(isEnabled());
    copy->setConstrainToX(constrainToX());
    copy->setConstrainToY(constrainToY());

    Rect inWindow = convertRectToView(bounds(), nullptr);
    Point centre = window->convertBaseToScreen({MidX(inWindow), MidY(inWindow)});
    Rect popUpFrame = popUp->frame();
    popUp->setFrameOrigin({centre.x - popUpFrame.size.width / 2, centre.y - popUpFrame.size.height / 2});

    if (Object* owner = target(); owner && owner->respondsToSelector(SEL("sliderWillExpand:asSlider:")))
        owner->performSelector(SEL("sliderWillExpand:asSlider:"), this, copy.get());

    float grow = std::floor(1.5f * size.width);
    float growUp = std::floor(1.5f * size.height);
    popUp->animateFrontWithFrame(InsetRect(popUp->frame(), -grow, -growUp));
}

void KLT2DSlider::contractControl(Object*) {
    if (auto* popUp = dynamicCast<KLTPopUpWindow>(window())) popUp->animateOut();
}
