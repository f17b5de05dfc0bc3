/*
 * Makes the windows, labels, buttons and radio matrices of panes in code, and registers the
 * builders that use them. Each pane view becomes a subview of a window's content view, and the
 * text pane is put together from the label and window helpers.
 */
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "appkit/Matrix.h"
#include "appkit/TextField.h"
#include "appkit/View.h"
#include "foundation/files/Bundle.h"

using namespace ns;

void QVRegisterPaneNib(const std::string& name, Class* cls, Nib::Builder builder) {
    Bundle* bundle = Bundle::bundleForClass(cls);
    // The first builder for a name in a bundle stays, so each new instance of a pane may call this
    // again.
    if (!Nib::isRegistered(name, bundle)) Nib::registerNib(name, std::move(builder), bundle);
}

Ref<Window> QVMakePaneWindow(View* pane) {
    Ref<Window> window = Window::withContentRect(Rect{{0, 0}, pane->frame().size}, TitledWindowMask);
    // The returned reference owns the window; closing it must not release it as well.
    window->setReleasedWhenClosed(false);
    window->contentView()->addSubview(pane);
    return window;
}

Ref<TextField> QVMakePaneLabel(Rect frame, const std::string& text, TextAlignment alignment) {
    Ref<TextField> label = TextField::labelWithString(text, frame);
    label->setAlignment(alignment);
    return label;
}

Ref<Button> QVMakePaneSwitch(Rect frame, const std::string& title) {
    Ref<Button> button = make<Button>(frame);
    button->setButtonType(SwitchButton);
    button->setTitle(title);
    return button;
}

Ref<Button> QVMakePanePushButton(Rect frame, const std::string& title) {
    Ref<Button> button = make<Button>(frame);
    button->setBezelStyle(RoundedBezelStyle);
    button->setTitle(title);
    return button;
}

Ref<Window> QVMakeTextPaneWindow(Size size, const std::string& text) {
    Ref<View> pane = make<View>(Rect{{0, 0}, size});
    // For a pane of 250 by 120 the label is 230 wide and starts at y 49, leaving 49 points on
    // either side of its 22.
    Ref<TextField> label =
        QVMakePaneLabel(Rect{{10, size.height / 2 - 11}, {size.width - 20, 22}}, text, TextAlignment::Center);
    label->setAutoresizingMask(ViewWidthSizable | ViewMinYMargin | ViewMaxYMargin);
    pane->addSubview(label.get());
    return QVMakePaneWindow(pane.get());
}

void QVSetUpRadioMatrix(Matrix* matrix, Cell* prototype, Size cellSize, Size spacing, long rows, long columns,
                        bool allowsEmptySelection) {
    // The prototype comes before renewRows, which makes cells from it, and sizeToCells comes last
    // because it needs the final counts and sizes. Two rows by three columns of 20-point cells, 4
    // apart, measure 68 by 44.
    matrix->setPrototype(prototype);
    matrix->setMode(RadioModeMatrix);
    matrix->setAllowsEmptySelection(allowsEmptySelection);
    matrix->setCellSize(cellSize);
    matrix->setIntercellSpacing(spacing);
    matrix->renewRows(rows, columns);
    matrix->sizeToCells();
}
