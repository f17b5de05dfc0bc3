// The row-and-column form layout: label column, control column, even rows,
// a filling row and a trailing row of buttons, and the masks that keep the
// form so when its view is resized.
#include "appkit/Button.h"
#include "appkit/RowLayout.h"
#include "appkit/TextField.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The expected frames below are worked out from these four figures, which differ from one another
// so that a mix-up shows.
constexpr ns::RowLayout::Metrics metrics{.margin = 20, .rowSpacing = 8, .columnSpacing = 6, .rowHeight = 22};

// Measures a fresh label made by the same factory, so the expected width follows whatever font the
// labels use.
float measured(const std::string& text) {
    return ns::RowLayout::label(text)->cell()->cellSize().width;
}

// Height 0 leaves the height to the layout, which gives such a row metrics.rowHeight, while a
// height of its own, such as 30, is kept. The width of 10 must be replaced in either case.
ns::Ref<ns::View> control(float height = 0) {
    return ns::make<ns::View>(ns::MakeRect(0, 0, 10, height));
}

} // namespace

TEST(RowLayout, LabelsAlignRightInAColumnAsWideAsTheWidestAndControlsShareTheRest) {
    AppHarness harness;
    struct Case {
        std::vector<std::string> labels; // "" for a row without a label
    } cases[] = {
        {{"Rows:", "A much longer label:", "Size:"}},
        {{"", "Name:", ""}},
        {{"", ""}},
        {{"One label only:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels.size() > 1 ? c.labels[1] : c.labels[0]);
        ns::RowLayout form(metrics);
        std::vector<ns::Ref<ns::TextField>> labels;
        std::vector<ns::Ref<ns::View>> controls;
        float widest = 0;
        for (const std::string& text : c.labels) {
            // A row without a label still gets a null entry, so that labels[i] and controls[i]
            // stay the same row.
            labels.push_back(text.empty() ? nullptr : ns::RowLayout::label(text));
            controls.push_back(control());
            if (!text.empty()) widest = std::max(widest, measured(text));
            form.row(labels.back().get(), controls.back().get());
        }
        EXPECT_FLOAT_EQ(form.labelColumnWidth(), widest);
        // For three rows the height is 20 + 3 × 22 + 2 × 8 + 20 = 122.
        auto page = ns::make<ns::View>(ns::MakeRect(0, 0, 400, form.fittingHeight()));
        form.apply(page.get());

        // With no label in the form, the label column and its spacing both vanish and the controls
        // start at the margin.
        const float controlX = widest > 0 ? metrics.margin + widest + metrics.columnSpacing : metrics.margin;
        // The page is not flipped, so y grows upwards and the first row hangs from the height less
        // the margin.
        float top = page->bounds().size.height - metrics.margin;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            ns::Rect frame = controls[i]->frame();
            EXPECT_EQ(controls[i]->superview(), page.get());
            EXPECT_FLOAT_EQ(frame.origin.x, controlX) << "row " << i;
            EXPECT_FLOAT_EQ(frame.origin.x + frame.size.width, 400 - metrics.margin) << "row " << i;
            // Rows of one height, one spacing apart, from the top margin down.
            EXPECT_FLOAT_EQ(frame.origin.y + frame.size.height, top) << "row " << i;
            EXPECT_FLOAT_EQ(frame.size.height, metrics.rowHeight);
            top -= metrics.rowHeight + metrics.rowSpacing;
            // The flexible margin below holds a row to the top edge when the page grows taller,
            // and the flexible width follows its right edge.
            EXPECT_EQ(controls[i]->autoresizingMask(), ns::ViewWidthSizable | ns::ViewMinYMargin);
            if (!labels[i]) continue;
            ns::Rect label = labels[i]->frame();
            EXPECT_FLOAT_EQ(label.origin.x, metrics.margin);
            EXPECT_FLOAT_EQ(label.size.width, widest) << "every label spans the column";
            EXPECT_EQ(labels[i]->alignment(), ns::TextAlignment::Right);
            EXPECT_FLOAT_EQ(label.origin.y + label.size.height / 2, frame.origin.y + frame.size.height / 2)
                << "a label is centred on its control";
            EXPECT_EQ(labels[i]->autoresizingMask(), ns::ViewMaxXMargin | ns::ViewMinYMargin);
        }
        // The loop takes off one spacing too many after the last row. With three rows top goes
        // 102, 72, 42, 12, and 12 + 8 is the bottom margin of 20.
        EXPECT_FLOAT_EQ(top + metrics.rowSpacing, metrics.margin)
            << "the fitting height holds the rows exactly";
    }
}

TEST(RowLayout, AFillingRowTakesWhatIsLeftAndTheRowsAfterItKeepToTheBottom) {
    AppHarness harness;
    auto page = ns::make<ns::View>(ns::MakeRect(0, 0, 480, 400));
    auto heading = control(30);
    auto tabs = control();
    auto ok = ns::make<ns::Button>(ns::MakeRect(0, 0, 90, 24));
    auto revert = ns::make<ns::Button>(ns::MakeRect(0, 0, 80, 24));
    ns::RowLayout form(metrics);
    // The trailing row is filled from the right, so the first button given ends up rightmost.
    form.row(heading.get()).fillingRow(tabs.get()).trailingRow({ok.get(), revert.get()});
    form.apply(page.get());

    // Heights: the heading takes 350 to 380, the buttons 20 to 44, and with a spacing of 8 on each
    // side the tabs get 52 to 342, which is 290. Across: ok starts at 480 - 20 - 90 = 370 and
    // revert at 370 - 6 - 80 = 284.
    struct Case {
        const char* name;
        ns::View* view;
        ns::Rect frame;
        unsigned mask;
    } cases[] = {
        {"heading", heading.get(), ns::MakeRect(20, 350, 440, 30), ns::ViewWidthSizable | ns::ViewMinYMargin},
        {"tabs", tabs.get(), ns::MakeRect(20, 52, 440, 290), ns::ViewWidthSizable | ns::ViewHeightSizable},
        {"ok, rightmost", ok.get(), ns::MakeRect(370, 20, 90, 24), ns::ViewMinXMargin | ns::ViewMaxYMargin},
        {"revert", revert.get(), ns::MakeRect(284, 20, 80, 24), ns::ViewMinXMargin | ns::ViewMaxYMargin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.view->frame(), c.frame);
        EXPECT_EQ(c.view->autoresizingMask(), c.mask);
    }

    // The masks keep the form when the view grows: the filling row takes the room.
    page->setFrameSize({580, 500});
    EXPECT_EQ(tabs->frame(), ns::MakeRect(20, 52, 540, 390));
    EXPECT_EQ(ok->frame(), ns::MakeRect(470, 20, 90, 24));
    EXPECT_EQ(heading->frame(), ns::MakeRect(20, 450, 540, 30));
}

TEST(RowLayout, RefusesRowsItCannotLayOut) {
    auto view = control();
    ns::RowLayout form;
    // Rows are refused as they are added, before any call to apply.
    EXPECT_THROW(form.row(nullptr), ns::Exception);
    EXPECT_THROW(form.fillingRow(nullptr), ns::Exception);
    form.fillingRow(view.get());
    // A second filling row is refused even with a valid view. The temporary control lives until
    // the end of the statement, so the pointer is good during the call.
    EXPECT_THROW(form.fillingRow(control().get()), ns::Exception);
}
