/*
 * Decides whether an event meant for another window lets this pop-up close: mouse and scroll
 * events of the visible shared colour panel keep it open, and the base class judges the rest.
 */
#include "QuiveraUI/styles/blend-editor/KLTBlendEditorPopUpWindow.h"

#include "appkit/ColorPanel.h"
#include "appkit/Event.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTBlendEditorPopUpWindow)

using namespace ns;

void KLTBlendEditorPopUpWindow::describeClass(ClassBuilder<KLTBlendEditorPopUpWindow>&) {}

bool KLTBlendEditorPopUpWindow::shouldAnimateOutWithEventForOtherWindow(Event* event) {
    // Asking for existence first keeps this test from creating the panel as a side effect.
    if (event && ColorPanel::sharedColorPanelExists()) {
        ColorPanel* panel = ColorPanel::sharedColorPanel();
        switch (event->type()) {
        case EventType::LeftMouseDown:
        case EventType::LeftMouseUp:
        case EventType::RightMouseDown:
        case EventType::RightMouseUp:
        case EventType::MouseMoved:
        case EventType::MouseEntered:
        case EventType::MouseExited:
        case EventType::ScrollWheel:
        case EventType::OtherMouseDown:
        case EventType::OtherMouseUp:
            if (event->window() == panel && panel->isVisible()) return false;
            break;
        // Key events, for example, go to the base class even when they belong to the panel.
        default: break;
        }
    }
    return KLTPopUpWindow::shouldAnimateOutWithEventForOtherWindow(event);
}
