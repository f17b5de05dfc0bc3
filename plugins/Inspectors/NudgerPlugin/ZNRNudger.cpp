/*
 * Runs the panel that displays and edits the printing offset. The offset is not stored here: each
 * read and write goes through ZNRDocument's default, so the text fields are only a view that
 * showPrintingOffset must refresh after a change. The arrows go through nudge and the typed fields
 * through setCoordinateFrom; both write the offset, redraw the fields and then name the action in
 * the current document's undo manager. The shared instance loads its nib first, since the controls
 * reach it as outlets.
 */
#include "ZNRNudger.h"

#include "QVNudgerPanel.h"
#include "QVNudgerPlugin.h"

#include "QuiveraUI/Support/QVLocalizedString.h"

#include "QVKFoundation/appkit/Bundle+KLTNibLoading.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/units/ZNRMeasurementUnit.h"
#include "appkit/Button.h"
#include "appkit/Color.h"
#include "appkit/TextField.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/SharedInstance.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

using namespace ns;

NS_DEFINE_CLASS(ZNRNudger)

void ZNRNudger::describeClass(ClassBuilder<ZNRNudger>& b) {
    // The button outlets are registered under the plain names nudgeUp and so on, though their C++
    // accessors end in Button, because the plain names are already taken by the action methods.
    NS_METHODS(b, Meta::sharedNudger, refreshPanel, setNudgerPanelEnabled, nudgerPanel, nudgeUp, nudgeDown, nudgeLeft,
               nudgeRight, setPrintingOffsetFromH, setPrintingOffsetFromV, printingOffsetH, printingOffsetV,
               setPrintingOffsetH, setPrintingOffsetV, showPrintingOffset, undoManager)
        NS_PROPERTIES((printingOffset, setPrintingOffset),
                      (printingOffsetHTextField, setPrintingOffsetHTextField),
                      (printingOffsetVTextField, setPrintingOffsetVTextField))
        .property("nudgeUp", &ZNRNudger::nudgeUpButton, &ZNRNudger::setNudgeUpButton)
        .property("nudgeDown", &ZNRNudger::nudgeDownButton, &ZNRNudger::setNudgeDownButton)
        .property("nudgeLeft", &ZNRNudger::nudgeLeftButton, &ZNRNudger::setNudgeLeftButton)
        .property("nudgeRight", &ZNRNudger::nudgeRightButton, &ZNRNudger::setNudgeRightButton)
        NS_PROPERTIES((nudgerDisabledTextField, setNudgerDisabledTextField),
                      (hLabelTextField, setHLabelTextField), (vLabelTextField, setVLabelTextField));
    b.initialize(&ZNRNudger::initializeClass);
}

// Registered defaults answer only while the user has no stored value, so a saved offset is not
// overwritten by this zero.
void ZNRNudger::initializeClass() {
    Ref<MutableDictionary> defaults = make<MutableDictionary>();
    defaults->setObjectForKey(String::with("{0, 0}").get(), "QVKPrintingOffset");
    UserDefaults::standardUserDefaults()->registerDefaults(defaults.get());
}

ZNRNudger* ZNRNudger::Meta::sharedNudger() const {
    static SharedInstance<ZNRNudger> shared;
    return shared.get([] {
        Ref<ZNRNudger> nudger = make<ZNRNudger>();
        // The nib has to be registered before it can be loaded by name, and loaded before the next
        // call, which would otherwise find no controls to enable.
        ZNRRegisterNudgerNib();
        KLTLoadNibNamedFromBundleForClass("Nudger", nudger.get(), ZNRNudger::classObject());
        nudger->setNudgerPanelEnabled(true);
        // A click on an arrow leaves the keyboard with the document window.
        if (QVNudgerPanel* panel = nudger->nudgerPanel()) panel->setBecomesKeyOnlyIfNeeded(true);
        return nudger;
    });
}

void ZNRNudger::setNudgerPanelEnabled(bool enabled) {
    // The casts give the buttons and text fields one common pointer type, which the braced list
    // needs. An outlet that was not connected is null and is skipped.
    for (Control* control : {static_cast<Control*>(nudgeUp_.get()), static_cast<Control*>(nudgeDown_.get()),
                             static_cast<Control*>(nudgeLeft_.get()), static_cast<Control*>(nudgeRight_.get()),
                             static_cast<Control*>(printingOffsetHTextField_.get()),
                             static_cast<Control*>(printingOffsetVTextField_.get())})
        if (control) control->setEnabled(enabled);
    // The two labels are not disabled with the controls; only their colour shows the state.
    Ref<Color> labelColour = enabled ? Color::blackColor() : Color::grayColor();
    if (hLabelTextField_) hLabelTextField_->setTextColor(labelColour.get());
    if (vLabelTextField_) vLabelTextField_->setTextColor(labelColour.get());
    if (nudgerDisabledTextField_) nudgerDisabledTextField_->setStringValue("");
}

