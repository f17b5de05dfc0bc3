/*
 * Checks cells on their own, with no view passed to them: values, states, tracking and geometry
 * are set and read back directly, and drawing is judged by the names of the logged operations
 * instead of by pixels. A small strict formatter makes it visible when a value has passed through
 * conversion. The drawing helper records one draw in a context of its own and returns the names in
 * order, for the tests to count or compare. Tests share no cells, but within a test the steps
 * often reuse one cell and depend on the state left by earlier steps.
 */
#include "appkit/ButtonCell.h"
#include "appkit/GraphicsContext.h"
#include "appkit/ImageCell.h"
#include "appkit/SliderCell.h"
#include "appkit/TextFieldCell.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Shows numbers with two decimals and reads only digits and one point.
class CellTestsFormatter : public ns::Formatter {
    NS_OBJECT(CellTestsFormatter, ns::Formatter)
    static void describeClass(ns::ClassBuilder<CellTestsFormatter>&) {}
    // Anything but a number has no text here, which is reported as nullopt. The two fixed decimals
    // mark formatted output: 2.5 becomes "2.50" and 7 becomes "7.00".
    std::optional<std::string> stringForObjectValue(ns::Object* value) const override {
        auto* number = ns::dynamicCast<ns::Number>(value);
        if (!number) return std::nullopt;
        char text[64];
        std::snprintf(text, sizeof text, "%.2f", number->doubleValue());
        return std::string(text);
    }
    // Refuses empty text and any character outside digits and the point, so signs, spaces and
    // exponents fail as "abc" does. The check comes before std::stod, which throws when it finds
    // no number. The error pointer may be null and is written only when given.
    ns::Ref<ns::Object> objectValueForString(const std::string& text, std::string* error) const override {
        if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) {
            if (error) *error = "not a number";
            return nullptr;
        }
        return ns::Number::withDouble(std::stod(text));
    }
};

std::vector<std::string> drawingLog(ns::Cell* cell, ns::Rect frame) {
    auto context = ns::GraphicsContext::contextWithPixelSize(120, 40);
    // Must be on before the cell draws, or there would be nothing to read back.
    context->setLogsOperations(true);
    ns::GraphicsContext::saveGraphicsState();
    ns::GraphicsContext::setCurrentContext(context.get());
    cell->drawWithFrame(frame, nullptr);
    ns::GraphicsContext::restoreGraphicsState();
    // Arguments are dropped, so the tests depend on which operations happen and in what order, not
    // on coordinates or colours.
    std::vector<std::string> names;
    for (const auto& op : context->operationLog()) names.push_back(op.name);
    return names;
}

} // namespace
NS_DEFINE_CLASS(CellTestsFormatter)

TEST(Cell, ValuesGoThroughTheFormatterAndKeepTextThatDoesNotParse) {
    auto cell = ns::Cell::textCell("12");
    EXPECT_EQ(cell->intValue(), 12);
    cell->setDoubleValue(2.5);
    EXPECT_EQ(cell->stringValue(), "2.5");
    // The temporary reference ends with this statement, so the cell has to hold the formatter
    // itself for the lines below to work. The value already set is shown anew, without being set
    // again.
    cell->setFormatter(ns::make<CellTestsFormatter>().get());
    EXPECT_EQ(cell->stringValue(), "2.50");
    cell->setStringValue("3.25");
    // The typed text was parsed into a number, not stored as a string.
    EXPECT_TRUE(ns::isa<ns::Number>(cell->objectValue()));
    EXPECT_DOUBLE_EQ(cell->doubleValue(), 3.25);
    cell->setStringValue("abc");
    EXPECT_FALSE(cell->hasValidObjectValue());
    EXPECT_EQ(cell->stringValue(), "abc");  // what was typed is kept
    // Null clears the kept text too, not just the object value.
    cell->setObjectValue(nullptr);
    EXPECT_EQ(cell->stringValue(), "");

    // Key-value coding reaches the values by name.
    cell->setValueForKey(ns::Number::withInt(7).get(), "intValue");
    // The value set by key still passes through the formatter, hence "7.00" and not "7".
    EXPECT_EQ(ns::fromObject<std::string>(cell->valueForKey("stringValue").get()), "7.00");
    auto source = ns::Cell::textCell("41");
    cell->setFormatter(nullptr);
    cell->performSelector("takeIntValueFrom:", source.get());
    EXPECT_EQ(cell->intValue(), 41);
}

