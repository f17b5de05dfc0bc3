#pragma once
// The toolbar's two ruler switches: each shows whether its ruler is shown
// and sends the window controller's toggle command for it.
#include "QuiveraUI/documents/toolbar/QVToolbarItemDynamic.h"

namespace ns {
class Cell;
}

class NS_EXPORT QVToolbarItemRulerToggle : public QVToolbarItemDynamic {
    NS_OBJECT(QVToolbarItemRulerToggle, QVToolbarItemDynamic)
    static void describeClass(ns::ClassBuilder<QVToolbarItemRulerToggle>& b);

    ns::View* rulerToggleView() const { return nibView(); }
    void setRulerToggleView(ns::View* view) { setNibView(view); }
    ns::Cell* rulerToggleHCell() const { return hCell_.get(); }
    void setRulerToggleHCell(ns::Cell* cell) { hCell_ = ns::Ref<ns::Cell>(cell); }
    ns::Cell* rulerToggleVCell() const { return vCell_.get(); }
    void setRulerToggleVCell(ns::Cell* cell) { vCell_ = ns::Ref<ns::Cell>(cell); }
    void awakeFromNib();
    void validate() override;

protected:
    QVToolbarItemRulerToggle() = default;
    void setUpItem() override;

private:
    ns::Ref<ns::Cell> hCell_, vCell_;
};
