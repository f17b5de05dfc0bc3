/*
 * Builds in code the view trees for the style editor and its panes, and registers each builder
 * under a nib name. A pane builder starts from styleEditorPaneView, creates its controls at fixed
 * frames, adds them as subviews and then hands them to the pane through its outlet setters.
 * Targets, ranges and values are not set here: the fill and linear blend panes do that in
 * awakeFromNib and revertStyle. Frames count upwards from the bottom left, so a larger y lies
 * higher in the pane.
 */
#include "QuiveraUI/styles/style-editor/QVStyleEditorNibs.h"
#include "QuiveraUI/styles/controls/QVPanelColorWell.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditor.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorFillPane.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorLinearBlendPane.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorMultipleStylePane.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorNoStylePane.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorRadialBlendPane.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorStrokePane.h"

#include "QVKApplication/controls/KLTViewSelector.h"
#include "appkit/BezierPath.h"
#include "appkit/ButtonCell.h"
#include "appkit/Font.h"

using namespace ns;

namespace {

// Used for the selector as well as for each pane's view, so a pane fills the selector at its
// initial size. The winding-rule matrix also takes its width from this.
constexpr Size styleEditorPaneSize{250, 150};

Ref<TextField> styleEditorLabel(Rect frame, const std::string& text, TextAlignment alignment = TextAlignment::Left) {
    Ref<TextField> label = TextField::labelWithString(text, frame);
    label->setAlignment(alignment);
    label->setFont(Font::systemFontOfSize(Font::systemFontSizeForControlSize(ControlSize::Small)).get());
    return label;
}

// Makes the pane's root view and connects it as the editor view. The setter belongs to the base
// class, so this works the same for any pane type. The returned pointer is for adding subviews.
template <class Pane>
View* styleEditorPaneView(NibBuilder& nib) {
    View* pane = nib.add(make<View>(Rect{{0, 0}, styleEditorPaneSize}));
    pane->setAutoresizingMask(ViewWidthSizable);
    nib.outlet(&QVStyleEditorPane::setEditorView, pane);
    return pane;
}

// Serves both text-only panes; the setter says which outlet receives the label. The label runs
// from 10 to 240 in a width of 250, which leaves equal margins, and it stretches with the pane to
// keep them.
template <class Pane>
void buildTextPaneNib(NibBuilder& nib, void (Pane::*setter)(TextField*)) {
    View* pane = styleEditorPaneView<Pane>(nib);
    Ref<TextField> text = styleEditorLabel(Rect{{10, 64}, {230, 22}}, "", TextAlignment::Center);
    text->setAutoresizingMask(ViewWidthSizable);
    pane->addSubview(text.get());
    nib.outlet(setter, text.get());
}

// Colour and width share the top row, with dash, cap and join, and clip below. The lower pop-ups
// sit 32 points apart, at 78, 46 and 14, and each prompt lies 4 points above its pop-up's origin
// to line up with the text; keep that offset when moving a row.
void buildStrokePaneNib(NibBuilder& nib) {
    using Pane = QVStyleEditorStrokePane;
    View* pane = styleEditorPaneView<Pane>(nib);
    Ref<QVPanelColorWell> well = QVPanelColorWell::withFrame(Rect{{10, 116}, {44, 24}});
    Ref<KLTLineWidthSlider> width = KLTLineWidthSlider::withFrame(Rect{{62, 118}, {0, 0}});
    Ref<TextField> dashPrompt =
        styleEditorLabel(Rect{{10, 82}, {48, 18}}, QVLocalizedString("Dash", "Inspectors", "Dash"));
    Ref<PopUpButton> dash = PopUpButton::withFrame(Rect{{62, 78}, {110, 24}}, false);
    Ref<TextField> capPrompt =
        styleEditorLabel(Rect{{10, 50}, {48, 18}}, QVLocalizedString("Cap", "Inspectors", "Cap"));
    Ref<PopUpButton> cap = PopUpButton::withFrame(Rect{{62, 46}, {56, 24}}, false);
    Ref<TextField> joinPrompt =
        styleEditorLabel(Rect{{126, 50}, {40, 18}}, QVLocalizedString("Join", "Inspectors", "Join"));
    Ref<PopUpButton> join = PopUpButton::withFrame(Rect{{170, 46}, {56, 24}}, false);
    Ref<TextField> clipPrompt =
        styleEditorLabel(Rect{{10, 18}, {48, 18}}, QVLocalizedString("Clip", "Inspectors", "Clip"));
    Ref<PopUpButton> clip = PopUpButton::withFrame(Rect{{62, 14}, {56, 24}}, false);
    // The list holds plain pointers, so the Refs above have to stay in scope through the loop.
    for (View* view : std::initializer_list<View*>{well.get(), width.get(), dashPrompt.get(), dash.get(),
                                                   capPrompt.get(), cap.get(), joinPrompt.get(), join.get(),
                                                   clipPrompt.get(), clip.get()})
        pane->addSubview(view);
    nib.outlet(&Pane::setStrokeColorWell, well.get());
    nib.outlet(&Pane::setStrokeWidthSlider, width.get());
    nib.outlet(&Pane::setStrokeDashPrompt, dashPrompt.get());
    nib.outlet(&Pane::setStrokeDashPopUp, dash.get());
    nib.outlet(&Pane::setStrokeCapPrompt, capPrompt.get());
    nib.outlet(&Pane::setStrokeCapPopUp, cap.get());
    nib.outlet(&Pane::setStrokeJoinPrompt, joinPrompt.get());
    nib.outlet(&Pane::setStrokeJoinPopUp, join.get());
    nib.outlet(&Pane::setStrokeClipPrompt, clipPrompt.get());
    // The clip control is a pop-up button, although its outlet is named a switch.
    nib.outlet(&Pane::setStrokeClipSwitch, clip.get());
}

// Two radio cells, tagged with the engine's winding rules.
// In the small font, so "Even-Odd Winding" shows whole beside a blend's dial
// within the pane's width.
Ref<Matrix> makeWindingRuleMatrix(Point origin) {
    // Reaches to 2 points short of the pane's right edge: an x of 112 gives 250 - 112 - 2 = 136,
    // and an x of 70 gives 178.
    const float width = styleEditorPaneSize.width - origin.x - 2;
    Ref<Matrix> matrix = make<Matrix>(Rect{origin, {width, 52}});
    Ref<ButtonCell> prototype = ButtonCell::textCell("");
    prototype->setButtonType(RadioButton);
    prototype->setFont(Font::systemFontOfSize(Font::smallSystemFontSize()).get());
    QVSetUpRadioMatrix(matrix.get(), prototype.get(), {width, 22}, {0, 4}, 2, 1, true);
    // The tags are what the panes read back from the selected cell and what revertStyle selects
    // by, so the order of the rows can change freely but the tags must stay the engine's values.
    const std::pair<const char*, int> rules[] = {{"Non-Zero Winding", NonZeroWindingRule},
                                                 {"Even-Odd Winding", EvenOddWindingRule}};
    // The bound has to match both the table and the row count given to QVSetUpRadioMatrix; a
    // further rule means changing all three.
    for (long row = 0; row < 2; ++row)
        if (auto* cell = dynamicCast<ButtonCell>(matrix->cellAtRow(row, 0))) {
            cell->setTitle(QVLocalizedString(rules[row].first, "Inspectors", rules[row].first));
            cell->setTag(rules[row].second);
        }
    return matrix;
}

void buildFillPaneNib(NibBuilder& nib) {
    using Pane = QVStyleEditorFillPane;
    View* pane = styleEditorPaneView<Pane>(nib);
    Ref<QVPanelColorWell> well = QVPanelColorWell::withFrame(Rect{{10, 116}, {44, 24}});
    Ref<KLTTransparentBox> box = make<KLTTransparentBox>(Rect{{62, 60}, {170, 80}});
    box->setTitlePosition(NoTitle);
    // The matrix is a sibling of the box, not its child, so its origin is in the pane's
    // coordinates. It is added after the box so that it lies in front.
    Ref<Matrix> matrix = makeWindingRuleMatrix(Point{70, 70});
    for (View* view : std::initializer_list<View*>{well.get(), box.get(), matrix.get()}) pane->addSubview(view);
    nib.outlet(&Pane::setFillColorWell, well.get());
    nib.outlet(&Pane::setFillTypeBox, box.get());
    nib.outlet(&Pane::setFillTypeMatrix, matrix.get());
}

// Blend panes: the blend editor across the top, the geometry control below
// on the left, the winding rules beside it.
constexpr Rect blendEditorFrame{{10, 100}, {230, 40}};
// The controls on the left end at x = 102, which leaves 10 points clear. The matrix is 52 high and
// so ends at y = 82, below the blend editor's bottom edge at 100.
constexpr Point blendPaneMatrixOrigin{112, 30};

// Pane must offer setBlendEditor and setWindingRuleMatrix, as the setters are taken by name from
// the template argument.
template <class Pane>
void addBlendEditorAndRules(NibBuilder& nib, View* pane) {
    Ref<KLTBlendEditor> editor = make<KLTBlendEditor>(blendEditorFrame);
    editor->setAutoresizingMask(ViewWidthSizable);
    pane->addSubview(editor.get());
    nib.outlet(&Pane::setBlendEditor, editor.get());
    Ref<Matrix> matrix = makeWindingRuleMatrix(blendPaneMatrixOrigin);
    pane->addSubview(matrix.get());
    nib.outlet(&Pane::setWindingRuleMatrix, matrix.get());
}

void buildLinearBlendPaneNib(NibBuilder& nib) {
    using Pane = QVStyleEditorLinearBlendPane;
    View* pane = styleEditorPaneView<Pane>(nib);
    addBlendEditorAndRules<Pane>(nib, pane);
    // The dial's top is at 8 + 84 = 92, under the blend editor at 100. Its range and divisions are
    // left to the pane's awakeFromNib.
    Ref<KLTCircularSlider> dial = make<KLTCircularSlider>(Rect{{18, 8}, {84, 84}});
    pane->addSubview(dial.get());
    nib.outlet(&Pane::setAngleSlider, dial.get());
}

void buildRadialBlendPaneNib(NibBuilder& nib) {
    using Pane = QVStyleEditorRadialBlendPane;
    View* pane = styleEditorPaneView<Pane>(nib);
    addBlendEditorAndRules<Pane>(nib, pane);
    // Larger than the linear pane's dial, yet its top at 4 + 92 = 96 still clears the blend
    // editor.
    Ref<QVRadialBlend2DSlider> centre = QVRadialBlend2DSlider::withFrame(Rect{{10, 4}, {92, 92}});
    pane->addSubview(centre.get());
    nib.outlet(&Pane::setCenterSlider, centre.get());
}

// Holds only the selector, with no panes in it: those have nibs of their own, and the editor shows
// them in this view.
void buildStyleEditorNib(NibBuilder& nib) {
    KLTViewSelector* selector = nib.add(make<KLTViewSelector>(Rect{{0, 0}, styleEditorPaneSize}));
    selector->setTitlePosition(NoTitle);
    nib.outlet(&QVStyleEditor::setViewSelector, selector);
}

} // namespace