TEST(Cell, StatesFlagsAndCopies) {
    auto cell = ns::Cell::textCell("x");
    struct Step {
        bool allowsMixed;
        int set;
        int expected;
        int next;
    };
    // The flag is set before the state because it decides what is stored. Without mixed, any
    // non-zero value tried here, 42 included, becomes on; with it, on is followed by mixed and
    // mixed by off.
    for (const Step& s : std::vector<Step>{{false, ns::MixedState, ns::OnState, ns::OffState},
                                           {true, ns::MixedState, ns::MixedState, ns::OffState},
                                           {true, ns::OnState, ns::OnState, ns::MixedState},
                                           {false, 42, ns::OnState, ns::OffState},
                                           {false, ns::OffState, ns::OffState, ns::OnState}}) {
        cell->setAllowsMixedState(s.allowsMixed);
        cell->setState(s.set);
        EXPECT_EQ(cell->state(), s.expected) << s.set;
        EXPECT_EQ(cell->nextState(), s.next) << s.set;
    }
    // Bezel and border exclude each other, and the later setter wins.
    cell->setBezeled(true);
    cell->setBordered(true);
    EXPECT_FALSE(cell->isBezeled());
    // Editing needs selection: turning editing on brings selection with it, and turning selection
    // off takes editing away.
    cell->setEditable(true);
    EXPECT_TRUE(cell->isSelectable());
    cell->setSelectable(false);
    EXPECT_FALSE(cell->isEditable());
    EXPECT_EQ(cell->tag(), -1);  // plain cells have no tag
    // The size alone changes the font; no font was set.
    cell->setControlSize(ns::ControlSize::Small);
    EXPECT_EQ(cell->font()->pointSize(), 11);

    auto action = ns::ActionCell::textCell("a");
    auto target = ns::make<ns::Object>();
    action->setTarget(target.get());
    action->setAction("go:");
    action->setTag(3);
    auto copy = ns::dynamicCast<ns::ActionCell>(action->copy());
    // The copy has its own value but points at the same target object.
    copy->setStringValue("b");
    EXPECT_EQ(action->stringValue(), "a");
    EXPECT_EQ(copy->target(), target.get());
    EXPECT_EQ(copy->tag(), 3);
    // This was the only owning reference. Neither the cell nor its copy keeps the target alive,
    // and the getter answers null instead of a dangling pointer.
    target = nullptr;
    EXPECT_EQ(action->target(), nullptr);  // weak
}

TEST(ButtonCell, TypesDecideHowStateAndHighlightShow) {
    struct Case {
        ns::ButtonType type;
        bool changesState;
        bool alternateWhenOn;
    };
    // Changing state and showing the alternate are separate traits: a push-on, push-off button
    // does the first without the second.
    for (const Case& c : std::vector<Case>{{ns::MomentaryPushInButton, false, false},
                                           {ns::PushOnPushOffButton, true, false},
                                           {ns::ToggleButton, true, true},
                                           {ns::SwitchButton, true, true},
                                           {ns::MomentaryChangeButton, false, false}}) {
        auto cell = ns::ButtonCell::textCell("Go");
        cell->setButtonType(c.type);
        // Set directly, which works even for types whose clicks leave the state alone, so
        // showsAlternate is asked with the state on in each row.
        cell->setState(ns::OnState);
        EXPECT_EQ(cell->changesStateOnClick(), c.changesState) << c.type;
        EXPECT_EQ(cell->showsAlternate(), c.alternateWhenOn) << c.type;
    }
    auto cell = ns::ButtonCell::textCell("Go");
    cell->setState(ns::OnState);
    EXPECT_EQ(cell->stringValue(), "1");  // a button's value is its state
    EXPECT_EQ(cell->title(), "Go");
    cell->setObjectValue(ns::Number::withInt(0).get());
    EXPECT_EQ(cell->state(), ns::OffState);

    cell->setBezelStyle(ns::RoundedBezelStyle);
    auto rounded = drawingLog(cell.get(), {{0, 0}, {100, 24}});
    // Only the bezel's own operation is counted, so other drawing, such as the title, does not
    // matter here.
    EXPECT_EQ(std::count(rounded.begin(), rounded.end(), "fillPath"), 1);
    cell->setBezelStyle(ns::ShadowlessSquareBezelStyle);
    auto square = drawingLog(cell.get(), {{0, 0}, {100, 24}});
    EXPECT_EQ(std::count(square.begin(), square.end(), "fillRect"), 1);
    cell->setTransparent(true);
    EXPECT_TRUE(drawingLog(cell.get(), {{0, 0}, {100, 24}}).empty());

    auto image = ns::make<ns::Image>(ns::Size{16, 16});
    auto imageButton = ns::ButtonCell::imageCell(image.get());
    imageButton->setBordered(false);
    EXPECT_EQ(imageButton->imagePosition(), ns::ImageOnly);
    EXPECT_EQ(imageButton->cellSize(), (ns::Size{16, 16}));
    // Centred: (20 - 16) / 2 leaves 2 on each side.
    EXPECT_EQ(imageButton->imageRectForBounds({{0, 0}, {20, 20}}), (ns::Rect{{2, 2}, {16, 16}}));
    auto copy = ns::dynamicCast<ns::ButtonCell>(imageButton->copy());
    EXPECT_EQ(copy->image(), image.get());
}

