#pragma once
// The clip view of a document window: a document smaller than the window
// sits in its middle with equal margins in whole points, scrolling to the
// start of an axis lands on that middle, and the scroll point is kept on
// whole points whenever the document or the clip view changes size.
#include "QVKApplication/scrolling/KLTCustomClipView.h"

class NS_EXPORT QVDocumentClipView : public KLTCustomClipView {
    NS_OBJECT(QVDocumentClipView, KLTCustomClipView)
    static void describeClass(ns::ClassBuilder<QVDocumentClipView>& b);

    // The bounds origin at which the document is centred; zero on an axis
    // where the document is not at least 2 points smaller than the clip view.
    ns::Point centerOrigin() const;
    void centerDocument();
    ns::Point constrainScrollPoint(ns::Point point) const override;

    void viewFrameChanged(ns::Object* notification);
    void viewBoundsChanged(ns::Object* notification);
    void setFrame(ns::Rect frame) override;
    // Turning or scaling the clip view changes what fits in it: re-centre.
    // Also entered by name, so a caller by selector reaches these.
    void setBoundsRotation(float degrees);
    void scaleUnitSquareToSize(ns::Size size);

protected:
    QVDocumentClipView() : QVDocumentClipView(ns::Rect{}) {}
    explicit QVDocumentClipView(ns::Rect frame) : KLTCustomClipView(frame) {}
};
