// Controls driven by the scripted user: clicks and drags reach the cells'
// tracking and the targets' actions.
#include "appkit/Button.h"
#include "appkit/Matrix.h"
#include "appkit/PopUpButton.h"
#include "appkit/Slider.h"
#include "appkit/TextField.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Exception.h"
#include "support/ActionRecorder.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// Drives buttons, text fields, sliders, pop-ups and matrices with scripted mouse and key events,
// then checks the control's own state and how many "act:" messages reached one shared recorder. A
// control is built by place(), which adds it to the window and wires it to that recorder; the test
// then sends events through the harness and reads the results. Counts keep growing within a test
// unless the recorder is cleared, so an expected count includes the earlier clicks. The matrix
// tests build on the same fixture and start from three radio buttons with the first one selected.
struct ControlFixture : ::testing::Test {
    AppHarness harness;
    // Members are initialized in declaration order, so the harness must stay above the window,
    // whose initializer calls it. Destruction runs in reverse, so this reference is dropped while
    // the harness still exists.
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(0, 0, 300, 200));
    ns::Ref<ActionRecorder> target = ActionRecorder::answering({"act:"});

    // T must be constructible from a frame and accept a target and an action. The control goes
    // straight into the content view, so tests pick window points that lie inside the frame given
    // here.
    template <class T>
    ns::Ref<T> place(ns::Rect frame) {
        auto control = ns::make<T>(frame);
        window->contentView()->addSubview(control.get());
        control->setTarget(target.get());
        control->setAction(ns::SEL("act:"));
        return control;
    }
};

TEST_F(ControlFixture, ButtonClickSendsItsActionOnlyWhenReleasedInside) {
    auto button = place<ns::Button>(ns::MakeRect(10, 10, 80, 24));
    button->setTitle("OK");
    ASSERT_TRUE(ns::isa<ns::ButtonCell>(button->cell()));
    // The button covers x 10 to 90 and y 10 to 34, so (50, 20) is inside it and (200, 150), used
    // below, is outside.
    harness.click(window.get(), {50, 20});
    EXPECT_EQ(target->count("act:"), 1u);
    EXPECT_EQ(target->lastSender(), button.get());

    // Pressed inside, released outside: no action.
    harness.drag(window.get(), {50, 20}, {200, 150});
    EXPECT_EQ(target->count("act:"), 1u);
    // Out and back in before the release: the click completes.
    harness.postMouse(ns::EventType::LeftMouseDown, window.get(), {50, 20});
    harness.postMouse(ns::EventType::LeftMouseDragged, window.get(), {200, 150});
    harness.postMouse(ns::EventType::LeftMouseDragged, window.get(), {40, 18});
    harness.postMouse(ns::EventType::LeftMouseUp, window.get(), {40, 18});
    harness.runUntilIdle();
    EXPECT_EQ(target->count("act:"), 2u);
    // Released outside with no drag before it: the press ends there, and the
    // next click is a click of its own.
    harness.postMouse(ns::EventType::LeftMouseDown, window.get(), {50, 20});
    harness.postMouse(ns::EventType::LeftMouseUp, window.get(), {200, 150});
    harness.click(window.get(), {50, 20});
    // The count goes from 2 to 3: the press released outside adds nothing and the full click after
    // it adds one.
    EXPECT_EQ(target->count("act:"), 3u);

    button->setEnabled(false);
    harness.click(window.get(), {50, 20});
    EXPECT_EQ(target->count("act:"), 3u);
}

TEST_F(ControlFixture, TextFieldsEditInTheFieldEditorAndEndOnReturn) {
    auto field = place<ns::TextField>(ns::MakeRect(10, 100, 200, 24));
    field->setEditable(true);
    // Collecting the codes in a vector checks two things at the end: that Return was the reason,
    // and that editing ended exactly once.
    std::vector<int> movements;
    ns::NotificationCenter::defaultCenter()->addObserver(
        target.get(), ns::NSControlTextDidEndEditingNotification, field.get(), [&](ns::Notification* note) {
            movements.push_back(ns::fromObject<int>(note->userInfo()->objectForKey(ns::NSTextMovementUserInfoKey)));
        });
    harness.click(window.get(), {50, 110});
    ASSERT_NE(field->currentEditor(), nullptr);
    // During editing the first responder is the field's editor, not the field, so the keys typed
    // at the window go to the editor.
    EXPECT_EQ(window->firstResponder(), field->currentEditor());
    harness.typeText(window.get(), "abc");
    harness.typeKey(window.get(), '\r');
    EXPECT_EQ(field->stringValue(), "abc");
    EXPECT_EQ(field->currentEditor(), nullptr);
    EXPECT_EQ(target->count("act:"), 1u);
    EXPECT_EQ(movements, std::vector<int>{ns::ReturnTextMovement});
}

