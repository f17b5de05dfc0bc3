#pragma once
// The toolbar's zoom pop-up: the window's zoom percentages and history,
// rebuilt as it opens, titled with the current zoom at every window update.
#include "QuiveraUI/documents/toolbar/QVToolbarItemDynamic.h"

class QVZoomPopUpButton;

class NS_EXPORT QVToolbarItemZoom : public QVToolbarItemDynamic {
    NS_OBJECT(QVToolbarItemZoom, QVToolbarItemDynamic)
    static void describeClass(ns::ClassBuilder<QVToolbarItemZoom>& b);
    ~QVToolbarItemZoom() override;

    ns::View* zoomView() const { return nibView(); }
    void setZoomView(ns::View* view) { setNibView(view); }
    QVZoomPopUpButton* zoomPopUp() const { return zoomPopUp_.get(); }
    void setZoomPopUp(QVZoomPopUpButton* popUp);
    void awakeFromNib();
    void rebuildPopUp();
    void zoomPopUpButtonWillPopUp(ns::Notification* notification);
    void validate() override;
    ns::Ref<ns::MenuItem> menuFormRepresentation() const override;

protected:
    QVToolbarItemZoom() = default;
    void setUpItem() override;

private:
    ns::Ref<QVZoomPopUpButton> zoomPopUp_;
};