TEST(SliderCell, ValuesStayInRangeAndFollowTheTrack) {
    auto slider = ns::make<ns::SliderCell>();
    slider->setMinValue(0);
    slider->setMaxValue(100);
    slider->setDoubleValue(150);
    EXPECT_EQ(slider->doubleValue(), 100);
    // NaN compares false with both limits, so a plain clamp would let it through; it has to become
    // the minimum.
    slider->setDoubleValue(std::nan(""));
    EXPECT_EQ(slider->doubleValue(), 0);
    // Not known until a track is set; the wide track below makes it 0.
    EXPECT_EQ(slider->isVertical(), -1);

    // A click on a 221-point track with a 21-point knob: the knob's centre follows the point.
    slider->setTrackRect({{0, 0}, {221, 21}});
    EXPECT_EQ(slider->isVertical(), 0);
    // The knob's centre can travel from 10.5 to 210.5, which is 200 points. A press at 110.5 is
    // 100 points along, so the value is 50 and the knob's left edge lies at 100.
    slider->startTrackingAt({110.5f, 10}, nullptr);
    EXPECT_NEAR(slider->doubleValue(), 50, 1e-6);
    EXPECT_EQ(slider->knobRectFlipped(false), (ns::Rect{{100, 0}, {21, 21}}));
    // The point is far past the track's end, and the value stops at the maximum.
    slider->continueTracking({110.5f, 10}, {400, 10}, nullptr);
    EXPECT_EQ(slider->doubleValue(), 100);

    // Five marks over 0 to 100 lie 25 apart. 60 is 10 from 50 and 15 from 75, so it snaps to 50;
    // index 4 is the last valid one.
    slider->setNumberOfTickMarks(5);
    slider->setAllowsTickMarkValuesOnly(true);
    slider->setDoubleValue(60);
    EXPECT_EQ(slider->doubleValue(), 50);
    EXPECT_EQ(slider->tickMarkValueAtIndex(4), 100);
    EXPECT_THROW(slider->tickMarkValueAtIndex(5), ns::Exception);
    EXPECT_EQ(slider->indexOfTickMarkAtPoint(ns::Point{ns::MidX(slider->rectOfTickMarkAtIndex(3)), ns::MidY(slider->rectOfTickMarkAtIndex(3))}), 3);

    auto dial = ns::make<ns::SliderCell>();
    dial->setSliderType(ns::CircularSlider);
    dial->setMaxValue(360);
    // The marks share the full circle, 360 / 24 = 15 apart, so the last is 23 * 15 = 345.
    dial->setNumberOfTickMarks(24);
    EXPECT_EQ(dial->tickMarkValueAtIndex(23), 345);  // round the dial: the last mark is not the first
    dial->setTrackRect({{0, 0}, {28, 28}});
    dial->startTrackingAt({28, 14}, nullptr);  // the right-hand side: a quarter turn clockwise from the top
    EXPECT_NEAR(dial->doubleValue(), 90, 1e-4);
}

TEST(TextAndImageCells, PlaceholderColoursAndImageScaling) {
    auto field = ns::TextFieldCell::textCell("");
    field->setPlaceholderString("Search");
    field->setDrawsBackground(true);
    auto log = drawingLog(field.get(), {{0, 0}, {100, 20}});
    // With no text and no bezel, exactly two operations remain: the background, then the
    // placeholder.
    EXPECT_EQ(log, (std::vector<std::string>{"fillRect", "drawString"}));
    EXPECT_TRUE(field->textColor()->isEqual(ns::Color::controlTextColor().get()));
    field->setEnabled(false);
    EXPECT_TRUE(field->textColorForDrawing()->isEqual(ns::Color::disabledControlTextColor().get()));

    auto image = ns::make<ns::Image>(ns::Size{40, 20});
    auto cell = ns::ImageCell::imageCell(image.get());
    EXPECT_EQ(cell->objectValue(), image.get());
    struct Case {
        ns::ImageScaling scaling;
        ns::ImageAlignment alignment;
        ns::Rect expected;
    };
    // A 40 by 20 image in a 20 by 20 box. Proportional scaling takes the smaller factor, 0.5,
    // giving 20 by 10 with 5 above and below. Scaling to fit treats each axis alone, and no
    // scaling keeps the full size even past the box.
    for (const Case& c : std::vector<Case>{{ns::ScaleProportionally, ns::ImageAlignCenter, {{0, 5}, {20, 10}}},
                                           {ns::ScaleToFit, ns::ImageAlignCenter, {{0, 0}, {20, 20}}},
                                           {ns::ScaleNone, ns::ImageAlignBottomLeft, {{0, 0}, {40, 20}}}}) {
        cell->setImageScaling(c.scaling);
        cell->setImageAlignment(c.alignment);
        EXPECT_EQ(cell->imageRectForBounds({{0, 0}, {20, 20}}), c.expected) << c.scaling;
    }
    // An object that is not an image replaces the old one and leaves the cell without a picture.
    cell->setObjectValue(ns::String::with("not an image").get());
    EXPECT_EQ(cell->image(), nullptr);
}
