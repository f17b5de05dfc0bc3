// The line-width slider: its geometry from the bar picture, the knob's place,
// the printed value, the double-click interval, replacing a plain cell from
// an interface file, and editing the value in place inside the style editor:
// a double-click opens it, Return commits through the stroke pane, a press
// elsewhere commits and then tracks, and a single click waits and leaves it.
#include "StyleEditorFixture.h"

#include "QVKApplication/controls/KLTViewSelector.h"
#include "appkit/Event.h"
#include "appkit/Text.h"
#include "appkit/Window.h"
#include "foundation/files/UserDefaults.h"

#include <cmath>

using namespace ns;

TEST(LineWidthSliderCell, SizesItselfToTheBarPictureAndPlacesTheKnobWithinTheRange) {
    AppHarness harness;
    auto slider = KLTLineWidthSlider::withFrame(MakeRect(0, 0, 400, 400));
    KLTLineWidthSliderCell* cell = slider->lineWidthCell();
    ASSERT_NE(cell, nullptr);
    Size picture = KLTLineWidthSliderCell::backgroundImage()->size();
    ASSERT_GT(picture.width, 0);
    // The cell adds a margin of 2 points on every side of the picture, which is also why
    // drawingRect starts at {2, 2}.
    EXPECT_EQ(cell->cellSize(), (Size{picture.width + 4, picture.height + 4}));
    // The 400 x 400 passed at creation does not survive; the picture alone decides the size.
    EXPECT_EQ(slider->frame().size, cell->cellSize()) << "the slider sizes itself to fit";
    EXPECT_EQ(cell->drawingRect(), (Rect{{2, 2}, picture}));
    EXPECT_EQ(cell->knobThickness(), 7);
    EXPECT_EQ(cell->isVertical(), 0);
    slider->setMinValue(0.1);
    slider->setMaxValue(25);
    const float cw = cell->cellSize().width, ch = cell->cellSize().height;
    // The last two values lie outside the range of 0.1 to 25 and must leave the knob at its two
    // ends.
    for (double v : {0.1, 3.0, 12.5, 25.0, 40.0, -2.0}) {
        SCOPED_TRACE(v);
        cell->setDoubleValue(v);
        // The cell itself keeps its value inside the range; the knob clamps whatever it holds.
        double clamped = std::min(25.0, std::max(0.1, v));
        // The knob is 7 wide and keeps 1 point free at both ends, so it travels cw - 9 points,
        // starting at 1. In a cell 104 wide, 12.5 gives floor(12.4 / 24.9 x 95) + 1 = 48, and the
        // maximum gives 96, with the knob's right edge at 103.
        float x = static_cast<float>(std::floor((clamped - 0.1) / (25 - 0.1) * (cw - 9))) + 1;
        EXPECT_EQ(cell->knobRectFlipped(false), (Rect{{x, 1}, {7, ch - 2}}));
        EXPECT_EQ(cell->knobRectFlipped(true), cell->knobRectFlipped(false)) << "flipped or not";
    }
}

TEST(LineWidthSliderCell, PrintsTwoDecimalsWithoutADelegateAndWaitsTheUsersDoubleClickInterval) {
    AppHarness harness;
    auto slider = KLTLineWidthSlider::withFrame(MakeRect(0, 0, 10, 10));
    slider->setMaxValue(25);
    slider->setFloatValue(1.5f);
    EXPECT_EQ(slider->lineWidthCell()->descriptionStringValue(), "1.50");
    // With nothing stored the interval falls back to a quarter of a second.
    EXPECT_DOUBLE_EQ(KLTLineWidthSliderCell::doubleClickInterval(), 0.25);
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setDoubleForKey(0.4, "com.apple.mouse.doubleClickThreshold");
    // The stored value counts at the next call, so it is not read once and kept.
    EXPECT_DOUBLE_EQ(KLTLineWidthSliderCell::doubleClickInterval(), 0.4);
    defaults->setDoubleForKey(-1, "com.apple.mouse.doubleClickThreshold");
    // A negative interval makes no sense and is treated like a missing one.
    EXPECT_DOUBLE_EQ(KLTLineWidthSliderCell::doubleClickInterval(), 0.25);
}

