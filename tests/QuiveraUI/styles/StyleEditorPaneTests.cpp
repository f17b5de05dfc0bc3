// The stroke and fill panes: each control makes a new style from the current
// one with one attribute changed; widths are clamped and non-numbers
// dropped; the dash pop-up draws its samples lazily per cap and join; the
// image pop-ups, their tool tips; and the colour class's hue replacement.
#include "StyleEditorFixture.h"

#include "QuiveraUI/styles/blend-editor/Color+SetHueComponent.h"

#include "appkit/BezierPath.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/MenuItem.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Exception.h"

#include <cmath>
#include <limits>
#include <optional>

using namespace ns;

namespace {

// Each test starts from a stroke with cap 0, join 0, the 3-3 dash and width 2, already shown in
// the editor. The delegate is installed before that style; showing a style is not an edit, so the
// recorded list is still empty when the test body begins.
class StrokePaneTest : public StyleEditorTest {
protected:
    void SetUp() override {
        delegate_->parsePlainly = true;
        editor_->setDelegate(delegate_.get());
        editor_->setStyle(shown_.get());
    }
    // Answers null both when nothing was recorded and when the last edit is not a line style. The
    // pointer is borrowed from the delegate's list, so ask again after each edit instead of
    // keeping it.
    ZNRGraphicLineStyle* lastEdit() const {
        return delegate_->edited.empty() ? nullptr : dynamicCast<ZNRGraphicLineStyle>(delegate_->edited.back().get());
    }
    static bool hasInk(Image* image);
    // How many items of the dash pop-up show a drawn sample.
    static std::size_t drawnSamples(PopUpButton* popUp) {
        std::size_t drawn = 0;
        // hasInk counts as 0 or 1 here, so the sum is the number of items with a drawn sample.
        for (long i = 0; i < popUp->numberOfItems(); ++i) drawn += hasInk(popUp->itemAtIndex(i)->image());
        return drawn;
    }
    // Posts the notification that a pop-up button sends before its menu opens, with the dash
    // pop-up as sender. That is enough for the pane to draw the remaining samples, without
    // tracking a real menu.
    void openDashMenu() {
        NotificationCenter::defaultCenter()->postNotificationName(NSPopUpButtonWillPopUpNotification,
                                                                 strokePane()->strokeDashPopUp());
    }

