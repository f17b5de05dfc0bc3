// The pane, built in code: Start and Stop, the paging buttons around the
// page field, the timer with its slider and seconds field, the loop, the
// colour around the pages, and the small-window and hints choices.
#include "QVShowmereInspector.h"

#include "QVUIShowmerePlugin.h"
#include "ZNRVXPresentationManager.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "QuiveraUI/styles/controls/QVPanelColorWell.h"

#include "appkit/Button.h"
#include "appkit/ColorWell.h"
#include "appkit/Menu.h"
#include "appkit/Slider.h"
#include "appkit/TextField.h"

#include <initializer_list>

using namespace ns;

namespace {

// Coordinates start at the bottom left, so the rows run from the top of the pane down as y falls.
// The side margins are 8: Start spans 8 to 126, Stop 134 to 252, in a width of 260.
void buildShowmerePane(NibBuilder& nib) {
    Ref<View> pane = make<View>(Rect{{0, 0}, {260, 250}});
    auto add = [&](const Ref<View>& view) { pane->addSubview(view.get()); };

    Ref<Button> start = QVMakePanePushButton(Rect{{8, 216}, {118, 26}}, QVShowmereString("Start"));
    Ref<Button> stop = QVMakePanePushButton(Rect{{134, 216}, {118, 26}}, QVShowmereString("Stop"));
    add(QVMakePaneLabel(Rect{{8, 186}, {44, 20}}, QVShowmereString("Page:"), TextAlignment::Left));
    Ref<Button> previous = QVMakePanePushButton(Rect{{54, 182}, {76, 26}}, QVShowmereString("Previous"));
    // The field spans 134 to 178, which leaves 4 on either side between Previous, ending at 130,
    // and Next, starting at 182.
    Ref<TextField> page = make<TextField>(Rect{{134, 184}, {44, 22}});
    page->setAlignment(TextAlignment::Center);
    Ref<Button> next = QVMakePanePushButton(Rect{{182, 182}, {70, 26}}, QVShowmereString("Next"));

    Ref<Button> timer = QVMakePaneSwitch(Rect{{8, 152}, {244, 22}}, QVShowmereString("Use timer"));
    Ref<Slider> slider = make<Slider>(Rect{{8, 126}, {160, 22}});
    // These limits hold for the slider alone; the seconds field beside it gets none.
    slider->setMinValue(0);
    slider->setMaxValue(60);
    Ref<TextField> seconds = make<TextField>(Rect{{174, 126}, {40, 22}});
    seconds->setAlignment(TextAlignment::Right);
    add(QVMakePaneLabel(Rect{{216, 128}, {40, 18}}, QVShowmereString("sec"), TextAlignment::Left));
    Ref<Button> loop = QVMakePaneSwitch(Rect{{8, 98}, {244, 22}}, QVShowmereString("Loop"));

    add(QVMakePaneLabel(Rect{{8, 70}, {90, 18}}, QVShowmereString("Background:"), TextAlignment::Left));
    // A well of the inspectors' kind: while it is active the page leaves the
    // colour panel's colour to it instead of recolouring the selection too.
    Ref<QVPanelColorWell> well = QVPanelColorWell::withFrame(Rect{{100, 64}, {52, 28}});
    Ref<Button> small = QVMakePaneSwitch(Rect{{8, 36}, {244, 22}}, QVShowmereString("Small window"));
    Ref<Button> hints = QVMakePaneSwitch(Rect{{8, 10}, {244, 22}}, QVShowmereString("On-screen hints"));
    // The labels were added as they were made, since nothing refers to them later; the controls
    // are kept in variables for the outlets below. Naming Ref<View> as the element type lets the
    // different kinds share one list.
    for (const Ref<View>& view : std::initializer_list<Ref<View>>{start, stop, previous, page, next, timer, slider,
                                                                   seconds, loop, well, small, hints})
        add(view);

    // The inspector's awakeFromNib gives targets and actions to what is connected here. A new
    // control needs its outlet call as well as its place in the list above: without the first it
    // is shown but does nothing, without the second it works but is not in the pane.
    nib.outlet(&QVShowmereInspector::setStartPresentationButton, start.get());
    nib.outlet(&QVShowmereInspector::setStopPresentationButton, stop.get());
    nib.outlet(&QVShowmereInspector::setPreviousPageButton, previous.get());
    nib.outlet(&QVShowmereInspector::setPageCounterTextField, page.get());
    nib.outlet(&QVShowmereInspector::setNextPageButton, next.get());
    nib.outlet(&QVShowmereInspector::setUseTimerTickBox, timer.get());
    nib.outlet(&QVShowmereInspector::setTimerAdjustmentSlider, slider.get());
    nib.outlet(&QVShowmereInspector::setTimerAdjustmentTextField, seconds.get());
    nib.outlet(&QVShowmereInspector::setLoopTickBox, loop.get());
    // The setter takes a plain ColorWell, so the inspector does not depend on the special kind
    // made here.
    nib.outlet(&QVShowmereInspector::setBackgroundColorWell, well.get());
    nib.outlet(&QVShowmereInspector::setSmallWindowTickBox, small.get());
    nib.outlet(&QVShowmereInspector::setOnScreenHintsTickBox, hints.get());

    // Comes last, when the pane holds all its views and the outlets are set.
    QVFinishPaneNib(nib, pane.get(), &QVInspector::setWindow);
}

} // namespace

QVShowmereInspector::QVShowmereInspector() : QVInspector(QVImmediatePane("Presentation Inspector", 21.01f)) {
    // Registered under the class's own name, which ties the builder to this class; this happens
    // each time an inspector is constructed.
    QVRegisterPaneNib(classObject()->name(), classObject(), buildShowmerePane);
}
