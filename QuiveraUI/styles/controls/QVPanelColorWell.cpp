/*
 * Offers a context menu that opens a small slider for one component of the well's colour. A menu
 * item leads to a start method, which reads the present value and opens the pop-up; the pop-up
 * records its action in activeAction_, and each slider move then sends that action to the well's
 * target. There is a single activeAction_, so the pop-up opened last decides what any slider
 * sends.
 */
#include "QuiveraUI/styles/controls/QVPanelColorWell.h"

#include "QuiveraUI/styles/controls/KLTPopUpWindow.h"

#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "appkit/Application.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/CommandBinding.h"
#include "appkit/Event.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/SliderCell.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

NS_DEFINE_CLASS(QVPanelColorWell)

using namespace ns;

void QVPanelColorWell::describeClass(ClassBuilder<QVPanelColorWell>& b) {
    NS_METHODS(b, alphaAction, setAlphaAction, hueAction, setHueAction, valueSlider, valueSliderAction,
               discardRightMouseEvents, startAlphaSlider, startHueSlider, validateMenuItem)
        .method("menuForEvent:", &QVPanelColorWell::menuForEvent)
        .method("popUpSliderWithValue:action:", &QVPanelColorWell::popUpSliderWithValue);
    // The validators ask only whether the matching action is set; a disabled well is turned away
    // later, in the start methods.
    bindCommands(b)
        .validator(kStartAlphaSlider, &QVPanelColorWell::validateStartAlphaSlider)
        .validator(kStartHueSlider, &QVPanelColorWell::validateStartHueSlider);
}

Ref<Slider> QVPanelColorWell::valueSlider() {
    Ref<Slider> slider = make<Slider>(Rect{{0, 0}, sliderSize});
    slider->setAutoresizingMask(ViewWidthSizable);
    slider->setContinuous(true);
    slider->setMinValue(0.0);
    slider->setMaxValue(1.0);
    // Eleven ticks over 0 to 1 stand 0.1 apart. They are only guides: values between them, such as
    // 0.25, are allowed below.
    slider->setNumberOfTickMarks(sliderTickMarks);
    if (SliderCell* cell = slider->sliderCell()) {
        cell->setTickMarkPosition(TickMarkAbove);
        cell->setControlSize(ControlSize::Small);
    }
    slider->setAllowsTickMarkValuesOnly(false);
    slider->setEnabled(true);
    // The slider reports to the well, not straight to the well's target, because the action to
    // send is known only once a pop-up opens.
    setTargetAction(slider.get(), this, NS_ACTION(QVPanelColorWell::valueSliderAction));
    return slider;
}

void QVPanelColorWell::valueSliderAction(Object* slider) {
    // Null until a pop-up has been opened, so a slider made on its own sends nothing.
    if (activeAction_.isNull()) return;
    Application::sharedApplication()->sendAction(activeAction_, target(), slider);
}

void QVPanelColorWell::discardRightMouseEvents() {
    Application* app = Application::sharedApplication();
    std::string mode = RunLoop::currentRunLoop()->currentMode();
    // Outside a running loop there is no current mode, so the default one is used.
    if (mode.empty()) mode = NSDefaultRunLoopMode;
    // Stops at the release, and also when no right-button event is left: the
    // release may have gone already, and waiting for it would never end.
    for (;;) {
        Ref<Event> event = app->nextEventMatchingMask(RightMouseDraggedMask | RightMouseUpMask, 0.0, mode, true);
        if (!event || event->type() == EventType::RightMouseUp) break;
    }
}

Object* QVPanelColorWell::menuForEvent(Event*) {
    // Kept in a member because the caller gets a bare pointer; the next call replaces the menu.
    menu_ = Menu::menuWithTitle("Panel Color Well");
    menu_->addItemWithTitle("Set alpha", NS_ACTION(QVPanelColorWell::startAlphaSlider).selector(), "")
        ->setTarget(this);
    menu_->addItemWithTitle("Set hue", NS_ACTION(QVPanelColorWell::startHueSlider).selector(), "")
        ->setTarget(this);
    return menu_.get();
}

void QVPanelColorWell::startAlphaSlider(Object*) {
    if (alphaAction_.isNull() || !isEnabled()) return;
    // With alpha ignored application-wide the slider would have no use, so the user hears a beep
    // instead.
    if (Color::ignoresAlpha()) return Beep();
    discardRightMouseEvents();
    Color* current = color();
    // Without a colour the slider starts at 1, fully opaque.
    popUpSliderWithValue(current ? float(current->alphaComponent()) : 1.0f, alphaAction_);
}

void QVPanelColorWell::startHueSlider(Object*) {
    if (hueAction_.isNull() || !isEnabled()) return;
    discardRightMouseEvents();
    Color* current = color();
    // Hue can be read only from an RGB colour, so others are converted first. With no colour, or
    // one that cannot be converted, the slider starts at 0.
    Ref<Color> rgb = current ? current->colorUsingColorSpaceName(NSCalibratedRGBColorSpace) : nullptr;
    popUpSliderWithValue(rgb ? float(rgb->hueComponent()) : 0.0f, hueAction_);
}

bool QVPanelColorWell::validateMenuItem(MenuItem* item) { return KLTValidateMenuItemBySelector(this, item); }

KLTPopUpWindow* QVPanelColorWell::popUpSliderWithValue(float value, SEL action) {
    Ref<Slider> slider = valueSlider();
    // A negative inset enlarges: the 123 by 16 slider with a margin of 11 gives 145 by 38, and so
    // a minimum size of 38 by 38 below.
    Rect content = InsetRect(slider->frame(), -popUpMargin, -popUpMargin);
    content.origin = Point{popUpMargin, popUpMargin};
    // The backing-store type asked for has no equivalent here; a buffered window shows the same.
    Ref<KLTPopUpWindow> popUp =
        KLTPopUpWindow::withContentRect(content, BorderlessWindowMask, BackingStoreType::Buffered, false);
    float side = std::min(content.size.width, content.size.height);
    popUp->setMinSize(Size{side, side});
    slider->setFrameOrigin(Point{popUpMargin, popUpMargin});
    popUp->contentView()->addSubview(slider.get());
    slider->setDoubleValue(value);
    // A well outside any window has no place on the screen, so the pop-up then stays where it was
    // created. Otherwise a centre of (400, 300) and a 145 by 38 frame give the origin (327.5,
    // 281).
    if (Window* home = window()) {
        Rect inWindow = convertRectToView(bounds(), nullptr);
        Point centre = home->convertBaseToScreen({MidX(inWindow), MidY(inWindow)});
        Size size = popUp->frame().size;
        popUp->setFrameOrigin({centre.x - size.width / 2, centre.y - size.height / 2});
    }
    // Set before the window shows, so that the first move of the slider already finds its action.
    activeAction_ = action;
    popUp->makeFront();
    return popUp.get();
}
