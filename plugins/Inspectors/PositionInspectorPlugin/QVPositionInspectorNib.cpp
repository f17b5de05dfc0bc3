// The pane, built in code: position and size fields in two columns, the
// rotation dial, and the four stacking buttons in a row at the foot.
#include "QVPositionInspector.h"

#include "QVPositionInspectorPlugin.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "QVKApplication/controls/KLTCircularSlider.h"
#include "appkit/Button.h"
#include "appkit/Font.h"
#include "appkit/ParagraphStyle.h"
#include "appkit/TextField.h"

using namespace ns;

namespace {

// Frames count up from the pane's bottom edge, so the code runs from the heading at y 184 in the
// 214-high pane down to the buttons at y 6.
void buildPositionPane(NibBuilder& nib) {
    Ref<View> pane = make<View>(Rect{{0, 0}, {260, 214}});
    auto add = [&](const Ref<View>& view) { pane->addSubview(view.get()); };

    add(QVMakePaneLabel(Rect{{8, 184}, {244, 18}}, QVPositionInspectorString("Position"), TextAlignment::Left));
    add(QVMakePaneLabel(Rect{{8, 158}, {24, 20}}, QVPositionInspectorString("X:")));
    add(QVMakePaneLabel(Rect{{128, 158}, {24, 20}}, QVPositionInspectorString("Y:")));
    Ref<TextField> x = make<TextField>(Rect{{36, 158}, {84, 22}});
    Ref<TextField> y = make<TextField>(Rect{{156, 158}, {84, 22}});
    // The size prompts sit over their fields: "Length:" replaces "Width:" for a line.
    Ref<TextField> widthPrompt =
        QVMakePaneLabel(Rect{{36, 128}, {84, 18}}, QVPositionInspectorString("Width:"), TextAlignment::Left);
    // Kept in a local, unlike the fixed labels, because the inspector has to reach this prompt
    // through an outlet.
    Ref<TextField> heightPrompt =
        QVMakePaneLabel(Rect{{156, 128}, {84, 18}}, QVPositionInspectorString("Height:"), TextAlignment::Left);
    Ref<TextField> width = make<TextField>(Rect{{36, 104}, {84, 22}});
    Ref<TextField> height = make<TextField>(Rect{{156, 104}, {84, 22}});

    add(QVMakePaneLabel(Rect{{8, 70}, {80, 18}}, QVPositionInspectorString("Rotation:"), TextAlignment::Left));
    Ref<KLTCircularSlider> dial = make<KLTCircularSlider>(Rect{{96, 40}, {64, 58}});

    add(QVMakePaneLabel(Rect{{8, 30}, {244, 16}}, QVPositionInspectorString("Stacking:"), TextAlignment::Left));
    const char* titles[] = {"To Back", "Backward", "Forward", "To Front"};
    Ref<Button> buttons[4];
    // Each button is 61 wide on a step of 63, which leaves 2 between neighbours: they start at 4,
    // 67, 130 and 193, and the last ends at 254 in a pane 260 wide.
    for (int i = 0; i < 4; ++i) {
        buttons[i] = make<Button>(Rect{{4.0f + 63.0f * float(i), 6}, {61, 22}});
        buttons[i]->setTitle(QVPositionInspectorString(titles[i]));
        // The small control font keeps the four titles whole across the pane.
        buttons[i]->setFont(Font::systemFontOfSize(Font::smallSystemFontSize()).get());
        add(buttons[i]);
    }
    // The element type turns the text fields and the dial into plain views, so one loop can add
    // them.
    for (const Ref<View>& view : std::initializer_list<Ref<View>>{x, y, widthPrompt, heightPrompt, width, height, dial})
        add(view);

    nib.outlet(&QVPositionInspector::setOriginXField, x.get());
    nib.outlet(&QVPositionInspector::setOriginYField, y.get());
    nib.outlet(&QVPositionInspector::setWidthPrompt, widthPrompt.get());
    nib.outlet(&QVPositionInspector::setHeightPrompt, heightPrompt.get());
    nib.outlet(&QVPositionInspector::setWidthField, width.get());
    nib.outlet(&QVPositionInspector::setHeightField, height.get());
    nib.outlet(&QVPositionInspector::setRotationSlider, dial.get());
    // The indexes follow the order of titles: buttons[0] is "To Back" and buttons[3] is "To
    // Front". Reordering the titles means reordering these four lines, or a button would reach the
    // wrong outlet.
    nib.outlet(&QVPositionInspector::setSendToBackButton, buttons[0].get());
    nib.outlet(&QVPositionInspector::setSendBackwardButton, buttons[1].get());
    nib.outlet(&QVPositionInspector::setBringForwardButton, buttons[2].get());
    nib.outlet(&QVPositionInspector::setBringToFrontButton, buttons[3].get());

    // Comes last, when the pane has all its subviews and the outlets are named.
    QVFinishPaneNib(nib, pane.get(), &QVInspector::setWindow);
}

} // namespace

QVPositionInspector::QVPositionInspector()
    : QVInspector(QVImmediateSelectionPane("Location and Size Inspector", 23)) {
    // The builder is registered under the class's own name each time an inspector is constructed,
    // so it is in place before the constructor returns.
    QVRegisterPaneNib(classObject()->name(), classObject(), buildPositionPane);
}
