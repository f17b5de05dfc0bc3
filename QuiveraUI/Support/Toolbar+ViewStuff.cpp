/*
 * Measures the toolbar through its window's strip view, giving a zero size at the first missing
 * link, and registers that as a Toolbar method.
 */
#include "QuiveraUI/Support/Toolbar+ViewStuff.h"

#include "appkit/Toolbar.h"
#include "appkit/Window.h"
#include "foundation/runtime/Category.h"

using namespace ns;

Size QVToolbarSize(Toolbar* toolbar) {
    Window* window = toolbar ? toolbar->window() : nullptr;
    View* strip = window ? window->toolbarView() : nullptr;
    return strip ? strip->frame().size : Size{};
}

NS_DEFINE_CATEGORY(QVRegisterToolbarViewStuff) {
    Category<Toolbar>().method("toolbarSize", &QVToolbarSize);
}
