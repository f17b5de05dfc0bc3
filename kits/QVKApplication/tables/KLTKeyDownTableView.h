#pragma once
// A table that lets its delegate have the keys first
// (tableView:keyDown: answering YES when it took the key), moves the
// selection with the up and down arrows (Shift extends it), and turns
// Delete and Backspace into the delegate's tableViewDeleteSelectedRows:.
#include "appkit/TableView.h"

class NS_EXPORT KLTKeyDownTableView : public ns::TableView {
    NS_OBJECT(KLTKeyDownTableView, ns::TableView)
    static void describeClass(ns::ClassBuilder<KLTKeyDownTableView>& b);

    void keyDown(ns::Event* event) override;

protected:
    KLTKeyDownTableView() : KLTKeyDownTableView(ns::Rect{}) {}
    explicit KLTKeyDownTableView(ns::Rect frame) : TableView(frame) {}

private:
    void moveSelection(int step, bool extend);
};
