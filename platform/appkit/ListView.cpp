/*
 * Shows a column of fixed-height text rows with at most one selected, and reports choices to a
 * target. Mouse, arrow, paging and typed-letter input each work out a row, pass it through
 * selectRow, which moves the selection and repaints, and then send the action if the selection
 * changed. Selecting from code goes through selectRow alone and sends nothing. Replacing the rows
 * clears the selection and typed prefix, then resizes the view so that a surrounding scroll view
 * can scroll it.
 */
#include "appkit/ListView.h"

#include "appkit/ActionDispatch.h"
#include "appkit/Application.h"
#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Event.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/StringDrawing.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/time/Clock.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <cctype>

namespace ns {

NS_DEFINE_CLASS_NAMED(ListView, "QVListView")

void ListView::describeClass(ClassBuilder<ListView>& b) {
    NS_METHODS(b, selectedRow, selectRow, selectedTitle, numberOfRows, tile)
        NS_PROPERTIES((target, setTarget), (action, setAction), (doubleAction, setDoubleAction));
}

namespace {

// Type-to-select keeps gathering letters while they come this close together.
constexpr double typeSelectPause = 1.0;
constexpr float textInset = 6;

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative values, which bytes above 0x7F become where char is signed.
std::string lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

Ref<Dictionary> rowAttributes(Color* color) {
    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(Font::systemFontOfSize(12).get(), NSFontAttributeName);
    attributes->setObjectForKey(color, NSForegroundColorAttributeName);
    return attributes;
}

} // namespace

void ListView::setRows(std::vector<Row> rows) {
    rows_ = std::move(rows);
    // Set directly, since the old index refers to rows that are already gone; selectRow would test
    // it against the new ones.
    selected_ = -1;
    typed_.clear();
    tile();
    setNeedsDisplay(true);
}

void ListView::setTitles(const std::vector<std::string>& titles) {
    std::vector<Row> rows;
    for (const std::string& title : titles) rows.emplace_back().title = title;
    setRows(std::move(rows));
}

// Must run whenever the number of rows changes, as the frame height is derived from it.
void ListView::tile() {
    float height = rowHeight * static_cast<float>(rows_.size());
    float width = frame().size.width;
    // The null test on the scroll view matters: without one, a superview with no parent would also
    // compare equal, null to null.
    if (View* clip = superview();
        clip && clip->superview() == enclosingScrollView() && enclosingScrollView()) {
        // Few rows still fill the clip view, so the white background and the mouse area reach its
        // bottom.
        height = std::max(height, clip->bounds().size.height);
        width = clip->bounds().size.width;
    }
    setFrameSize({width, height});
}

Rect ListView::rectOfRow(long row) const {
    return {{0, rowHeight * static_cast<float>(row)}, {bounds().size.width, rowHeight}};
}

long ListView::rowAtPoint(Point point) const {
    // Negative y is refused before dividing, because the cast truncates toward zero: half a row
    // above the top would give -0.5 and become row 0.
    if (point.y < 0 || point.x < 0 || point.x > bounds().size.width) return -1;
    long row = static_cast<long>(point.y / rowHeight);
    return row < numberOfRows() ? row : -1;
}

// A dimmed or out-of-range row clears the selection instead of leaving it as it was.
void ListView::selectRow(long row) {
    long chosen = (row >= 0 && row < numberOfRows() && !rows_[row].dimmed) ? row : -1;
    if (chosen == selected_) return;
    if (selected_ >= 0) setNeedsDisplayInRect(rectOfRow(selected_));
    selected_ = chosen;
    if (selected_ >= 0) {
        setNeedsDisplayInRect(rectOfRow(selected_));
        scrollRectToVisible(rectOfRow(selected_));
    }
}

// Duplicate titles resolve to the first row that isn't dimmed. When nothing matches, the selection
// stays.
bool ListView::selectRowWithTitle(const std::string& title) {
    for (long i = 0; i < numberOfRows(); ++i)
        if (rows_[i].title == title && !rows_[i].dimmed) {
            selectRow(i);
            return true;
        }
    return false;
}

void ListView::send(SEL action) {
    if (action.isNull()) return;
    // The action may release the last outside reference to this list, so one is held until the
    // call returns.
    Ref<ListView> keep(this);
    ns::sendAction(action, target_.get(), this);
}

// `step` must not be zero, or the scan would never leave a dimmed row. With rows 0 to 3, row 3
// dimmed and row 2 selected, moving down starts at 3, runs off the end, then turns back to 2; that
// is already selected, so no action is sent.
void ListView::moveSelection(long row, int step) {
    if (rows_.empty()) return;
    row = std::clamp(row, 0L, numberOfRows() - 1);
    // Past dimmed rows in the direction of travel, else back the other way.
    for (int direction : {step, -step}) {
        for (long r = row; r >= 0 && r < numberOfRows(); r += direction)
            if (!rows_[r].dimmed) {
                if (r != selected_) {
                    selectRow(r);
                    send(action_);
                }
                return;
            }
    }
}

void ListView::moveSelectionBy(int step) {
    // With nothing selected, up starts at the last row and down at row 0, since -1 + 1 is 0.
    if (step < 0) moveSelection(selected_ < 0 ? numberOfRows() - 1 : selected_ - 1, -1);
    else moveSelection(selected_ + 1, 1);
}

void ListView::typeSelect(const std::string& characters) {
    double now = Clock::current().now();
    if (now - lastTypedAt_ > typeSelectPause) typed_.clear();
    lastTypedAt_ = now;
    // The prefix grows even when nothing matches, so "b" then "a" within a second looks for "ba",
    // and a mistyped letter keeps failing until a pause clears it.
    typed_ += lowered(characters);
    for (long i = 0; i < numberOfRows(); ++i)
        if (!rows_[i].dimmed && lowered(rows_[i].title).starts_with(typed_)) {
            if (i != selected_) {
                selectRow(i);
                send(action_);
            }
            return;
        }
    Beep();
}

void ListView::mouseDown(Event* event) {
    if (Window* w = window()) w->makeFirstResponder(this);
    long row = rowAtPoint(convertPointFromView(event->locationInWindow(), nullptr));
    if (row < 0 || rows_[row].dimmed) return;
    if (row != selected_) {
        selectRow(row);
        send(action_);
    }
    // The second press finds its row already selected, so it sends only the double action.
    if (event->clickCount() == 2) send(doubleAction_);
}

void ListView::keyDown(Event* event) {
    unsigned flags = event->modifierFlags();
    // One row less than fits, so a page keeps a row of context: room for ten rows moves by nine.
    // At least one, so paging still moves in a very short view.
    long visibleRows = std::max(1L, static_cast<long>(visibleRect().size.height / rowHeight) - 1);
    if (!(flags & (CommandKeyMask | ControlKeyMask | AlternateKeyMask))) {
        switch (event->firstCharacter()) {
        case UpArrowFunctionKey:
            return moveSelectionBy(-1);
        case DownArrowFunctionKey:
            return moveSelectionBy(1);
        case HomeFunctionKey:
            return moveSelection(0, 1);
        case EndFunctionKey:
            return moveSelection(numberOfRows() - 1, -1);
        case PageUpFunctionKey:
            return moveSelection(std::max(0L, selected_) - visibleRows, -1);
        case PageDownFunctionKey:
            return moveSelection(selected_ + visibleRows, 1);
        case CarriageReturnCharacter:
        case EnterCharacter:
            // Without a selection or a double action, the key goes on to the superclass.
            if (selected_ >= 0 && !doubleAction_.isNull()) return send(doubleAction_);
            break;
        default: {
            const std::string& text = event->characters();
            // Control characters and delete are kept out of the prefix, as are function keys in
            // 0xF700 to 0xF8FF that have no case above.
            if (!text.empty() && static_cast<unsigned char>(text[0]) >= 0x20 && text[0] != 0x7F &&
                !(event->firstCharacter() >= 0xF700 && event->firstCharacter() <= 0xF8FF))
                return typeSelect(text);
        }
        }
    }
    View::keyDown(event);
}

void ListView::drawRect(Rect) {
    Color::whiteColor()->setFill();
    RectFill(bounds());
    bool focused = window() && window()->firstResponder() == this && window()->isKeyWindow();
    Ref<Dictionary> plain = rowAttributes(Color::blackColor().get());
    Ref<Dictionary> dimmed = rowAttributes(Color::disabledControlTextColor().get());
    Ref<Dictionary> highlighted =
        rowAttributes(focused ? Color::whiteColor().get() : Color::blackColor().get());
    Rect visible = visibleRect();
    long first = std::max(0L, static_cast<long>(visible.origin.y / rowHeight));
    // An empty list gives -1 here, so the loop below doesn't run.
    long last =
        std::min(numberOfRows() - 1, static_cast<long>((visible.origin.y + visible.size.height) / rowHeight));
    for (long i = first; i <= last; ++i) {
        Rect row = rectOfRow(i);
        const Dictionary* attributes = rows_[i].dimmed ? dimmed.get() : plain.get();
        if (i == selected_) {
            (focused ? Color::alternateSelectedControlColor() : Color::selectedControlColor())->setFill();
            RectFill(row);
            attributes = highlighted.get();
        }
        float baseline = row.origin.y + 2;
        drawAtPointWithAttributes(rows_[i].title, {textInset, baseline}, attributes);
        if (!rows_[i].marker.empty()) {
            // Measured with the attributes it is drawn with, so the marker's right edge sits
            // textInset from the row's.
            float width = sizeWithAttributes(rows_[i].marker, attributes).width;
            drawAtPointWithAttributes(rows_[i].marker, {row.size.width - width - textInset, baseline},
                                      attributes);
        }
    }
}

} // namespace ns
