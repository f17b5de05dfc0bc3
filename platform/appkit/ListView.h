#pragma once
// A one-column list of titled rows that a person browses by mouse or
// keyboard: a click selects (the action), a double click, Return or Enter
// opens the selected row (the double action); the arrows, Home, End and the
// page keys move the selection, typing the start of a title selects the
// first row with that start. Rows may be dimmed (shown, never selected) and
// may carry a marker drawn at their right end (a folder's ▸). The panels
// (files, fonts) build their browsers on it; it sits in a scroll view and
// keeps the selection in sight.
#include "appkit/View.h"

#include <string>
#include <vector>

namespace ns {

class NS_EXPORT ListView : public View {
    NS_OBJECT(ListView, View)
    static void describeClass(ClassBuilder<ListView>& b);

    struct Row {
        std::string title;
        bool dimmed = false;
        std::string marker;
    };

    static constexpr float rowHeight = 18;

    const std::vector<Row>& rows() const { return rows_; }
    // Replaces the rows, selecting none, and sizes the view to them.
    void setRows(std::vector<Row> rows);
    void setTitles(const std::vector<std::string>& titles);
    long numberOfRows() const { return static_cast<long>(rows_.size()); }
    // -1 when none.
    long selectedRow() const { return selected_; }
    std::string selectedTitle() const { return selected_ < 0 ? std::string() : rows_[selected_].title; }
    // Selects without sending the action; a dimmed row or one past the end selects none.
    void selectRow(long row);
    bool selectRowWithTitle(const std::string& title);
    // The row before (-1) or after (1) the selected one, past dimmed rows,
    // sending the action as the arrow keys do.
    void moveSelectionBy(int step);
    // The row under a point of the view, -1 for none.
    long rowAtPoint(Point point) const;
    Rect rectOfRow(long row) const;

    Object* target() const { return target_.get(); }
    void setTarget(Object* target) { target_ = target; }
    SEL action() const { return action_; }
    void setAction(SEL action) { action_ = action; }
    SEL doubleAction() const { return doubleAction_; }
    void setDoubleAction(SEL action) { doubleAction_ = action; }

    bool isFlipped() const override { return true; }
    bool acceptsFirstResponder() override { return true; }
    bool isOpaque() const override { return true; }
    void mouseDown(Event* event) override;
    void keyDown(Event* event) override;
    void drawRect(Rect rect) override;
    // Keeps the view at least as tall as its clip view.
    void tile();

protected:
    ListView() = default;
    explicit ListView(Rect frame) : View(frame) {}

private:
    // Moves to `row` (clamped, skipping dimmed rows in `step`'s direction) and sends the action.
    void moveSelection(long row, int step);
    void typeSelect(const std::string& characters);
    void send(SEL action);

    std::vector<Row> rows_;
    long selected_ = -1;
    Weak<Object> target_;
    SEL action_{};
    SEL doubleAction_{};
    std::string typed_;
    double lastTypedAt_ = 0;
};

} // namespace ns