TEST_F(ControlFixture, SwitchButtonsToggleAndKeyEquivalentsClick) {
    auto box = place<ns::Button>(ns::MakeRect(10, 10, 80, 24));
    box->setButtonType(ns::SwitchButton);
    harness.click(window.get(), {50, 20});
    EXPECT_EQ(box->state(), ns::OnState);
    EXPECT_EQ(harness.valueOf(box.get(), "state"), "1");
    box->setKeyEquivalent("x");
    box->setKeyEquivalentModifierMask(ns::CommandKeyMask);
    harness.typeKey(window.get(), 'x', ns::CommandKeyMask);
    EXPECT_EQ(box->state(), ns::OffState);
    // One action came from the mouse click that turned the box on, the other from Command-x
    // turning it off.
    EXPECT_EQ(target->count("act:"), 2u);
}

TEST_F(ControlFixture, SliderTakesItsValueFromAClickAndFollowsADrag) {
    auto slider = place<ns::Slider>(ns::MakeRect(0, 0, 200, 20));
    slider->setMaxValue(100);
    slider->setContinuous(false);
    // x 100 is the middle of the 200-wide slider, hence a value near 50 of 100; the tolerance
    // avoids depending on the exact tracking geometry.
    harness.click(window.get(), {100, 10});
    EXPECT_NEAR(slider->doubleValue(), 50, 3);
    EXPECT_EQ(target->count("act:"), 1u);
    slider->setContinuous(true);

    // Continuous: each step of the drag sends; going past the end clamps.
    target->clear();
    // The drag ends at (260, 60), beyond the right edge at 200 and above the top at 20, so
    // tracking has to continue outside the frame.
    harness.drag(window.get(), {20, 10}, {260, 60}, 4);
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 100);
    EXPECT_GE(target->count("act:"), 3u);
}

TEST_F(ControlFixture, ValuesAndCellClassGoThroughTheCell) {
    auto field = place<ns::TextField>(ns::MakeRect(0, 0, 100, 22));
    EXPECT_TRUE(field->isEditable());
    EXPECT_TRUE(field->isBezeled());
    // Integer and string access share one value: 42 set as a number reads back as "42", and "7"
    // set as a string by key reads back as 7.
    field->setIntValue(42);
    EXPECT_EQ(field->stringValue(), "42");
    EXPECT_EQ(harness.valueOf(field.get(), "stringValue"), "42");
    field->setValueForKey(ns::String::with("7").get(), "stringValue");
    EXPECT_EQ(field->intValue(), 7);

    // A cell class set for a control class is what its new controls get; non-cells are refused.
    auto* meta = ns::metaclassCast<ns::Control>(ns::Button::classObject());
    meta->setCellClass(ns::SliderCell::classObject());
    EXPECT_TRUE(ns::isa<ns::SliderCell>(ns::make<ns::Button>(ns::MakeRect(0, 0, 1, 1))->cell()));
    // Refusing a class does not keep the last accepted one: new buttons get ButtonCell again, not
    // SliderCell. The setting belongs to the class and outlives this test, so this step also keeps
    // slider cells out of buttons made later.
    meta->setCellClass(ns::String::classObject());
    EXPECT_TRUE(ns::isa<ns::ButtonCell>(ns::make<ns::Button>(ns::MakeRect(0, 0, 1, 1))->cell()));
}

