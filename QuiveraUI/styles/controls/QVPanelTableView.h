#pragma once
// A table view for utility panels, which do not become key by themselves: a
// click acts at once, and the panel becomes key only when the click lands in
// a cell the user may edit. It remembers whether the user typed during the
// last in-place edit, and tells a delegate its own selection changes from
// the user's.
#include "appkit/TableView.h"

class NS_EXPORT QVPanelTableView : public ns::TableView {
    NS_OBJECT(QVPanelTableView, ns::TableView)
    static void describeClass(ns::ClassBuilder<QVPanelTableView>& b);

    bool acceptsFirstMouse(ns::Event*) override { return true; }
    bool needsPanelToBecomeKey() override;
    void editColumn(int column, int row, ns::Event* event, bool select) override;
    void textDidBeginEditing(ns::Object* notification);
    bool didChangeEditedText() const { return didChangeEditedText_; }
    void setSelectedRowByExtendingSelection(int row, bool extend);
    bool isSettingSelection() const { return settingSelection_ > 0; }

protected:
    QVPanelTableView() = default;
    explicit QVPanelTableView(ns::Rect frame) : TableView(frame) {}

private:
    short settingSelection_ = 0;
    bool didChangeEditedText_ = false;
};
