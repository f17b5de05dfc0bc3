#pragma once
// The toolbar's page navigator: "%d of %d" in a field where a typed page
// number goes to that page (clamped to the document's pages), with first,
// previous, next and last buttons. It follows the document at every window
// update, unless the user is typing in it.
#include "QuiveraUI/documents/toolbar/QVToolbarItemDynamic.h"

#include "appkit/Box.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"

namespace ns {
class Cell;
}

// The navigator's frame: always borderless, whatever it is asked.
class ZNRDocumentView;

class NS_EXPORT QVToolbarItemPageSelectBox : public ns::Box {
    NS_OBJECT(QVToolbarItemPageSelectBox, ns::Box)
    void setBorderType(ns::BorderType) override { ns::Box::setBorderType(ns::NoBorder); }

protected:
    QVToolbarItemPageSelectBox() = default;
    explicit QVToolbarItemPageSelectBox(ns::Rect frame) : ns::Box(frame) {}
};

class NS_EXPORT QVToolbarTextField : public ns::TextField {
    NS_OBJECT(QVToolbarTextField, ns::TextField)

protected:
    QVToolbarTextField() = default;
    explicit QVToolbarTextField(ns::Rect frame) : ns::TextField(frame) {}
};

class NS_EXPORT QVToolbarItemPageSelect : public QVToolbarItemDynamic {
    NS_OBJECT(QVToolbarItemPageSelect, QVToolbarItemDynamic)
    static void describeClass(ns::ClassBuilder<QVToolbarItemPageSelect>& b);

    ns::View* pageSelectView() const { return pageSelectView_.get(); }
    void setPageSelectView(ns::View* view);
    NS_OUTLET(ns::TextField, pageSelectField, setPageSelectField)
    ns::Cell* pageSelectFirstCell() const { return cells_[0].get(); }
    ns::Cell* pageSelectPrevCell() const { return cells_[1].get(); }
    ns::Cell* pageSelectNextCell() const { return cells_[2].get(); }
    ns::Cell* pageSelectLastCell() const { return cells_[3].get(); }
    void setPageSelectFirstCell(ns::Cell* cell) { cells_[0] = ns::Ref<ns::Cell>(cell); }
    void setPageSelectPrevCell(ns::Cell* cell) { cells_[1] = ns::Ref<ns::Cell>(cell); }
    void setPageSelectNextCell(ns::Cell* cell) { cells_[2] = ns::Ref<ns::Cell>(cell); }
    void setPageSelectLastCell(ns::Cell* cell) { cells_[3] = ns::Ref<ns::Cell>(cell); }
    void awakeFromNib();

    void selectPageNumber(ns::Object* sender);
    void selectFirstPage(ns::Object* sender);
    void selectPreviousPage(ns::Object* sender);
    void selectNextPage(ns::Object* sender);
    void selectLastPage(ns::Object* sender);
    void controlTextDidBeginEditing(ns::Notification*) {}
    void controlTextDidEndEditing(ns::Notification*) {}
    void validate() override;

protected:
    QVToolbarItemPageSelect() = default;
    void setUpItem() override;

private:
    void sendToDocumentView(void (*action)(ZNRDocumentView*, ns::Object*), ns::Object* sender);

    ns::Ref<ns::View> pageSelectView_;
    ns::Ref<ns::TextField> pageSelectField_;
    ns::Ref<ns::Cell> cells_[4];
    std::string formatString_;
};
