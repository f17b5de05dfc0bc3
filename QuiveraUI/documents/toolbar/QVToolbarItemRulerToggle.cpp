/*
 * Offers one switch for each ruler and keeps both in step with the window's scroll view. The
 * switches are built in code, registered as a nib and connected in awakeFromNib. Neither they nor
 * the submenu commands name a target, so a click travels the responder chain to the window
 * controller's toggle methods. The item stores no ruler state of its own: validate reads it back
 * from the scroll view.
 */
#include "QuiveraUI/documents/toolbar/QVToolbarItemRulerToggle.h"

#include "QuiveraUI/documents/window/QVDocumentScrollView.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "appkit/Button.h"
#include "appkit/ButtonCell.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVToolbarItemRulerToggle)

using namespace ns;

namespace {

// Has to equal the item identifier, because loadItemNib asks for the nib by that identifier.
constexpr const char* rulerToggleNibName = "QVToolbarItemRulerToggle";

void buildRulerToggleNib(NibBuilder& nib) {
    Ref<View> view = make<View>(MakeRect(0, 0, 52, 22));
    auto addSwitch = [&](float x, const char* title, void (QVToolbarItemRulerToggle::*outlet)(Cell*)) {
        Ref<Button> button = make<Button>(MakeRect(x, 0, 26, 22));
        // This button type stays pressed or released after a click, so it can display an on or off
        // state.
        button->setButtonType(PushOnPushOffButton);
        button->setTitle(title);
        view->addSubview(button.get());
        nib.outlet(outlet, button->cell());
    };
    addSwitch(0, "H", &QVToolbarItemRulerToggle::setRulerToggleHCell);
    addSwitch(26, "V", &QVToolbarItemRulerToggle::setRulerToggleVCell);
    nib.add(view);
    // This setter forwards to setNibView, which is how loadItemNib finds the view to install.
    nib.outlet(&QVToolbarItemRulerToggle::setRulerToggleView, view.get());
}

} // namespace

void QVToolbarItemRulerToggle::describeClass(ClassBuilder<QVToolbarItemRulerToggle>& b) {
    NS_METHODS(b, awakeFromNib)
        NS_PROPERTIES((rulerToggleView, setRulerToggleView), (rulerToggleHCell, setRulerToggleHCell),
                      (rulerToggleVCell, setRulerToggleVCell));
}

void QVToolbarItemRulerToggle::setUpItem() {
    QVToolbarItemDynamic::setUpItem();
    // The base setUpItem must have run by now, since the form copies its title from the label.
    Ref<MenuItem> form = menuFormWithSubmenu();
    form->submenu()->addItemWithTitle(
        QVToolbarItemsString("Toggle horizontal ruler"),
        NS_ACTION(ZNRDocumentWindowController::toggleHorizontalRuler).selector(), "");
    form->submenu()->addItemWithTitle(QVToolbarItemsString("Toggle vertical ruler"),
                                      NS_ACTION(ZNRDocumentWindowController::toggleVerticalRuler).selector(),
                                      "");
    setMenuFormRepresentation(form.get());
    // The builder has to be registered before the load below; later items find it already there.
    if (!Nib::isRegistered(rulerToggleNibName)) Nib::registerNib(rulerToggleNibName, &buildRulerToggleNib);
    loadItemNib();
}

void QVToolbarItemRulerToggle::awakeFromNib() {
    if (hCell_) {
        hCell_->setTarget(nullptr);
        hCell_->setAction(NS_ACTION(ZNRDocumentWindowController::toggleHorizontalRuler).selector());
        // If the image is not found, the switch keeps its letter as title.
        if (Image* image = toolbarImageWithName("QVToolbarItemRulerToggleH")) hCell_->setImage(image);
    }
    if (vCell_) {
        vCell_->setTarget(nullptr);
        vCell_->setAction(NS_ACTION(ZNRDocumentWindowController::toggleVerticalRuler).selector());
        if (Image* image = toolbarImageWithName("QVToolbarItemRulerToggleV")) vCell_->setImage(image);
    }
    // The view outlet is already connected when this runs, so the size can be read before
    // loadItemNib installs the view.
    if (View* view = nibView()) setMinSize(view->frame().size);
}

void QVToolbarItemRulerToggle::validate() {
    ZNRDocumentWindowController* controller = windowController();
    QVDocumentScrollView* scrollView = controller ? controller->scrollView() : nullptr;
    // With no scroll view to read, the switches keep their last state.
    if (!scrollView) return;
    bool shown = scrollView->rulersVisible();
    // A switch is on only if rulers are visible at all and its own ruler exists. With rulers
    // hidden both are off, even if the scroll view has both.
    if (hCell_) hCell_->setState(shown && scrollView->hasHorizontalRuler() ? OnState : OffState);
    if (vCell_) vCell_->setState(shown && scrollView->hasVerticalRuler() ? OnState : OffState);
    if (View* view = nibView()) view->setNeedsDisplay(true);
}
