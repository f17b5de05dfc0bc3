// The page, built in code: the browser of items filling the top, the
// selected item's name, class and default below it, and the add and remove
// buttons with the gear's actions at the foot.
#include "QVUserDefinedMergeTokenSource.h"

#include "QVUserDefinedMergeTokenSourcePlugin.h"
#include "QVUserDefinedPageView.h"

#include "QuiveraUI/inspection/inspectors/QVActionMenuPopUpButton.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowser.h"

#include "appkit/Button.h"
#include "appkit/PopUpButton.h"
#include "appkit/TextField.h"

using namespace ns;

namespace {

// Shared by the page view and the window's content rectangle, so the page fills the window
// exactly. The frames below are worked out against it: the browser ends at 4 + 252 = 256 across
// and 112 + 184 = 296 up, which leaves a margin of 4 at the right and the top. A new size here
// needs new frames there.
constexpr Size userDefinedPageSize{260, 300};

void buildUserDefinedPage(NibBuilder& nib) {
    Ref<QVUserDefinedPageView> page = make<QVUserDefinedPageView>(Rect{{0, 0}, userDefinedPageSize});
    page->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    page->setAutoresizesSubviews(true);
    // Sets how the view resizes, then hands it to the page; the page's reference keeps the view
    // alive once the local one goes.
    auto add = [&](const Ref<View>& view, unsigned mask) {
        view->setAutoresizingMask(mask);
        page->addSubview(view.get());
    };
    // The origin is at the bottom left, so a flexible top margin pins a control to the foot while
    // the browser takes the extra height. stretchLow also lets the control grow in width.
    constexpr unsigned stayLow = ViewMaxYMargin, stretchLow = ViewMaxYMargin | ViewWidthSizable;

    Ref<QVMergeTokenBrowser> browser = make<QVMergeTokenBrowser>(Rect{{4, 112}, {252, 184}});
    browser->setTitled(true);
    browser->setMaxVisibleColumns(1);
    add(browser, ViewWidthSizable | ViewHeightSizable);

    // Each number is the bottom edge of the row. The label sits 2 higher and is 18 tall, which
    // centres it on a 22-point field: for "Name:" it spans 86 to 104 inside 84 to 106.
    const std::pair<const char*, float> labels[] = {{"Name:", 84}, {"Class:", 58}, {"Default:", 32}};
    for (const auto& [label, y] : labels)
        add(QVMakePaneLabel(Rect{{4, y + 2}, {56, 18}}, QVUserDefinedTokensString(label)), stayLow);
    Ref<TextField> name = make<TextField>(Rect{{64, 84}, {192, 22}});
    // Reaches 2 points past the text fields on both sides (62 to 258 against 64 to 256). The false
    // asks for a pop-up, not a pull-down.
    Ref<PopUpButton> classes = PopUpButton::withFrame(Rect{{62, 56}, {196, 24}}, false);
    Ref<TextField> defaultValue = make<TextField>(Rect{{64, 32}, {192, 22}});
    add(name, stretchLow);
    add(classes, stretchLow);
    add(defaultValue, stretchLow);

    Ref<Button> addButton = make<Button>(Rect{{4, 4}, {24, 22}});
    addButton->setTitle("+");
    Ref<Button> removeButton = make<Button>(Rect{{30, 4}, {24, 22}});
    removeButton->setTitle("-");
    Ref<QVActionMenuPopUpButton> actions = QVActionMenuPopUpButton::withFrame(Rect{{60, 4}, {40, 22}});
    // A subview hears no awakeFromNib of its own: the gear takes its cell now.
    actions->awakeFromNib();
    add(addButton, stayLow);
    add(removeButton, stayLow);
    add(actions, stayLow);

    // The controls reach the source through its setters, so whatever a setter does beyond storing
    // the pointer happens here too.
    nib.outlet(&QVUserDefinedMergeTokenSource::setBrowser, browser.get());
    nib.outlet(&QVUserDefinedMergeTokenSource::setNameField, name.get());
    nib.outlet(&QVUserDefinedMergeTokenSource::setClassPopUp, classes.get());
    nib.outlet(&QVUserDefinedMergeTokenSource::setDefaultField, defaultValue.get());
    nib.outlet(&QVUserDefinedMergeTokenSource::setAddButton, addButton.get());
    nib.outlet(&QVUserDefinedMergeTokenSource::setRemoveButton, removeButton.get());
    nib.outlet(&QVUserDefinedMergeTokenSource::setActionPullDown, actions.get());

    Ref<Window> window = Window::withContentRect(Rect{{0, 0}, userDefinedPageSize}, TitledWindowMask);
    // Closing must not release the window, since its lifetime is governed by the references held
    // to it.
    window->setReleasedWhenClosed(false);
    window->contentView()->addSubview(page.get());
    nib.outlet(&QVMergeTokenSource::setWindow, nib.add(window));
}

} // namespace

void QVUserDefinedMergeTokenSource::registerNib() {
    // Only hands over the builder; no view is made in this call. The key is the class's runtime
    // name, so renaming the class renames the nib.
    QVRegisterPaneNib(classObject()->name(), classObject(), buildUserDefinedPage);
}
