#pragma once
// The scroll view of a document window: its clip view is of a class the
// window controller chooses (the centring clip view), its rulers are
// QVDocumentRulerViews, and its scrollers the page-number scrollers. The
// wheel with Option zooms about the pointer; "Show Rulers" shows and hides
// both rulers at once.
#include "QVKApplication/scrolling/KLTAccessoryScrollView.h"

namespace ns {
class MenuItem;
}

class NS_EXPORT QVDocumentScrollView : public KLTAccessoryScrollView {
    NS_OBJECT(QVDocumentScrollView, KLTAccessoryScrollView)
    static void describeClass(ns::ClassBuilder<QVDocumentScrollView>& b);

    // Replaces the clip view by one of `cls`, keeping the document view.
    void setClipViewClass(ns::Class* cls);

    // `sender`'s state on hides both rulers, off shows them.
    void toggleRuler(ns::Object* sender);
    bool validateMenuItem(ns::MenuItem* item);
    bool validateToggleRuler(ns::MenuItem* item);

    void scrollWheel(ns::Event* event) override;

protected:
    QVDocumentScrollView() : QVDocumentScrollView(ns::Rect{}) {}
    explicit QVDocumentScrollView(ns::Rect frame);

private:
    void zoomWithWheel(ns::Event* event);
};
