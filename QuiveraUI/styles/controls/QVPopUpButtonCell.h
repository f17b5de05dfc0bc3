#pragma once
// A pop-up cell with a delegate told just before its menu shows (so it can
// adjust the items), whose value may be the selected item's represented
// object instead of its title or tag.
#include "appkit/PopUpButtonCell.h"

class NS_EXPORT QVPopUpButtonCell : public ns::PopUpButtonCell {
    NS_OBJECT(QVPopUpButtonCell, ns::PopUpButtonCell)
    static void describeClass(ns::ClassBuilder<QVPopUpButtonCell>& b);

    static ns::Ref<QVPopUpButtonCell> popUpCell(const std::string& title) { return ns::make<QVPopUpButtonCell>(title); }
    ns::Ref<ns::Object> copy() const override { return ns::make<QVPopUpButtonCell>(*this); }
    ns::Object* delegate() const { return delegate_.get(); }
    void setDelegate(ns::Object* delegate) { delegate_ = delegate; }
    bool selectsRepresentedObject() const { return selectsRepresentedObject_; }
    void setSelectsRepresentedObject(bool flag) { selectsRepresentedObject_ = flag; }
    void attachPopUpWithFrame(ns::Rect frame, ns::View* view) override;
    // Text cells: the title (or the represented object); null and image
    // cells: the tag (or the represented object); others: nothing.
    void setObjectValue(ns::Object* value) override;
    ns::Ref<ns::Object> objectValue() const;

protected:
    QVPopUpButtonCell() = default;
    explicit QVPopUpButtonCell(const std::string& title) : PopUpButtonCell(title, false) {}
    QVPopUpButtonCell(const QVPopUpButtonCell&) = default;

private:
    ns::Weak<ns::Object> delegate_;
    bool selectsRepresentedObject_ = false;
};
