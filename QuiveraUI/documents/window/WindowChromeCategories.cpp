/*
 * Adds three independent helpers to platform classes and registers each under a selector: one
 * rebuilds a scroll view around another clip view, one looks up a screen, one prints a window's
 * content.
 */
#include "QuiveraUI/documents/window/WindowChromeCategories.h"

#include "appkit/ClipView.h"
#include "appkit/Color.h"
#include "appkit/Cursor.h"
#include "appkit/Screen.h"
#include "appkit/ScrollView.h"
#include "appkit/Window.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/Exception.h"

using namespace ns;

void KLTScrollViewSetClipViewClass(ScrollView* scrollView, Class* clipViewClass) {
    if (!scrollView) return;
    // Raises before anything is taken apart, so a wrong class leaves the scroll view as it was.
    if (!clipViewClass || !clipViewClass->isSubclassOfClass(ClipView::classObject()))
        raise(NSInvalidArgumentException, "%@ is no clip view class",
              clipViewClass ? clipViewClass->name() : "nil");
    ClipView* old = scrollView->contentView();
    Ref<ClipView> clip = dynamicCast<ClipView>(clipViewClass->createInstance());
    // Holds the document view through the move, when the old clip view has let go of it and the
    // new one has not yet taken it.
    Ref<View> document(old ? old->documentView() : nullptr);
    if (old) {
        clip->setFrame(old->frame());
        clip->setBackgroundColor(old->backgroundColor());
        clip->setDrawsBackground(old->drawsBackground());
        clip->setDocumentCursor(old->documentCursor());
        clip->setCopiesOnScroll(old->copiesOnScroll());
        old->setDocumentView(nullptr);
    }
    scrollView->setContentView(clip.get());
    if (document) clip->setDocumentView(document.get());
    // Brings the scrollers in line with the new clip view.
    scrollView->reflectScrolledClipView(clip.get());
}

Screen* QVScreenForPoint(Point point) {
    std::vector<Ref<Screen>> screens = Screen::screens();
    // Goes backwards so that the last match wins where frames overlap, as with mirrored screens.
    for (auto it = screens.rbegin(); it != screens.rend(); ++it)
        if (PointInRect(point, (*it)->frame())) return it->get();
    return Screen::mainScreen();
}

void ZNRPrintWindow(Window* window, Object* sender) {
    if (View* content = window->contentView()) content->print(sender);
}

namespace {

// A class method receives its class first, so this adapter drops it.
Screen* screenForPoint(Class*, Point point) {
    return QVScreenForPoint(point);
}

} // namespace

NS_DEFINE_CATEGORY(QVRegisterWindowChromeCategories) {
    Category<ScrollView>().method("setClipViewClass:", &KLTScrollViewSetClipViewClass);
    Category<Screen>().classMethod("screenForPoint:", &screenForPoint);
    Category<Window>().method("printWindow:", &ZNRPrintWindow);
}