Point ZNRNudger::printingOffset() const { return ZNRDocument::printingOffsetDefault(); }
void ZNRNudger::setPrintingOffset(Point offset) { ZNRDocument::setPrintingOffsetDefault(offset); }
// The default is written as a whole point, so the other coordinate is read back first: with {3, 5}
// stored, setting H to 7 writes {7, 5}.
void ZNRNudger::setPrintingOffsetH(float x) { setPrintingOffset({x, printingOffsetV()}); }
void ZNRNudger::setPrintingOffsetV(float y) { setPrintingOffset({printingOffsetH(), y}); }

// The unit is looked up on each call, so a changed default unit shows at the next refresh.
// setCoordinateFrom reads typed text in that same default unit, and the two must stay in step.
void ZNRNudger::showPrintingOffset() {
    const std::string unit = ZNRMeasurementUnit::defaultMeasurementUnitName();
    const Point offset = printingOffset();
    if (printingOffsetHTextField_)
        printingOffsetHTextField_->setStringValue(ZNRMeasurementUnit::stringFromMeasurementUnitName(offset.x, unit));
    if (printingOffsetVTextField_)
        printingOffsetVTextField_->setStringValue(ZNRMeasurementUnit::stringFromMeasurementUnitName(offset.y, unit));
}

UndoManager* ZNRNudger::undoManager() const {
    ZNRDocument* document = ZNRDocumentController::sharedDocumentController()->currentDocument();
    return document ? document->undoManager() : nullptr;
}

// Without a current document the offset still changes; only the naming is skipped.
void ZNRNudger::nameUndo(const std::string& name) const {
    if (UndoManager* undo = undoManager()) undo->setActionName(name);
}

// Adds the step to the stored offset, not to the text in the fields. From {0, 0}, Up stores {0, 1}
// and a following Left stores {-1, 1}.
void ZNRNudger::nudge(float dx, float dy, std::string_view undoName) {
    const std::string name = QVLocalizedString(undoName, "CoreClasses");
    const Point offset = printingOffset();
    setPrintingOffset({offset.x + dx, offset.y + dy});
    showPrintingOffset();
    nameUndo(name);
}

void ZNRNudger::nudgeUp(Object*) { nudge(0, 1, "move printing offset up"); }
void ZNRNudger::nudgeDown(Object*) { nudge(0, -1, "move printing offset down"); }
void ZNRNudger::nudgeLeft(Object*) { nudge(-1, 0, "move printing offset left"); }
void ZNRNudger::nudgeRight(Object*) { nudge(1, 0, "move printing offset right"); }

void ZNRNudger::setCoordinateFrom(Object* sender, bool horizontal, std::string_view undoName) {
    const std::string name = QVLocalizedString(undoName, "CoreClasses");
    auto* field = dynamicCast<Control>(sender);
    ZNRMeasurementUnit* unit =
        ZNRMeasurementUnit::measurementUnitWithName(ZNRMeasurementUnit::defaultMeasurementUnitName());
    // No value results when the sender is not a control, the unit is unknown or the text yields no
    // measurement; the stored offset is then left alone.
    std::optional<float> value = field && unit ? unit->measurementFromString(field->stringValue()) : std::nullopt;
    const float current = horizontal ? printingOffsetH() : printingOffsetV();
    // A value that is not a number counts as different.
    if (value && !(*value == current)) {
        if (horizontal) setPrintingOffsetH(*value);
        else setPrintingOffsetV(*value);
    }
    // Runs even when nothing was stored, so that rejected text gives way to the offset in force
    // and accepted text is shown in the unit's own format.
    showPrintingOffset();
    nameUndo(name);
}

void ZNRNudger::setPrintingOffsetFromH(Object* sender) {
    setCoordinateFrom(sender, true, "set horizontal printing offset");
}
void ZNRNudger::setPrintingOffsetFromV(Object* sender) {
    setCoordinateFrom(sender, false, "set vertical printing offset");
}

// The button setters are defined here because the header only forward-declares Button.
void ZNRNudger::setNudgeUpButton(Button* button) { nudgeUp_ = Ref<Button>(button); }
void ZNRNudger::setNudgeDownButton(Button* button) { nudgeDown_ = Ref<Button>(button); }
void ZNRNudger::setNudgeLeftButton(Button* button) { nudgeLeft_ = Ref<Button>(button); }
void ZNRNudger::setNudgeRightButton(Button* button) { nudgeRight_ = Ref<Button>(button); }
void ZNRNudger::setNudgerPanel(QVNudgerPanel* panel) { nudgerPanel_ = Ref<QVNudgerPanel>(panel); }
