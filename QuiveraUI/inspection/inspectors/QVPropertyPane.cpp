/*
 * Builds a pane from rows bound to properties and carries values between its controls and the
 * selected graphics. Loading the nib calls makeRowsView, which creates the controls and stores
 * them in rows_; revert then fills them from the last selected graphic, and takeValueFrom writes
 * an edit to the selection. Values travel as doubles, whatever the property's type. A row's
 * accepts must hold for a graphic before its value or setValue is called, because those use the
 * result of their cast unchecked.
 */
#include "QuiveraUI/inspection/inspectors/QVPropertyPane.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QVKFoundation/appkit/Control+KLTControlAdditions.h"
#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/PopUpButton.h"
#include "appkit/RowLayout.h"
#include "appkit/TextField.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

#include <charconv>
#include <cmath>

using namespace ns;

NS_DEFINE_CLASS(QVPropertyPane)

void QVPropertyPane::describeClass(ClassBuilder<QVPropertyPane>& b) { NS_METHODS(b, takeValueFrom); }

namespace {

constexpr float propertyPaneWidth = 260;

// The nib of every property pane: its rows laid out in a window of their own.
void buildPropertyPaneNib(NibBuilder& nib) {
    // One builder serves every property pane and finds the rows through the nib's owner; for an
    // owner of another kind it adds nothing.
    auto* pane = dynamicCast<QVPropertyPane>(nib.owner());
    if (!pane) return;
    Ref<View> rows = pane->makeRowsView();
    QVFinishPaneNib(nib, rows.get(), &QVInspector::setWindow);
}

} // namespace

QVPropertyPane::QVPropertyPane(std::string name, std::string displayName, float order)
    : QVInspector(QVImmediatePane(std::move(name), order)), displayName_(std::move(displayName)) {}

std::string QVPropertyPane::text(const std::string& key) const {
    // The runtime class picks the bundle, so a subclass in another bundle brings its own texts.
    Bundle* bundle = Bundle::bundleForClass(isa());
    return bundle ? bundle->localizedStringForKey(key, key) : key;
}

std::string QVPropertyPane::nibName() const {
    // Registered when first asked for, when the pane's own class is known.
    QVRegisterPaneNib(isa()->name(), isa(), buildPropertyPaneNib);
    return isa()->name();
}

Ref<View> QVPropertyPane::makeRowsView() {
    RowLayout form;
    // Taken by reference because the new control is stored in the row. Building again replaces the
    // stored controls, and those of an earlier view no longer match any row.
    for (BoundRow& bound : rows_) {
        const QVPropertyRow& row = bound.row;
        // A switch is titled by its label; the other controls have it beside them.
        Ref<TextField> label;
        if (row.control != QVPropertyControl::Switch && !row.label.empty()) label = RowLayout::label(text(row.label));
        switch (row.control) {
        case QVPropertyControl::Measurement:
        case QVPropertyControl::Count: {
            Ref<TextField> field = make<TextField>(Rect{});
            field->setDelegate(this);
            bound.control = Ref<Control>(field.get());
            break;
        }
        case QVPropertyControl::Switch:
            bound.control = Ref<Control>(QVMakePaneSwitch(Rect{}, text(row.label)).get());
            break;
        case QVPropertyControl::Choice: {
            Ref<PopUpButton> popUp = PopUpButton::withFrame(Rect{}, false);
            for (const auto& [value, title] : row.choices) {
                popUp->addItemWithTitle(text(title));
                // The tag holds the property's value, so neither the position nor the translated
                // title matters. With choices 0 and 2, picking the second item yields 2, not its
                // index 1.
                popUp->lastItem()->setTag(value);
            }
            bound.control = Ref<Control>(popUp.get());
            break;
        }
        }
        bound.control->setTarget(this);
        // All rows share this action; takeValueFrom tells them apart by the sender.
        bound.control->setAction(NS_ACTION(QVPropertyPane::takeValueFrom).selector());
        form.row(label.get(), bound.control.get());
    }
    Ref<View> view = make<View>(Rect{{0, 0}, {propertyPaneWidth, form.fittingHeight()}});
    form.apply(view.get());
    return view;
}

bool QVPropertyPane::isValidInspectorForDocumentPageSelection(ZNRDocument*, ZNRPage*,
                                                              const QVInspectorSelection& selection) {
    // Without this test an empty selection or a pane without rows would pass, as the loops would
    // find nothing to refuse.
    if (selection.empty() || rows_.empty()) return false;
    for (const Ref<ZNRGraphic>& graphic : selection)
        for (const BoundRow& bound : rows_)
            if (!graphic || !bound.row.accepts(graphic.get())) return false;
    return true;
}

Object* QVPropertyPane::object() const {
    const QVInspectorSelection& selection = currentSelection();
    return selection.empty() ? nullptr : selection.back().get();
}

Control* QVPropertyPane::controlForKey(std::string_view key) const {
    for (const BoundRow& bound : rows_)
        if (bound.row.key == key) return bound.control.get();
    return nullptr;
}

