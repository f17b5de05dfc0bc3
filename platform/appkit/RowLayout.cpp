/*
 * Collects rows first and computes frames only in apply, which works from the container's bounds
 * at that moment. Rows before the filling row are stacked down from the top edge and rows after it
 * up from the bottom edge, and the filling row gets what is left between. heightOf serves both
 * fittingHeight and apply, so the two agree on the height of a row. The coordinates take y as
 * growing upwards. The rows hold references to their views, so these live at least as long as the
 * layout.
 */
#include "appkit/RowLayout.h"

#include "appkit/Cell.h"
#include "appkit/ParagraphStyle.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Exception.h"

#include <algorithm>

namespace ns {

namespace {

float controlHeight(const View* view, float fallback) {
    float height = view->frame().size.height;
    return height > 0 ? height : fallback;
}

// Measured from the cell, not the frame, because a label made by label() starts with an empty
// frame. A row without a label counts as 0.
float labelWidth(TextField* label) {
    return label && label->cell() ? label->cell()->cellSize().width : 0;
}

// A view already in the container is left where it is, so apply can run again without adding it
// twice.
void adopt(View* container, View* view) {
    if (view->superview() != container) container->addSubview(view);
}

} // namespace

Ref<TextField> RowLayout::label(const std::string& text) {
    auto field = make<TextField>(MakeRect(0, 0, 0, 0));
    field->setEditable(false);
    field->setSelectable(false);
    field->setBezeled(false);
    field->setBordered(false);
    field->setDrawsBackground(false);
    // place gives each label the full column width, so right alignment makes the texts end beside
    // the controls.
    field->setAlignment(TextAlignment::Right);
    field->setStringValue(text);
    return field;
}

RowLayout& RowLayout::row(TextField* label, View* control) {
    if (!control) raise(NSInvalidArgumentException, "a form row needs a control");
    rows_.push_back({Kind::Labelled, Ref<TextField>(label), {Ref<View>(control)}});
    return *this;
}

// Null views are dropped. A row left with none still counts as a row: it has no height but takes
// its spacing.
RowLayout& RowLayout::trailingRow(std::vector<View*> views) {
    Row row{Kind::Trailing, nullptr, {}};
    for (View* view : views)
        if (view) row.views.emplace_back(view);
    rows_.push_back(std::move(row));
    return *this;
}

RowLayout& RowLayout::fillingRow(View* view) {
    if (!view) raise(NSInvalidArgumentException, "a filling row needs a view");
    // A second filling row is refused because apply splits the rows around a single one.
    for (const Row& row : rows_)
        if (row.kind == Kind::Filling)
            raise(NSInvalidArgumentException, "a form has one filling row at most");
    rows_.push_back({Kind::Filling, nullptr, {Ref<View>(view)}});
    return *this;
}

float RowLayout::labelColumnWidth() const {
    float widest = 0;
    for (const Row& row : rows_)
        widest = std::max(widest, labelWidth(row.label.get()));
    return widest;
}

// A filling row counts as 0, as its height comes from the container and not from its view.
float RowLayout::heightOf(const Row& row) const {
    switch (row.kind) {
    case Kind::Filling:
        return 0;
    case Kind::Trailing: {
        float height = 0;
        for (const Ref<View>& view : row.views)
            height = std::max(height, controlHeight(view.get(), metrics_.rowHeight));
        return height;
    }
    case Kind::Labelled:
        break;
    }
    // The front view exists, since row() refuses a null control.
    float height = controlHeight(row.views.front().get(), metrics_.rowHeight);
    if (row.label && row.label->cell()) height = std::max(height, row.label->cell()->cellSize().height);
    return height;
}

float RowLayout::fittingHeight() const {
    // Kept apart because size() - 1 would wrap around for an empty list.
    if (rows_.empty()) return 2 * metrics_.margin;
    // With the default metrics, two rows of 22 need 40 for the margins, 8 between them and 44 for
    // themselves: 92.
    float height = 2 * metrics_.margin + metrics_.rowSpacing * static_cast<float>(rows_.size() - 1);
    for (const Row& row : rows_)
        height += heightOf(row);
    return height;
}

void RowLayout::place(const Row& row, float y, float height, View* container, bool atBottom) const {
    const Rect bounds = container->bounds();
    const float left = bounds.origin.x + metrics_.margin;
    const float right = bounds.origin.x + bounds.size.width - metrics_.margin;
    // Rows above the filling row keep their distance from the top, those below it from the bottom.
    const unsigned vertical = atBottom ? ViewMaxYMargin : ViewMinYMargin;
    switch (row.kind) {
    case Kind::Filling:
        row.views.front()->setFrame(MakeRect(left, y, right - left, height));
        row.views.front()->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
        adopt(container, row.views.front().get());
        return;
    case Kind::Trailing: {
        // x runs from right to left. In a container 400 wide with a margin of 20, a first button
        // 80 wide starts at 300, and with a spacing of 8 the next one ends at 292.
        float x = right;
        for (const Ref<View>& view : row.views) {
            Size size = view->frame().size;
            size.height = controlHeight(view.get(), metrics_.rowHeight);
            x -= size.width;
            view->setFrame(MakeRect(x, y + (height - size.height) / 2, size.width, size.height));
            view->setAutoresizingMask(ViewMinXMargin | vertical);
            adopt(container, view.get());
            x -= metrics_.columnSpacing;
        }
        return;
    }
    case Kind::Labelled:
        break;
    }
    const float labels = labelColumnWidth();
    // When no row has a label of any width, the controls start at the margin and no column spacing
    // is lost.
    const float controlLeft = labels > 0 ? left + labels + metrics_.columnSpacing : left;
    View* control = row.views.front().get();
    const float controlH = controlHeight(control, metrics_.rowHeight);
    // Control and label are each centred in the row, so they line up when their heights differ. A
    // container too narrow for the label column gives the control width 0, not a negative one.
    control->setFrame(
        MakeRect(controlLeft, y + (height - controlH) / 2, std::max(0.0f, right - controlLeft), controlH));
    control->setAutoresizingMask(ViewWidthSizable | vertical);
    adopt(container, control);
    if (TextField* label = row.label.get()) {
        float labelH = label->cell() ? label->cell()->cellSize().height : height;
        label->setFrame(MakeRect(left, y + (height - labelH) / 2, labels, labelH));
        label->setAutoresizingMask(ViewMaxXMargin | vertical);
        adopt(container, label);
    }
}

void RowLayout::apply(View* container) const {
    if (!container) return;
    const Rect bounds = container->bounds();
    const float top = bounds.origin.y + bounds.size.height - metrics_.margin;
    const float bottom = bounds.origin.y + metrics_.margin;
    // Without a filling row this is the end of the list, so the first loop places everything and
    // the function returns after it.
    auto filling =
        std::find_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.kind == Kind::Filling; });
    // Down from the top to the filling row, up from the bottom after it.
    float y = top;
    for (auto it = rows_.begin(); it != filling; ++it) {
        float height = heightOf(*it);
        y -= height;
        place(*it, y, height, container, false);
        y -= metrics_.rowSpacing;
    }
    if (filling == rows_.end()) return;
    float up = bottom;
    // Goes from the last row backwards, so the last one added sits lowest.
    for (auto it = rows_.end(); it != filling + 1;) {
        --it;
        float height = heightOf(*it);
        place(*it, up, height, container, true);
        up += height + metrics_.rowSpacing;
    }
    // Both y and up already include the spacing next to the filling row. In a container 300 high
    // with default metrics and one row of 22 on either side, y is 250 and up is 50, which leaves
    // 200.
    place(*filling, up, std::max(0.0f, y - up), container, false);
}

} // namespace ns
