#pragma once
// A table header that answers clicks: a press on a column's header tells the
// table's delegate tableView:mouseDownInHeaderOfTableColumn:, the release over
// the same header tableView:didClickTableColumn:, and a right click shows the
// table's menu.
#include "appkit/TableHeaderView.h"

class NS_EXPORT KLTCustomTableHeaderView : public ns::TableHeaderView {
    NS_OBJECT(KLTCustomTableHeaderView, ns::TableHeaderView)
    static void describeClass(ns::ClassBuilder<KLTCustomTableHeaderView>& b);

    void mouseDown(ns::Event* event) override;
    ns::Object* menuForEvent(ns::Event* event) override;

protected:
    KLTCustomTableHeaderView() : KLTCustomTableHeaderView(ns::Rect{}) {}
    explicit KLTCustomTableHeaderView(ns::Rect frame) : TableHeaderView(frame) {}
};