// Has to run before an editor or pane loads its nib for these builders to be found. The class
// passed with each name is the editor's, for the pane nibs too.
void QVRegisterStyleEditorNibs() {
    Class* cls = QVStyleEditor::classObject();
    QVRegisterPaneNib("QVStyleEditor", cls, buildStyleEditorNib);
    // The lambda supplies the setter, since a registered builder takes only the NibBuilder.
    QVRegisterPaneNib("QVStyleEditorNoStylePane", cls, [](NibBuilder& nib) {
        buildTextPaneNib(nib, &QVStyleEditorNoStylePane::setNoStyleText);
    });
    QVRegisterPaneNib("QVStyleEditorMultipleStylePane", cls, [](NibBuilder& nib) {
        buildTextPaneNib(nib, &QVStyleEditorMultipleStylePane::setMultipleStylesText);
    });
    QVRegisterPaneNib("QVStyleEditorStrokePane", cls, buildStrokePaneNib);
    QVRegisterPaneNib("QVStyleEditorFillPane", cls, buildFillPaneNib);
    QVRegisterPaneNib("QVStyleEditorLinearBlendPane", cls, buildLinearBlendPaneNib);
    QVRegisterPaneNib("QVStyleEditorRadialBlendPane", cls, buildRadialBlendPaneNib);
}