TEST_F(ControlFixture, PopUpChoiceComesFromTheMenuTracker) {
    auto popUp = place<ns::PopUpButton>(ns::MakeRect(10, 100, 120, 22));
    popUp->addItemWithTitle("One");
    popUp->addItemWithTitle("Two");
    // The repeated title has to become a third item of its own, because index 2 is chosen below.
    popUp->addItemWithTitle("Two");
    int announced = 0;
    auto observer = ns::make<ns::Object>();
    ns::NotificationCenter::defaultCenter()->addObserver(observer.get(), ns::NSPopUpButtonWillPopUpNotification,
                                                         popUp.get(), [&](ns::Notification*) { ++announced; });
    // The tracker captures this variable by reference, so assigning it changes what the next click
    // chooses. Index 2 selects and sends the action; -1 means nothing was chosen, which keeps the
    // selection and sends nothing.
    long choice = 2;
    ns::PopUpButtonCell::setMenuTracker([&](ns::PopUpButtonCell*, ns::Menu*) { return choice; });
    harness.click(window.get(), {50, 110});
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 2);
    EXPECT_EQ(target->count("act:"), 1u);
    choice = -1;
    harness.click(window.get(), {50, 110});
    EXPECT_EQ(popUp->indexOfSelectedItem(), 2);
    EXPECT_EQ(target->count("act:"), 1u);
    // The tracker is set for the class, not for this pop-up, and refers to a local variable, so it
    // must be cleared before the test returns. The observer's block also refers to a local and is
    // removed for the same reason.
    ns::PopUpButtonCell::setMenuTracker(nullptr);
    ns::NotificationCenter::defaultCenter()->removeObserver(observer.get());

    auto pullDown = ns::PopUpButton::withFrame(ns::MakeRect(0, 0, 50, 20), true);
    EXPECT_TRUE(pullDown->pullsDown());
}

struct MatrixFixture : ControlFixture {
    ns::Ref<ns::Matrix> matrix;
    void SetUp() override {
        // Three rows of radio buttons, rows 17 high with 1 of spacing: 53 high in all.
        matrix = place<ns::Matrix>(ns::MakeRect(0, 0, 100, 53));
        auto prototype = ns::ButtonCell::textCell("choice");
        prototype->setButtonType(ns::RadioButton);
        // The prototype must be set before the rows are made, since the new cells are copied from
        // it.
        matrix->setPrototype(prototype.get());
        matrix->renewRows(3, 1);
        // Tags 10, 11 and 12 differ from the row numbers, so a check cannot pass by mixing up the
        // two.
        for (long row = 0; row < 3; ++row) matrix->cellAtRow(row, 0)->setTag(10 + row);
        matrix->selectCellAtRow(0, 0);
    }
    // Reads column 0 from the top row down, asking for the row count on each call so that added or
    // removed rows are covered.
    std::vector<int> states() const {
        std::vector<int> result;
        for (long row = 0; row < matrix->numberOfRows(); ++row) result.push_back(matrix->cellAtRow(row, 0)->state());
        return result;
    }
};

TEST_F(MatrixFixture, RadioSelectionByClickAndByTag) {
    // Rows run from the top: the window's y 5 is the last row.
    harness.click(window.get(), {10, 5});
    EXPECT_EQ(matrix->selectedRow(), 2);
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(matrix->selectedTag(), 12);
    EXPECT_EQ(target->count("act:"), 1u);

    EXPECT_TRUE(matrix->selectCellWithTag(11));
    EXPECT_EQ(states(), (std::vector<int>{0, 1, 0}));
    // A tag that no cell has reports failure and leaves the selection where it was, on row 1.
    EXPECT_FALSE(matrix->selectCellWithTag(99));
    EXPECT_EQ(matrix->selectedRow(), 1);
    // Without empty selection a radio matrix keeps its choice.
    matrix->deselectAllCells();
    EXPECT_EQ(matrix->selectedRow(), 1);
    matrix->setAllowsEmptySelection(true);
    matrix->deselectAllCells();
    EXPECT_EQ(matrix->selectedCell(), nullptr);
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0}));

    // The spacing between cells is on no cell.
    long row = -1, column = -1;
    // Row 0 covers 0 to 17 and row 1 starts at 18, so 17.5 falls in the gap and 18.5 on row 1.
    EXPECT_FALSE(matrix->getRowColumnForPoint(&row, &column, {10, 17.5f}));
    EXPECT_TRUE(matrix->getRowColumnForPoint(&row, &column, {10, 18.5f}));
    EXPECT_EQ(row, 1);
}