TEST(LineWidthSlider, APlainCellFromAnInterfaceFileBecomesALineWidthCell) {
    AppHarness harness;
    auto slider = KLTLineWidthSlider::withFrame(MakeRect(0, 0, 10, 10));
    Ref<SliderCell> plain = make<SliderCell>();
    // The values set here differ from what a new cell would plausibly hold, so that each one
    // proves to have been carried over.
    plain->setMinValue(1);
    plain->setMaxValue(11);
    plain->setDoubleValue(4);
    plain->setContinuous(false);
    // Puts the slider in the state it has after being read from an interface file;
    // awakeAfterUsingCoder is then called by hand, with no coder.
    slider->setCell(plain.get());
    slider->awakeAfterUsingCoder(nullptr);
    KLTLineWidthSliderCell* cell = slider->lineWidthCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_DOUBLE_EQ(cell->minValue(), 1);
    EXPECT_DOUBLE_EQ(cell->maxValue(), 11);
    EXPECT_DOUBLE_EQ(cell->doubleValue(), 4);
    EXPECT_FALSE(cell->isContinuous());
    // The plain cell was never given this increment; it belongs to the line-width cell that takes
    // its place.
    EXPECT_DOUBLE_EQ(cell->altIncrementValue(), 0.1);
    // The slider is fitted again after the exchange, since the plain cell brought no bar picture
    // to size it by.
    EXPECT_EQ(slider->frame().size, cell->cellSize());
    Ref<SliderCell> kept = make<KLTLineWidthSliderCell>();
    slider->setCell(kept.get());
    slider->awakeAfterUsingCoder(nullptr);
    // Replacing a cell that already has the right class would throw away its settings, so the very
    // same object must remain.
    EXPECT_EQ(slider->cell(), kept.get()) << "only a plain platform cell is replaced";
}

namespace {

// Reads "<number> mm" as points, as a document in millimetres would.
bool millimetresFromText(float* value, const std::string& text) {
    // Refusing leaves *value untouched and returns false, which callers take as no measurement.
    // The unit has to end the text, so "2" alone is refused.
    if (!value || !text.ends_with("mm")) return false;
    *value = std::strtof(text.c_str(), nullptr) * 72.0f / 25.4f;
    // For "2 mm" the number ends at the blank, and 2 x 72 / 25.4 gives about 5.669 points.
    return true;
}

// A plug-in's delegates: they answer the parsing messages by name alone.
class MillimetreStyleDelegate : public Object {
    NS_OBJECT(MillimetreStyleDelegate, Object)
    static void describeClass(ClassBuilder<MillimetreStyleDelegate>& b) {
        // The editor passes a place for the result and the typed text; the returned bool says
        // whether the place was filled.
        b.method("styleEditor:measurement:fromString:",
                 +[](MillimetreStyleDelegate*, QVStyleEditor*, float* value, const std::string& text) {
                     return millimetresFromText(value, text);
                 });
    }
};

class MillimetreSliderDelegate : public Object {
    NS_OBJECT(MillimetreSliderDelegate, Object)
    static void describeClass(ClassBuilder<MillimetreSliderDelegate>& b) {
        // The same parsing one level lower: here the slider's cell asks its own delegate, with no
        // style editor involved.
        b.method("lineWidthSliderCell:measurement:forStringValue:",
                 +[](MillimetreSliderDelegate*, KLTLineWidthSliderCell*, float* value, const std::string& text) {
                     return millimetresFromText(value, text);
                 });
    }
};

} // namespace

NS_DEFINE_CLASS(MillimetreStyleDelegate)
NS_DEFINE_CLASS(MillimetreSliderDelegate)

TEST(LineWidthSliderCell, ADelegateThatAnswersTheParseByNameAloneIsAsked) {
    AppHarness harness;
    auto slider = KLTLineWidthSlider::withFrame(MakeRect(0, 0, 10, 10));
    // Leaves room for the parsed 5.669, as the cell keeps its value inside the range.
    slider->setMaxValue(25);
    KLTLineWidthSliderCell* cell = slider->lineWidthCell();
    Ref<MillimetreSliderDelegate> delegate = make<MillimetreSliderDelegate>();
    cell->setDelegate(delegate.get());
    cell->textCell()->setStringValue("2 mm");
    // Takes the text cell's string through the delegate's parse and into the value, here without
    // any editing session.
    cell->setValueFromTextCell(nullptr);
    EXPECT_NEAR(cell->floatValue(), 5.669f, 0.001f);
    cell->textCell()->setStringValue("2");
    cell->setValueFromTextCell(nullptr);
    EXPECT_NEAR(cell->floatValue(), 5.669f, 0.001f) << "refused text leaves the value";
}

namespace {

// The style editor in a window, showing a stroke of width 2, its delegate recording edits.
class WidthEditingTest : public StyleEditorTest {
protected:
    // Order matters towards the end: the style is set and the window drawn before the tests ask
    // where the value was printed.
    void SetUp() override {
        window_ = Window::withContentRect(MakeRect(100, 100, 260, 170), TitledWindowMask);
        // The fixture holds its own reference, so closing in TearDown must not give up another
        // one.
        window_->setReleasedWhenClosed(false);
        window_->contentView()->addSubview(editor_->editorView());
        delegate_->parsePlainly = true;
        editor_->setDelegate(delegate_.get());
        editor_->setStyle(stroke(0, 0, nullptr, 2).get());
        window_->makeKeyAndOrderFront(nullptr);
        // The rectangle of the printed value is known only after drawing, and the tests aim their
        // clicks at it.
        window_->display();
        // Plain pointers into the editor's stroke pane, which owns the slider and its cell.
        slider_ = strokePane()->strokeWidthSlider();
        cell_ = slider_->lineWidthCell();
    }
    void TearDown() override { window_->close(); }
    // A null target view stands for the window's own coordinates, the ones the harness sends
    // events in.
    Point inWindow(Point inSlider) const { return slider_->convertPointToView(inSlider, nullptr); }
    // Worked out at every call, since the rectangle changes with the printed text.
    Point valuePoint() const { return inWindow({MidX(cell_->textRect()), MidY(cell_->textRect())}); }
    // The widths in the order the edits were reported. Each edited style has to be a line style,
    // as the cast is not checked.
    std::vector<float> editedWidths() const {
        std::vector<float> widths;
        for (const Ref<ZNRGraphicStyle>& style : delegate_->edited)
            widths.push_back(dynamicCast<ZNRGraphicLineStyle>(style.get())->width());
        return widths;
    }
    // While a value is being edited the window's shared text object is first responder; with
    // anything else there the result is null.
    Text* fieldEditor() const { return dynamicCast<Text>(window_->firstResponder()); }

