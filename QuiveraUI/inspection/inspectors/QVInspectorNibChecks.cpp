#include "QuiveraUI/inspection/inspectors/QVInspectorNibChecks.h"

#include "QVKApplication/additions/Application+KLTSetupAlert.h"
#include "appkit/Application.h"
#include "appkit/TextField.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"

using namespace ns;

namespace {

void reportNibWarning(Object* owner, const std::string& warning) {
    KLTApplicationSetupAlertFrom(Application::sharedApplication(), String::with(warning).get(), owner);
}

} // namespace

Ref<Window> QVCheckPaneNib(Object* owner, Window* window, const std::string& noWindowWarning,
                       const std::string& manyViewsWarning) {
    Ref<Window> kept(window);
    if (!kept) {
        reportNibWarning(owner, noWindowWarning);
        kept = Window::withContentRect(Rect{{0, 0}, {10, 10}}, BorderlessWindowMask, BackingStoreType::Buffered, true);
        // The returned Ref owns this window, so closing it must not release it a second time.
        kept->setReleasedWhenClosed(false);
    }
    View* content = kept->contentView();
    if (content && content->subviews().empty()) {
        Ref<TextField> field = make<TextField>(Rect{{20, 20}, {100, 100}});
        field->setEditable(false);
        field->setStringValue(format("No content for %@", owner->className()));
        field->sizeToFit();
        content->addSubview(field.get());
    } else if (content && content->subviews().size() > 1) {
        reportNibWarning(owner, manyViewsWarning);
    }
    return kept;
}