    // Initialised after the base class, so the harness already exists when stroke() builds the
    // style. The tests also compare against this object's own colour and dash pointers.
    Ref<ZNRGraphicLineStyle> shown_ = stroke(0, 0, ZNRDash::dash_3_3().get(), 2);
};

// A missing image or one without a bitmap counts as blank. Otherwise a single pixel with non-zero
// alpha is enough; its colour is ignored, so opaque white is ink too.
bool StrokePaneTest::hasInk(Image* image) {
    BitmapImageRep* rep = image ? image->bestRepresentation() : nullptr;
    if (!rep) return false;
    std::uint8_t rgba[4];
    for (int y = 0; y < rep->pixelsHigh(); ++y)
        for (int x = 0; x < rep->pixelsWide(); ++x) {
            rep->getRGBA(x, y, rgba);
            if (rgba[3]) return true;
        }
    return false;
}

TEST_F(StrokePaneTest, TheWidthSliderIsSetUpForStrokeWidths) {
    KLTLineWidthSlider* slider = strokePane()->strokeWidthSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(static_cast<float>(slider->minValue()), ZNRGraphicLineStyle::minimumUserStrokeWidth());
    EXPECT_DOUBLE_EQ(slider->maxValue(), 25.0);
    EXPECT_TRUE(slider->cell()->isContinuous());
    EXPECT_DOUBLE_EQ(slider->altIncrementValue(), 0.25);
    EXPECT_EQ(slider->delegate(), strokePane());
    EXPECT_FLOAT_EQ(slider->floatValue(), 2.0f) << "the shown style's width";
}

// A case without a width expects no edit at all. The delegate parses with strtof, which accepts
// "nan" and "inf" and so reports success; these values must therefore be dropped after parsing.
// "-3" parses as a valid number too, but is raised to the minimum.
TEST_F(StrokePaneTest, WidthsBelowTheMinimumBecomeItAndNonNumbersChangeNothing) {
    const float minimum = ZNRGraphicLineStyle::minimumUserStrokeWidth();
    struct Case {
        const char* typed;
        std::optional<float> width;
    } cases[] = {{"0", minimum}, {"-3", minimum}, {"4.5", 4.5f}, {"nan", std::nullopt}, {"inf", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Without this, a case that should record nothing would still see the edit of the case
        // before it.
        delegate_->edited.clear();
        auto field = make<TextField>(MakeRect(0, 0, 60, 22));
        field->setStringValue(c.typed);
        strokePane()->setLineWidthFromField(field.get());
        if (!c.width) {
            EXPECT_TRUE(delegate_->edited.empty());
            continue;
        }
        ASSERT_NE(lastEdit(), nullptr);
        EXPECT_FLOAT_EQ(lastEdit()->width(), *c.width);
        EXPECT_EQ(lastEdit()->dash(), shown_->dash()) << "only the width changes";
    }
    delegate_->edited.clear();
    KLTLineWidthSlider* slider = strokePane()->strokeWidthSlider();
    // The last accepted width was 4.5, so moving the slider to its lower end is a real change. It
    // covers the slider's own action, which takes the slider and not a text field.
    slider->setDoubleValue(slider->minValue());
    strokePane()->setLineWidth(slider);
    ASSERT_NE(lastEdit(), nullptr);
    EXPECT_FLOAT_EQ(lastEdit()->width(), minimum);
}

// The replacement delegate has neither plain parsing nor a fixed answer, so it returns false.
// Since strtof would read "wide" as 0, and 0 is clamped to the minimum, falling back to plain
// parsing would show up as an edit. The single entry in the parsed list shows that the delegate
// was asked once.
TEST_F(StrokePaneTest, AFieldWidthTheDelegateRefusesIsIgnored) {
    editor_->setDelegate(nullptr);
    auto parsing = make<RecordingStyleDelegate>();
    editor_->setDelegate(parsing.get());
    auto field = make<TextField>(MakeRect(0, 0, 60, 22));
    field->setStringValue("wide");
    strokePane()->setLineWidthFromField(field.get());
    EXPECT_TRUE(parsing->edited.empty());
    EXPECT_EQ(parsing->parsed, (std::vector<std::string>{"wide"}));
}

// The pane compares colours by identity, not by value. Putting the style's own object back into
// the well is no change, whereas a separate black object with full alpha yields a new style that
// carries exactly that object.
TEST_F(StrokePaneTest, TheStylesOwnColourObjectMakesNoNewStyleAnEqualColourDoes) {
    ColorWell* well = strokePane()->strokeColorWell();
    well->setColor(shown_->color());
    strokePane()->setStrokeColor(well);
    EXPECT_TRUE(delegate_->edited.empty());
    Ref<Color> equal = Color::colorWithCalibratedWhite(0, 1);
    ASSERT_NE(equal.get(), shown_->color());
    well->setColor(equal.get());
    strokePane()->setStrokeColor(well);
    ASSERT_NE(lastEdit(), nullptr);
    EXPECT_EQ(lastEdit()->color(), equal.get());
}

// Caps, joins and clipping are chosen by item tag, the dash by item position. The edits build on
// one another: after cap 1 and join 2 the style holds both, and after clip and dash there are four
// edits, with the width still 2 as in the shown style.
TEST_F(StrokePaneTest, EachPopUpChangesItsOwnAttribute) {
    QVStyleEditorStrokePane* pane = strokePane();
    pane->strokeCapPopUp()->selectItemWithTag(1);
    pane->setLineCap(pane->strokeCapPopUp());
    EXPECT_EQ(lastEdit()->cap(), 1);
    pane->strokeJoinPopUp()->selectItemWithTag(2);
    pane->setLineJoin(pane->strokeJoinPopUp());
    EXPECT_EQ(lastEdit()->join(), 2);
    EXPECT_EQ(lastEdit()->cap(), 1) << "each edit starts from the editor's current style";
    pane->strokeClipSwitch()->selectItemWithTag(1);
    pane->setLineClip(pane->strokeClipSwitch());
    EXPECT_TRUE(lastEdit()->clip());
    PopUpButton* dash = pane->strokeDashPopUp();
    dash->selectItemAtIndex(0);
    pane->setLineDash(dash);
    EXPECT_TRUE(lastEdit()->dash()->isSolid());
    EXPECT_EQ(delegate_->edited.size(), 4u);
    EXPECT_FLOAT_EQ(lastEdit()->width(), 2.0f);
}

// Drawing is put off until needed: there is one item per dash pattern, but at first just the
// selected one has a sample, so the count is 1. Opening the menu raises it to the number of items
// and sets the loaded flag.
TEST_F(StrokePaneTest, OnlyTheChosenDashIsDrawnUntilTheMenuOpens) {
    PopUpButton* dash = strokePane()->strokeDashPopUp();
    ASSERT_EQ(dash->numberOfItems(), static_cast<long>(ZNRDash::dashPatterns().size()));
    MenuItem* chosen = dash->selectedItem();
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(chosen->representedObject()->isEqual(ZNRDash::dash_3_3().get()));
    EXPECT_EQ(chosen->image()->size(), (Size{76, 13}));
    EXPECT_TRUE(hasInk(chosen->image()));
    EXPECT_FALSE(hasInk(dash->itemAtIndex(0)->image())) << "the others share a blank image";
    EXPECT_EQ(drawnSamples(dash), 1u);
    EXPECT_FALSE(strokePane()->dashSamplesLoaded());
    openDashMenu();
    EXPECT_TRUE(strokePane()->dashSamplesLoaded());
    EXPECT_EQ(drawnSamples(dash), static_cast<std::size_t>(dash->numberOfItems()));
    EXPECT_TRUE(hasInk(dash->itemAtIndex(0)->image()));
}

TEST_F(StrokePaneTest, TheDashPopUpIsRebuiltOnlyForAnotherCapOrJoin) {
    PopUpButton* dash = strokePane()->strokeDashPopUp();
    MenuItem* first = dash->itemAtIndex(0);
    // Same cap and join, another dash: the items stay, and the newly chosen one gets its sample.
    editor_->setStyle(stroke(0, 0, ZNRDash::dashPatterns()[5].get()).get());
    // The same item object at index 0 shows that the menu was kept and that just the selection
    // moved.
    EXPECT_EQ(dash->itemAtIndex(0), first);
    EXPECT_EQ(dash->indexOfSelectedItem(), 5);
    EXPECT_TRUE(hasInk(dash->selectedItem()->image()));
    // The samples are drawn with the stroke's cap and join, so going from cap 0 to cap 1 makes the
    // old ones stale. The items are replaced and drawing is lazy again, with one sample for the
    // selected dash.
    editor_->setStyle(stroke(1, 0, ZNRDash::dash_3_3().get()).get());
    EXPECT_NE(dash->itemAtIndex(0), first);
    EXPECT_EQ(strokePane()->lastCap(), 1u);
    EXPECT_EQ(drawnSamples(dash), 1u);
}

TEST_F(StrokePaneTest, ToolTipsNameTheCapJoinAndClip) {
    EXPECT_EQ(strokePane()->strokeCapPopUp()->toolTip(), "Stroke End Type Butt");
    EXPECT_EQ(strokePane()->strokeJoinPopUp()->toolTip(), "Stroke Join Type Miter");
    EXPECT_EQ(strokePane()->strokeClipSwitch()->toolTip(), "Stroke Not Clipped");
    // A cap value without a name of its own falls back to "Type" and its number, placed after the
    // usual prefix; this is why the word appears twice.
    EXPECT_EQ(QVStyleEditorStrokePane::capToolTip(5), "Stroke End Type Type 5");
    EXPECT_EQ(QVStyleEditorStrokePane::joinToolTip(2), "Stroke Join Type Bevel");
    EXPECT_EQ(QVStyleEditorStrokePane::clipToolTip(true), "Stroke Clipped");
}

// The item tags equal their positions, 0 to 2, which lets the cap be read straight from the
// selected tag. Passing two images for these three items must raise, and the reason gives the item
// count first.
TEST_F(StrokePaneTest, ImagesForAPopUpMustMatchItsItems) {
    PopUpButton* cap = strokePane()->strokeCapPopUp();
    ASSERT_EQ(cap->numberOfItems(), 3);
    for (long i = 0; i < 3; ++i) EXPECT_EQ(cap->itemAtIndex(i)->tag(), i);
    EXPECT_NE(cap->itemAtIndex(0)->image(), nullptr) << "the framework's CapButt";
    std::vector<Ref<Image>> two = {make<Image>(Size{8, 8}), make<Image>(Size{8, 8})};
    try {
        strokePane()->setPopUpButtonImages(cap, two);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), NSInternalInconsistencyException);
        EXPECT_EQ(e.reason(), "image count mismatch in QVStyleEditorStrokePane setPopUpButton:images: (3 vs. 2 images)");
    }
}