    Ref<Window> window_;
    KLTLineWidthSlider* slider_ = nullptr;
    KLTLineWidthSliderCell* cell_ = nullptr;
};

TEST_F(WidthEditingTest, ADoubleClickEditsTheValueAndReturnCommitsIt) {
    ASSERT_GT(cell_->textRect().size.width, 0) << "the value was printed";
    EXPECT_EQ(cell_->textCell()->stringValue(), "2.00");
    harness_.click(window_.get(), valuePoint(), 0, 2);
    ASSERT_TRUE(cell_->isEditingTextCell());
    ASSERT_NE(fieldEditor(), nullptr);
    EXPECT_EQ(fieldEditor()->string(), "2.00");
    // The first press of a double-click might have been taken for tracking, which would have
    // reported an edit.
    EXPECT_TRUE(delegate_->edited.empty()) << "the double-click did not move the knob";
    // The typed text replaces the old one, as the whole value is selected when editing opens; the
    // carriage return at its end commits.
    harness_.typeText(window_.get(), "3.5\r");
    EXPECT_FALSE(cell_->isEditingTextCell());
    // Exactly one edit: committing must not report the same width twice.
    EXPECT_EQ(editedWidths(), (std::vector<float>{3.5f}));
}

TEST_F(WidthEditingTest, MillimetresTypedInThePaneAreMillimetresForADelegateByName) {
    Ref<MillimetreStyleDelegate> plugin = make<MillimetreStyleDelegate>();
    // This delegate answers only the parsing message, so it records nothing and the result is read
    // from the editor's style instead.
    editor_->setDelegate(plugin.get());
    harness_.click(window_.get(), valuePoint(), 0, 2);
    ASSERT_TRUE(cell_->isEditingTextCell());
    harness_.typeText(window_.get(), "2 mm\r");
    auto* edited = dynamicCast<ZNRGraphicLineStyle>(editor_->style());
    ASSERT_NE(edited, nullptr);
    EXPECT_NEAR(edited->width(), 5.669f, 0.001f) << "2 mm, not 2 points";
    // The plug-in is a local and is gone before TearDown runs, so the editor gets the fixture's
    // delegate back first.
    editor_->setDelegate(delegate_.get());
}

TEST_F(WidthEditingTest, APressElsewhereCommitsTheTypedTextThenTracks) {
    harness_.click(window_.get(), valuePoint(), 0, 2);
    ASSERT_TRUE(cell_->isEditingTextCell());
    // No Return follows, so the text is still pending when the press comes.
    harness_.typeText(window_.get(), "4");
    // The press lands in the slider but away from the printed value.
    harness_.drag(window_.get(), inWindow({6, 10}), inWindow({8, 10}), 2);
    EXPECT_FALSE(cell_->isEditingTextCell());
    std::vector<float> widths = editedWidths();
    // At least two edits are needed to tell them apart: one for the typed 4 and one for the
    // tracking.
    ASSERT_GE(widths.size(), 2u);
    EXPECT_FLOAT_EQ(widths.front(), 4.0f) << "the typed text first";
    // The expected width is asked of the cell for the point where the drag ends, so it holds for
    // whatever size the bar picture has.
    EXPECT_FLOAT_EQ(widths.back(), static_cast<float>(cell_->valueForPoint({8, 10}))) << "then the knob follows";
}

TEST_F(WidthEditingTest, ASingleClickOnTheValueReleasedAtOnceLeavesTheValue) {
    harness_.click(window_.get(), valuePoint(), 0, 1);
    EXPECT_FALSE(cell_->isEditingTextCell());
    // The press lay over the bar, where tracking would have moved the knob there; waiting for a
    // possible second click must report nothing.
    EXPECT_TRUE(delegate_->edited.empty());
    EXPECT_FLOAT_EQ(slider_->floatValue(), 2.0f);
    harness_.drag(window_.get(), valuePoint(), inWindow({20, 10}), 3);
    EXPECT_FALSE(delegate_->edited.empty()) << "a drag from the value tracks at once";
}

} // namespace
