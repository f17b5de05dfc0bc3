// The nib "Nudger", built in code: the two offset fields with their labels
// on the left, the four arrows in a cross on the right, and the message
// field along the foot.
#include "ZNRNudger.h"

#include "QVNudgerPanel.h"
#include "QVNudgerPlugin.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "appkit/Button.h"
#include "appkit/Nib.h"
#include "appkit/TextField.h"

using namespace ns;

namespace {

// Builds the panel and wires it to the nib's owner, the nudger being loaded. Frames count y from
// the bottom, so Up at 92 stands above Down at 36.
void buildNudgerNib(NibBuilder& nib) {
    Ref<QVNudgerPanel> panel =
        make<QVNudgerPanel>(Rect{{0, 0}, {300, 128}}, unsigned(TitledWindowMask | ClosableWindowMask | UtilityWindowMask));
    panel->setTitle(QVNudgerString("Printing Offset"));
    // The nudger keeps this one panel and brings it to the front again after it was closed, so
    // closing must not release it.
    panel->setReleasedWhenClosed(false);
    panel->setFloatingPanel(true);
    View* content = panel->contentView();

    Ref<TextField> hLabel = QVMakePaneLabel(Rect{{8, 90}, {84, 20}}, QVNudgerString("Horizontal:"));
    Ref<TextField> h = make<TextField>(Rect{{96, 88}, {80, 22}});
    Ref<TextField> vLabel = QVMakePaneLabel(Rect{{8, 58}, {84, 20}}, QVNudgerString("Vertical:"));
    Ref<TextField> v = make<TextField>(Rect{{96, 56}, {80, 22}});
    Ref<TextField> message = QVMakePaneLabel(Rect{{8, 6}, {284, 18}}, "", TextAlignment::Left);

    // The arrows in a cross, each saying which way it moves the print.
    const struct {
        // The English title is also the key looked up in the bundle's string table.
        const char* title;
        Rect frame;
        SEL action;
    } arrows[] = {{"Up", {{216, 92}, {50, 24}}, NS_ACTION(ZNRNudger::nudgeUp).selector()},
                  {"Left", {{188, 64}, {50, 24}}, NS_ACTION(ZNRNudger::nudgeLeft).selector()},
                  {"Right", {{244, 64}, {50, 24}}, NS_ACTION(ZNRNudger::nudgeRight).selector()},
                  {"Down", {{216, 36}, {50, 24}}, NS_ACTION(ZNRNudger::nudgeDown).selector()}};
    // Filled in the order of the arrows table: 0 Up, 1 Left, 2 Right, 3 Down. The outlets below
    // pick buttons by these indexes, so reordering the table means changing them too.
    Ref<Button> buttons[4];
    for (int i = 0; i < 4; ++i) {
        buttons[i] = make<Button>(arrows[i].frame);
        buttons[i]->setTitle(QVNudgerString(arrows[i].title));
        buttons[i]->setTarget(nib.owner());
        buttons[i]->setAction(arrows[i].action);
        content->addSubview(buttons[i].get());
    }
    // The fields send themselves as the sender, and the nudger reads the typed text from there.
    h->setTarget(nib.owner());
    h->setAction(NS_ACTION(ZNRNudger::setPrintingOffsetFromH).selector());
    v->setTarget(nib.owner());
    v->setAction(NS_ACTION(ZNRNudger::setPrintingOffsetFromV).selector());
    for (const Ref<TextField>& view : {hLabel, h, vLabel, v, message}) content->addSubview(view.get());

    // Outlets must be connected during loading, as sharedNudger uses them straight afterwards and
    // passes over null ones.
    nib.outlet(&ZNRNudger::setPrintingOffsetHTextField, h.get());
    nib.outlet(&ZNRNudger::setPrintingOffsetVTextField, v.get());
    nib.outlet(&ZNRNudger::setNudgeUpButton, buttons[0].get());
    nib.outlet(&ZNRNudger::setNudgeLeftButton, buttons[1].get());
    nib.outlet(&ZNRNudger::setNudgeRightButton, buttons[2].get());
    nib.outlet(&ZNRNudger::setNudgeDownButton, buttons[3].get());
    nib.outlet(&ZNRNudger::setNudgerDisabledTextField, message.get());
    nib.outlet(&ZNRNudger::setHLabelTextField, hLabel.get());
    nib.outlet(&ZNRNudger::setVLabelTextField, vLabel.get());
    nib.outlet(&ZNRNudger::setNudgerPanel, nib.add(panel));
}

} // namespace

// The name and class must match those sharedNudger passes when it loads the nib.
void ZNRRegisterNudgerNib() { QVRegisterPaneNib("Nudger", ZNRNudger::classObject(), buildNudgerNib); }
