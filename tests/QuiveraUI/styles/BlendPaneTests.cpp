// The linear and radial blend panes in the style editor: the angle and
// centre maps both ways, showing a style, and each control's edit reaching
// the editor's delegate as a new style.
#include "StyleEditorFixture.h"

#include "QuiveraUI/styles/style-editor/QVStyleEditorLinearBlendPane.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorRadialBlendPane.h"

#include "QVKBasicApplication/KLTSimpleHorizontalLinearBlend.h"
#include "QuiveraEngine/styles/ZNRGraphicLinearBlendStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicRadialBlendStyle.h"
#include "appkit/ButtonCell.h"
#include "support/ActionRecorder.h"

using namespace ns;

namespace {

// The null style means there is no style to take the other attributes from, so only the angle is
// chosen here.
Ref<ZNRGraphicLinearBlendStyle> linearBlendStyleAt(float angle) {
    return ZNRGraphicLinearBlendStyle::linearBlendStyleWithStyleAngle(nullptr, angle);
}

Ref<ZNRGraphicRadialBlendStyle> radialBlendStyleAt(Point center) {
    return ZNRGraphicRadialBlendStyle::radialBlendStyleWithStyleCenter(nullptr, center);
}

// Both accessors look the pane up by its type and may return null, which the first fixture test
// checks before it uses them.
class BlendPaneTest : public StyleEditorTest {
protected:
    QVStyleEditorLinearBlendPane* linearPane() const { return editor_->pane<QVStyleEditorLinearBlendPane>(); }
    QVStyleEditorRadialBlendPane* radialPane() const { return editor_->pane<QVStyleEditorRadialBlendPane>(); }
};

TEST(BlendPaneMaps, TheDialReadsTheAngleHalfATurnRound) {
    // The dial shows the angle plus 180, brought into 0 to 360: 270 gives 450 and so 90, while -90
    // gives 90 directly. Negative angles must not produce a negative dial value.
    const std::pair<float, float> shown[] = {{0, 180}, {270, 90}, {-90, 90}, {-180, 0}, {45, 225}};
    for (auto [angle, dial] : shown) EXPECT_EQ(QVLinearBlendDialValueForAngle(angle), dial) << angle;
    // The way back adds the same half turn. The dial's two ends, 0 and 360, are the same direction
    // and both give 180.
    const std::pair<float, float> edited[] = {{0, 180}, {360, 180}, {90, 270}, {180, 0}};
    for (auto [dial, angle] : edited) EXPECT_EQ(QVLinearBlendAngleForDialValue(dial), angle) << dial;
}

// Only y is turned over, as 1 - y, so 0.2 in the style is 0.8 on the slider; x passes through. The
// same step works in both directions.
TEST(BlendPaneMaps, TheCentreSliderRunsUpwardsWhereTheEngineRunsDown) {
    Point shown = QVRadialBlendSliderPointForCenter(Point{0.5f, 0.2f});
    EXPECT_FLOAT_EQ(shown.x, 0.5f);
    EXPECT_FLOAT_EQ(shown.y, 0.8f);
    Point centre = QVRadialBlendCenterForSliderValues(1.0, 0.0);
    EXPECT_EQ(centre.x, 1.0f);
    EXPECT_EQ(centre.y, 1.0f);
}

TEST_F(BlendPaneTest, BothPanesAreFoundAndShowTheirKindOfBlendStyle) {
    ASSERT_NE(linearPane(), nullptr);
    ASSERT_NE(radialPane(), nullptr);
    EXPECT_EQ(metaclassCast<QVStyleEditorPane>(QVStyleEditorLinearBlendPane::classObject())->styleClass(),
              ZNRGraphicLinearBlendStyle::classObject());
    EXPECT_EQ(metaclassCast<QVStyleEditorPane>(QVStyleEditorRadialBlendPane::classObject())->styleClass(),
              ZNRGraphicRadialBlendStyle::classObject());
    EXPECT_FALSE(linearPane()->isPaneForStyle(radialBlendStyleAt({0.5f, 0.5f}).get()));
    EXPECT_FALSE(radialPane()->isPaneForStyle(nullptr));

    // The winding rule is set to 1 on top of the angle, and the matrix shows it by selecting the
    // cell whose tag is that number.
    auto linear = ZNRGraphicLinearBlendStyle::linearBlendStyleWithStyleWindingRule(linearBlendStyleAt(270).get(), 1);
    editor_->setStyle(linear.get());
    EXPECT_EQ(shownPane(), linearPane());
    EXPECT_EQ(linearPane()->angleSlider()->floatValue(), 90.0f);
    EXPECT_EQ(linearPane()->windingRuleMatrix()->selectedCell()->tag(), 1);
    EXPECT_TRUE(linearPane()->blendEditor()->blend()->isEqual(linear->blend()));
    EXPECT_EQ(linearPane()->angleSlider()->numberOfDivisions(), 24);

    // The second centre lies outside the slider's range of -0.25 to 1.25. Its x of 2 is held at
    // 1.25, and its y of -1 turns into 1 - (-1) = 2 and is held at 1.25 as well.
    for (auto [centre, x, y] : {std::tuple{Point{0.5f, 0.2f}, 0.5, 0.8}, std::tuple{Point{2.0f, -1.0f}, 1.25, 1.25}}) {
        editor_->setStyle(radialBlendStyleAt(centre).get());
        EXPECT_EQ(shownPane(), radialPane());
        EXPECT_NEAR(radialPane()->centerSlider()->xValue(), x, 1e-6) << centre.x;
        EXPECT_NEAR(radialPane()->centerSlider()->yValue(), y, 1e-6) << centre.y;
    }
    EXPECT_EQ(radialPane()->centerSlider()->numberOfTickMarks(), 7u);
    EXPECT_EQ(radialPane()->centerSlider()->minXValue(), -0.25);
    EXPECT_EQ(radialPane()->centerSlider()->maxYValue(), 1.25);
}

TEST_F(BlendPaneTest, EachControlEditsOneAttributeOfTheStyle) {
    editor_->setStyle(linearBlendStyleAt(0).get());
    // The delegate is attached after the style is shown, so the list holds only the edits made
    // below.
    editor_->setDelegate(delegate_.get());
    linearPane()->angleSlider()->setFloatValue(90);
    // The action is called by hand with the slider as its sender. The dial value 90 becomes the
    // angle 90 + 180 = 270.
    linearPane()->setAngle(linearPane()->angleSlider());
    ASSERT_EQ(delegate_->edited.size(), 1u);
    auto* edited = dynamicCast<ZNRGraphicLinearBlendStyle>(delegate_->edited.back().get());
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->angle(), 270.0f);