// The rule goes from even-odd to non-zero in the first edit. Setting the edited style's own colour
// object then adds nothing, and red makes the second edit, which must still have the non-zero rule
// because it starts from the first edit and not from the style shown at the outset.
TEST_F(StyleEditorTest, TheFillPaneEditsColourAndWindingRule) {
    editor_->setDelegate(delegate_.get());
    auto shown = ZNRGraphicFillStyle::fillStyleWithStyleWindingRule(ZNRGraphicFillStyle::fillStyle().get(),
                                                                    EvenOddWindingRule);
    editor_->setStyle(shown.get());
    QVStyleEditorFillPane* pane = fillPane();
    EXPECT_EQ(pane->fillTypeMatrix()->selectedCell()->tag(), EvenOddWindingRule);
    pane->fillTypeMatrix()->selectCellWithTag(NonZeroWindingRule);
    pane->setFillType(pane->fillTypeMatrix());
    ASSERT_EQ(delegate_->edited.size(), 1u);
    auto* edited = dynamicCast<ZNRGraphicFillStyle>(delegate_->edited[0].get());
    EXPECT_EQ(edited->windingRule(), NonZeroWindingRule);
    pane->fillColorWell()->setColor(edited->color());
    pane->setFillColor(pane->fillColorWell());
    EXPECT_EQ(delegate_->edited.size(), 1u) << "the style's own colour object";
    pane->fillColorWell()->setColor(Color::redColor().get());
    pane->setFillColor(pane->fillColorWell());
    ASSERT_EQ(delegate_->edited.size(), 2u);
    EXPECT_EQ(dynamicCast<ZNRGraphicFillStyle>(delegate_->edited[1].get())->windingRule(), NonZeroWindingRule);
}