TEST_F(MatrixFixture, RowsCellsToolTipsAndSorting) {
    matrix->addRow();
    EXPECT_EQ(matrix->numberOfRows(), 4);
    EXPECT_EQ(matrix->cellAtRow(3, 0)->title(), "choice");  // a copy of the prototype
    matrix->sizeToCells();
    EXPECT_EQ(matrix->frame().size.height, 4 * 17 + 3 * 1);
    // Valid rows are 0 to 3 here; an index equal to the row count is already out of range and
    // throws.
    EXPECT_THROW(matrix->removeRow(4), ns::Exception);
    matrix->selectCellAtRow(2, 0);
    matrix->removeRow(0);
    // The selection belongs to the cell, not the row number: the cell tagged 12 moves from row 2
    // to row 1 when row 0 goes.
    EXPECT_EQ(matrix->selectedRow(), 1);
    EXPECT_EQ(matrix->selectedTag(), 12);

    matrix->setToolTipForCell("second", matrix->cellAtRow(1, 0));
    ns::Rect frame = matrix->cellFrameAtRow(1, 0);
    EXPECT_EQ(matrix->toolTipAtPoint({frame.origin.x + 2, frame.origin.y + 2}), "second");
    // A second tip adds its own rectangle; giving a cell another tip replaces its first.
    matrix->setToolTipForCell("third", matrix->cellAtRow(2, 0));
    matrix->setToolTipForCell("second again", matrix->cellAtRow(1, 0));
    ns::Rect third = matrix->cellFrameAtRow(2, 0);
    EXPECT_EQ(matrix->toolTipAtPoint({third.origin.x + 2, third.origin.y + 2}), "third");
    EXPECT_EQ(matrix->toolTipAtPoint({frame.origin.x + 2, frame.origin.y + 2}), "second again");
    matrix->removeAllToolTips();
    EXPECT_EQ(matrix->toolTipAtPoint({frame.origin.x + 2, frame.origin.y + 2}), "");

    // Plain cells from the cell class, sorted by their string values.
    auto list = place<ns::Matrix>(ns::MakeRect(150, 0, 100, 53));
    list->setMode(ns::ListModeMatrix);
    list->renewRows(3, 1);
    const char* words[] = {"pear", "apple", "fig"};
    for (long row = 0; row < 3; ++row) list->cellAtRow(row, 0)->setStringValue(words[row]);
    list->selectCellAtRow(0, 0);
    // Kept as a pointer to compare identity: sorting must move the cells themselves, not exchange
    // their strings. "pear" goes from row 0 to row 2 and stays selected.
    ns::Cell* selected = list->selectedCell();
    list->sortUsingSelector(ns::SEL("compare:"));
    EXPECT_EQ(list->cellAtRow(0, 0)->stringValue(), "apple");
    EXPECT_EQ(list->cellAtRow(2, 0)->stringValue(), "pear");
    EXPECT_EQ(list->selectedCell(), selected);  // the selection follows its cell
    EXPECT_EQ(list->selectedRow(), 2);
}

TEST_F(MatrixFixture, DisablingTheMatrixDisablesEveryCellAndRefusesClicks) {
    matrix->setEnabled(false);
    EXPECT_FALSE(matrix->isEnabled());
    for (long row = 0; row < 3; ++row) EXPECT_FALSE(matrix->cellAtRow(row, 0)->isEnabled());
    harness.click(window.get(), {10, 5});
    // Row 0 is the selection made in SetUp; the refused click neither moves it nor sends an
    // action.
    EXPECT_EQ(matrix->selectedRow(), 0);
    EXPECT_EQ(target->count("act:"), 0u);

    matrix->setEnabled(true);
    // The same click now selects row 2, which shows that being disabled was what stopped it
    // before.
    harness.click(window.get(), {10, 5});
    EXPECT_EQ(matrix->selectedRow(), 2);
    EXPECT_EQ(target->count("act:"), 1u);
}

} // namespace
