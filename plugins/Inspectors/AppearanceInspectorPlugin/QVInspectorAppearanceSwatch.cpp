/*
 * Opens the shared appearance palette from the inspector's swatch, by double click or from a
 * context menu. Both ways end in showAppearancePanel, which the menu reaches by its selector.
 */
#include "QVInspectorAppearanceSwatch.h"

#include "QVAppearanceInspectorPlugin.h"

#include "QuiveraUI/styles/appearances/QVAppearancePanel.h"
#include "appkit/Color.h"
#include "appkit/Event.h"
#include "appkit/MenuItem.h"
#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

NS_DEFINE_CLASS(QVInspectorAppearanceSwatch)

void QVInspectorAppearanceSwatch::describeClass(ClassBuilder<QVInspectorAppearanceSwatch>& b) {
    // Without this binding the menu item's selector would not find the method on the swatch.
    NS_METHODS(b, showAppearancePanel);
}

void QVInspectorAppearanceSwatch::showAppearancePanel(Object* sender) {
    QVAppearancePanel::appearancePanel()->orderFront(sender);
}

void QVInspectorAppearanceSwatch::mouseDown(Event* event) {
    if (event->clickCount() == 2) return showAppearancePanel(this);
    QVAppearanceSwatch::mouseDown(event);
}

Object* QVInspectorAppearanceSwatch::menuForEvent(Event*) {
    // The member keeps the menu alive after the bare pointer is returned; the next request
    // replaces it.
    menu_ = Menu::menuWithTitle("Appearance Swatch");
    menu_->addItemWithTitle(QVAppearanceInspectorString("Open Appearances...", "AppearanceSwatch"),
                            SEL("showAppearancePanel:"), "");
    return menu_.get();
}