// Red has hue 0 with full saturation, brightness and alpha, so after the change to 0.5 the other
// three must still be 1. A pattern colour has no hue to replace and comes back as the same object.
// The selector call passes the hue boxed as an object.
TEST(ColorSetHueComponent, ReplacesTheHueAndKeepsTheRestOrAnswersAPatternItself) {
    AppHarness harness;
    Ref<Color> red = Color::colorWithCalibratedRed(1, 0, 0, 1);
    Ref<Color> turned = QVColorWithHueComponent(red.get(), 0.5f);
    ASSERT_NE(turned, nullptr);
    Ref<Color> rgb = turned->colorUsingColorSpaceName(NSCalibratedRGBColorSpace);
    EXPECT_NEAR(rgb->hueComponent(), 0.5, 1e-6);
    EXPECT_NEAR(rgb->saturationComponent(), 1.0, 1e-6);
    EXPECT_NEAR(rgb->brightnessComponent(), 1.0, 1e-6);
    EXPECT_NEAR(rgb->alphaComponent(), 1.0, 1e-6);
    Ref<Color> pattern = Color::colorWithPatternImage(make<Image>(Size{4, 4}).get());
    EXPECT_EQ(QVColorWithHueComponent(pattern.get(), 0.5f).get(), pattern.get());
    Ref<Object> bySelector = red->performSelector(SEL("colorWithHueComponent:"), toObject(0.5f).get());
    EXPECT_TRUE(ns::isa<Color>(bySelector.get()));
}

} // namespace
