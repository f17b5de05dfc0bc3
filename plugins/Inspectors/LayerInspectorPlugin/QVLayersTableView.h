#pragma once
// The list of layers. Return starts editing the selected row's name (and
// Tab, while editing, moves to the next row's name); a click in the list
// makes the panel key so that the keys reach it.
#include "QVKApplication/tables/KLTDragInsertionTableView.h"

class QVLayersTableView : public KLTDragInsertionTableView {
    NS_OBJECT(QVLayersTableView, KLTDragInsertionTableView)
    static void describeClass(ns::ClassBuilder<QVLayersTableView>&) {}

    static ns::Ref<QVLayersTableView> withFrame(ns::Rect frame) { return ns::make<QVLayersTableView>(frame); }
    bool needsPanelToBecomeKey() override { return true; }
    void keyDown(ns::Event* event) override;

protected:
    QVLayersTableView() = default;
    explicit QVLayersTableView(ns::Rect frame) : KLTDragInsertionTableView(frame) {}
};