Ref<Object> QVPropertyPane::valueForUndefinedKey(std::string_view key) {
    // Before the pane is built a known key gives a null reference here and does not reach the base
    // class.
    for (const BoundRow& bound : rows_)
        if (bound.row.key == key) return bound.control;
    return QVInspector::valueForUndefinedKey(key);
}

void QVPropertyPane::revert(Object* sender) {
    QVInspector::revert(sender);
    auto* shown = dynamicCast<ZNRGraphic>(object());
    // With nothing selected, or no control built yet, the rows are left as they are.
    for (const BoundRow& bound : rows_)
        if (bound.control && shown && bound.row.accepts(shown)) show(bound, shown);
}

void QVPropertyPane::show(const BoundRow& bound, ZNRGraphic* graphic) {
    const double value = bound.row.value(graphic);
    switch (bound.row.control) {
    case QVPropertyControl::Measurement:
        KLTUpdateStringValue(bound.control.get(), String::with(stringFromScaledMeasurement(float(value))).get());
        break;
    case QVPropertyControl::Count:
        // Rounding to a whole number first makes 3 appear as "3"; to_string on the double would
        // give "3.000000".
        KLTUpdateStringValue(bound.control.get(), String::with(std::to_string(std::lround(value))).get());
        break;
    case QVPropertyControl::Switch:
        dynamicCast<Button>(bound.control.get())->setState(value != 0 ? OnState : OffState);
        break;
    case QVPropertyControl::Choice:
        dynamicCast<PopUpButton>(bound.control.get())->selectItemWithTag(std::lround(value));
        break;
    }
}

bool QVPropertyPane::readValue(const BoundRow& bound, ZNRGraphic* shown, double* value) {
    Control* control = bound.control.get();
    switch (bound.row.control) {
    case QVPropertyControl::Measurement: {
        // Where 3.14159 is shown as 3.14, an untouched field must give back 3.14159, since parsing
        // its text would alter the graphic. The variable also receives the converted number below.
        float measurement = float(bound.row.value(shown));
        // The value as shown, rounded to the units, is the value itself.
        if (control->stringValue() == stringFromScaledMeasurement(measurement)) {
            *value = bound.row.value(shown);
            return true;
        }
        // A failed conversion has told the user and shown the value again.
        if (!scaledMeasurementFromString(&measurement, String::with(control->stringValue()).get())) return false;
        *value = measurement;
        return true;
    }
    case QVPropertyControl::Count: {
        const std::string typed = control->stringValue();
        long count = 0;
        auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), count);
        // The whole text must be a number: "12pt" stops early, while an empty field or a number
        // too large for a long reports an error. A negative number parses but still has to reach
        // the minimum.
        if (error != std::errc() || end != typed.data() + typed.size() || count < bound.row.minimum) {
            Beep();
            shouldRevert();
            return false;
        }
        *value = double(count);
        return true;
    }
    case QVPropertyControl::Switch:
        *value = control->intValue() != OffState ? 1 : 0;
        return true;
    case QVPropertyControl::Choice: {
        MenuItem* item = dynamicCast<PopUpButton>(control)->selectedItem();
        // A pop-up with no item selected holds no value, so the edit ends without a change.
        if (!item) return false;
        *value = double(item->tag());
        return true;
    }
    }
    return false;
}

void QVPropertyPane::takeValueFrom(Object* sender) {
    const BoundRow* bound = nullptr;
    for (const BoundRow& each : rows_)
        if (each.control.get() == sender) bound = &each;
    auto* shown = dynamicCast<ZNRGraphic>(object());
    double value = 0;
    // Stops when the sender is no row's control, nothing is selected or the control holds no
    // usable value; no graphic has been touched yet.
    if (!bound || !shown || !readValue(*bound, shown, &value)) return;
    // Graphics that have the value already record nothing: an unchanged
    // value must not rename the step before it.
    std::vector<ZNRGraphic*> changed;
    // For values 5, 8 and 5 and an entry of 8, only the first and third graphics are collected.
    // Exact comparison works because the entry and the current value are both widened to double
    // from the property's kind of number.
    for (const Ref<ZNRGraphic>& graphic : currentSelection())
        if (graphic && bound->row.accepts(graphic.get()) && bound->row.value(graphic.get()) != value)
            changed.push_back(graphic.get());
    // Nothing is recorded, but the control may hold the same value typed differently, so the pane
    // is still asked to revert.
    if (changed.empty()) return shouldRevert();
    UndoManager* undo = changed.back()->undoManager();
    // The group gathers whatever the setters record into one undo step. Without an undo manager
    // the values are still applied.
    if (undo) undo->beginUndoGrouping();
    for (ZNRGraphic* graphic : changed) {
        bound->row.setValue(graphic, value);
        graphic->setNeedsDisplay();
    }
    if (undo) {
        // The name is set while the group is open, so that it belongs to this step. "set %@ corner
        // radius" with a graphic named Rectangle reads "set Rectangle corner radius".
        KLTSetActionNameWithFormat(undo, text(bound->row.undoName), changed.back()->localizedNameForUndo());
        undo->endUndoGrouping();
    }
    // Called once the undo group is closed, so nothing done from here on joins this step through
    // that group.
    ok(this);
    shouldRevert();
}
