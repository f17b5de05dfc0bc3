#pragma once
// Lays out a form in a view, so that no one computes frames by hand: rows
// from the top, evenly spaced, each a control with an optional label. The
// labels sit right-aligned in a column as wide as the widest of them, the
// controls in a column after it, as wide as the view allows. A row of buttons
// sits against the right edge; one filling row (a tab view, a scroll view)
// takes the height the others leave, and the rows after it stay at the bottom.
// Every view gets the autoresizing mask that keeps the form so when the view
// is resized: labels stay put, controls and the filling row stretch.
//
//   RowLayout form;
//   form.row(RowLayout::label("Rows:"), slider).row(switchButton);
//   form.apply(page);
#include "appkit/TextField.h"
#include "appkit/View.h"

#include <string>
#include <vector>

namespace ns {

class NS_EXPORT RowLayout {
public:
    struct Metrics {
        float margin = 20;       // around the rows
        float rowSpacing = 8;    // between two rows
        float columnSpacing = 8; // between the label column and the controls
        float rowHeight = 22;    // of a control whose frame has no height
    };
    RowLayout() = default;
    explicit RowLayout(Metrics metrics) : metrics_(metrics) {}

    // A label as forms show one: plain right-aligned text, no border or background.
    static Ref<TextField> label(const std::string& text);

    // A control and its label (nil: none). The row is as high as the control
    // (rowHeight when its frame has no height) or its label if higher.
    RowLayout& row(TextField* label, View* control);
    RowLayout& row(View* control) { return row(nullptr, control); }
    // Views at their own sizes against the right edge, the first rightmost.
    RowLayout& trailingRow(std::vector<View*> views);
    // A view across the whole width that takes the height the other rows leave.
    RowLayout& fillingRow(View* view);

    // The label column's width: the widest label's.
    float labelColumnWidth() const;
    // The height of a container that just holds the rows (a filling row at no height).
    float fittingHeight() const;
    // Sets the views' frames and masks for the container's bounds, adding
    // those not in it yet as its subviews.
    void apply(View* container) const;

private:
    enum class Kind { Labelled, Trailing, Filling };
    struct Row {
        Kind kind;
        Ref<TextField> label;
        std::vector<Ref<View>> views;
    };
    float heightOf(const Row& row) const;
    void place(const Row& row, float y, float height, View* container, bool atBottom) const;

    Metrics metrics_;
    std::vector<Row> rows_;
};

} // namespace ns