    KLTBlendEditor* blendEditor = linearPane()->blendEditor();
    // Nothing has to be called on the pane here: the blend editor sends its own action, and that
    // produces the second edit. The blend had two colours, so it now has three.
    blendEditor->addChip();
    ASSERT_EQ(delegate_->edited.size(), 2u);
    edited = dynamicCast<ZNRGraphicLinearBlendStyle>(delegate_->edited.back().get());
    EXPECT_EQ(edited->blend()->numberOfColors(), 3);
    EXPECT_EQ(edited->angle(), 270.0f) << "the other attributes stay";

    linearPane()->windingRuleMatrix()->selectCellWithTag(1);
    linearPane()->setWindingRule(linearPane()->windingRuleMatrix());
    edited = dynamicCast<ZNRGraphicLinearBlendStyle>(delegate_->edited.back().get());
    EXPECT_EQ(edited->windingRule(), 1);
    // Each edit builds on the result of the one before, so the added stop must still be there
    // after the winding rule changes.
    EXPECT_EQ(edited->blend()->numberOfColors(), 3);

    editor_->setStyle(radialBlendStyleAt({0.5f, 0.5f}).get());
    // Emptied after the style is shown, so that anything reported while showing it does not count
    // as an edit.
    delegate_->edited.clear();
    QVRadialBlend2DSlider* slider = radialPane()->centerSlider();
    slider->setXValue(1.0);
    slider->setYValue(0.0);
    radialPane()->setCenter(slider);
    ASSERT_EQ(delegate_->edited.size(), 1u);
    auto* radial = dynamicCast<ZNRGraphicRadialBlendStyle>(delegate_->edited.back().get());
    ASSERT_NE(radial, nullptr);
    EXPECT_EQ(radial->styleCenter().x, 1.0f);
    EXPECT_EQ(radial->styleCenter().y, 1.0f);

    // The slider's default values: the centre (0.25, 0.75), with one action.
    delegate_->edited.clear();
    // Both axes change, to 0.25 each, but the delegate must hear of it once. The y value turns
    // over on its way to the style, 1 - 0.25 = 0.75.
    slider->setDefaultValues();
    ASSERT_EQ(delegate_->edited.size(), 1u);
    radial = dynamicCast<ZNRGraphicRadialBlendStyle>(delegate_->edited.back().get());
    EXPECT_FLOAT_EQ(radial->styleCenter().x, 0.25f);
    EXPECT_FLOAT_EQ(radial->styleCenter().y, 0.75f);
    EXPECT_EQ(slider->xValue(), 0.25);
    EXPECT_EQ(slider->yValue(), 0.25);
}

TEST_F(BlendPaneTest, ShowingAStyleOfAnotherBlendReportsThatBlendOnce) {
    editor_->setDelegate(delegate_.get());
    auto first = linearBlendStyleAt(0);
    editor_->setStyle(first.get());
    delegate_->edited.clear();
    auto blendEditor = Ref<KLTBlendEditor>(linearPane()->blendEditor());
    // The added stop makes the blend on show differ from the one in the first style. Without it,
    // showing that style again would change nothing and report nothing.
    blendEditor->addChip();
    delegate_->edited.clear();
    // Putting the first style's blend back is a change for the blend editor, so its action fires
    // and the pane reports a style, equal to the one just set. Code that sets a style with a
    // delegate attached has to expect this call.
    editor_->setStyle(first.get());
    ASSERT_EQ(delegate_->edited.size(), 1u);
    EXPECT_TRUE(delegate_->edited[0]->isEqual(first.get()));
    delegate_->edited.clear();
    // The blend editor now already holds an equal blend and sends nothing, which is what keeps
    // repeated calls quiet.
    editor_->setStyle(first.get());
    EXPECT_TRUE(delegate_->edited.empty()) << "the same blend again";
}

} // namespace
