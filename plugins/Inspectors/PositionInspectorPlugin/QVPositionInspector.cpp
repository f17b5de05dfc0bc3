/*
 * Shows and edits the place, size, rotation and stacking order of the last graphic in the
 * selection. awakeFromNib wires the controls, revert fills them from the graphic, and the actions
 * change the graphic, name the undo step and then call ok. The vertical position needs care:
 * shownY and originYForShownY convert between the field's value and the engine's origin, share one
 * top edge and must stay inverse to each other. Stacking goes through the graphic's layer, not
 * through the graphic itself.
 */
#include "QVPositionInspector.h"

#include "QVPositionInspectorPlugin.h"

#include "QVKApplication/controls/KLTCircularSlider.h"
#include "QVKApplication/controls/KLTCircularSliderCell.h"
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QVKFoundation/appkit/Control+KLTControlAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRContainer.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/Nib.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

using namespace ns;

NS_DEFINE_CLASS(QVPositionInspector)

void QVPositionInspector::describeClass(ClassBuilder<QVPositionInspector>& b) {
    NS_METHODS(b, setOriginX, setOriginY, setWidth, setHeight, setRotation, sendToBack, sendBackward, bringForward,
               bringToFront)
        NS_PROPERTIES((originXField, setOriginXField), (originYField, setOriginYField),
                      (widthPrompt, setWidthPrompt), (heightPrompt, setHeightPrompt),
                      (widthField, setWidthField), (heightField, setHeightField),
                      (rotationSlider, setRotationSlider), (sendToBackButton, setSendToBackButton),
                      (sendBackwardButton, setSendBackwardButton),
                      (bringForwardButton, setBringForwardButton),
                      (bringToFrontButton, setBringToFrontButton));
}

std::string QVPositionInspector::inspectorDisplayName() { return QVPositionInspectorString("Metrics Inspector"); }

std::vector<Class*> QVPositionInspector::inspectorsClassesSuperceeded() const {
    // Looked up once: a class of that name loaded later is not superseded.
    static const std::vector<Class*> superseded = [] {
        // Found by name, so a missing class leaves the list empty and the pane supersedes nothing.
        std::vector<Class*> classes;
        if (Class* rotation = Class::named("QVRotationInspector")) classes.push_back(rotation);
        return classes;
    }();
    return superseded;
}

bool QVPositionInspector::isValidInspectorForDocumentPageSelection(ZNRDocument*, ZNRPage*,
                                                                   const QVInspectorSelection& selection) {
    // The size and null tests come first, because front() needs an element and isa() an object.
    // The type is asked of the graphic's class, not of the graphic itself.
    return selection.size() == 1 && selection.front() &&
           metaclassCast<ZNRGraphic>(selection.front()->isa())->graphicType() != ZNRGraphicTypeGrid;
}

Object* QVPositionInspector::object() const { return graphic(); }

// Null for an empty selection. A selection that passes the validity test holds one graphic, so its
// last is also its first.
ZNRGraphic* QVPositionInspector::graphic() const {
    const QVInspectorSelection& selection = currentSelection();
    return selection.empty() ? nullptr : selection.back().get();
}

void QVPositionInspector::awakeFromNib() {
    QVInspector::awakeFromNib();
    const std::pair<TextField*, SEL> fields[] = {
        {originXField_.get(), NS_ACTION(QVPositionInspector::setOriginX).selector()},
        {originYField_.get(), NS_ACTION(QVPositionInspector::setOriginY).selector()},
        {widthField_.get(), NS_ACTION(QVPositionInspector::setWidth).selector()},
        {heightField_.get(), NS_ACTION(QVPositionInspector::setHeight).selector()}};
    for (const auto& [field, action] : fields) {
        if (!field) continue;
        field->setTarget(this);
        field->setAction(action);
        field->setDelegate(this);
    }
    if (rotationSlider_) {
        // 24 divisions over 0 to 360 put the marks 15 degrees apart; with clockwise off below,
        // larger angles turn anticlockwise.
        rotationSlider_->setNumberOfDivisions(24);
        rotationSlider_->setMinValue(0);
        rotationSlider_->setMaxValue(360);
        if (KLTCircularSliderCell* cell = rotationSlider_->circularCell()) {
            cell->setControlSize(ControlSize::Small);
            cell->setTitleCellIsEditable(true);
            cell->setTitleCellBezeled(true);
            cell->setClockwise(false);
        }
        setTargetAction(rotationSlider_.get(), this, NS_ACTION(QVPositionInspector::setRotation));
    }
    const std::pair<Button*, SEL> buttons[] = {
        {sendToBackButton_.get(), NS_ACTION(QVPositionInspector::sendToBack).selector()},
        {sendBackwardButton_.get(), NS_ACTION(QVPositionInspector::sendBackward).selector()},
        {bringForwardButton_.get(), NS_ACTION(QVPositionInspector::bringForward).selector()},
        {bringToFrontButton_.get(), NS_ACTION(QVPositionInspector::bringToFront).selector()}};
    for (const auto& [button, action] : buttons) {
        if (!button) continue;
        if (AppKitVersionNumber >= 823) button->setBezelStyle(SmallSquareBezelStyle);
        button->setTarget(this);
        button->setAction(action);
    }
}

namespace {

// The top edge of the space the graphic sits in: its container's, else its page's.
float positionSpaceTop(ZNRGraphic* g) {
    // The container's bounds are used in the same coordinates as the graphic's own. A graphic with
    // neither container nor page gets 0, so both conversions still have a result.
    if (ZNRGraphic* container = g->containingGraphic()) return MaxY(container->bounds());
    ZNRLayer* layer = g->layer();
    ZNRPage* page = layer ? layer->page() : nullptr;
    return page ? page->size().height : 0;
}

} // namespace

// Y counts down from the top of the page (or container) to the graphic's top
// edge, as the vertical ruler counts; the engine keeps its origin at the
// bottom-left corner, measured upwards.
float QVPositionInspector::shownY(ZNRGraphic* g) {
    // On a page 800 high, a graphic at y 100 with height 50 has its top edge at 150 and shows 650.
    // A graphic reaching above that space shows a negative number.
    const Rect bounds = g->bounds();
    return positionSpaceTop(g) - MaxY(bounds);
}

// The inverse of shownY at the graphic's current height: in the same example 650 gives 800 - 650 -
// 50 = 100, and 600 gives 150. A height change between the two calls would break the match.
float QVPositionInspector::originYForShownY(ZNRGraphic* g, float y) {
    return positionSpaceTop(g) - y - g->bounds().size.height;
}

void QVPositionInspector::revert(Object* sender) {
    ZNRGraphic* g = graphic();
    ZNRDocument* document = currentDocument();
    if (!g || !document) return QVInspector::revert(sender);
    const Rect bounds = g->bounds();
    const bool sizable = g->canSetBoundsSize(), lengthy = g->canSetLength();
    // The list the graphic is stacked in: its container's, else its layer's.
    ZNRLayer* layer = g->layer();
    // Holds the container's list while stack points to it, so the pointer stays good for the
    // search below; a layer's list is pointed to in place.
    std::vector<Ref<ZNRGraphic>> contained;
    const std::vector<Ref<ZNRGraphic>>* stack = nullptr;
    if (auto* container = dynamicCast<ZNRContainer>(g->containingGraphic())) {
        contained = container->containedGraphics();
        stack = &contained;
    } else if (layer) {
        stack = &layer->graphics();
    }
    QVInspector::revert(sender);

    auto show = [](TextField* field, const std::string& text) {
        if (field) KLTUpdateStringValue(field, String::with(text).get());
    };
    show(originXField_.get(), document->stringFromScaledMeasurement(bounds.origin.x));
    show(originYField_.get(), document->stringFromScaledMeasurement(shownY(g)));
    if (widthField_) widthField_->setEnabled(sizable || lengthy);
    if (heightField_) heightField_->setEnabled(sizable);
    // A graphic with a settable length but no settable size shows its length in the width field
    // and leaves the height blank. When both can be set, width wins. setWidth decides by the same
    // rule, and the two must agree, or an edit would change something other than what is shown.
    if (lengthy && !sizable) {
        if (widthPrompt_) widthPrompt_->setStringValue(QVPositionInspectorString("Length:"));
        if (heightPrompt_) heightPrompt_->setStringValue("");
        show(widthField_.get(), document->stringFromScaledMeasurement(g->length()));
        show(heightField_.get(), "");
    } else {
        if (widthPrompt_) widthPrompt_->setStringValue(QVPositionInspectorString("Width:"));
        if (heightPrompt_) heightPrompt_->setStringValue(QVPositionInspectorString("Height:"));
        show(widthField_.get(), document->stringFromScaledMeasurement(bounds.size.width));
        show(heightField_.get(), document->stringFromScaledMeasurement(bounds.size.height));
    }
    if (rotationSlider_) {
        const bool rotatable = g->canBeRotated();
        rotationSlider_->setEnabled(rotatable);
        rotationSlider_->setDoubleValue(rotatable ? g->rotation() : 0);
    }

    // All four buttons stay off when the selected layer is permanent or the graphic is not found
    // in a stack.
    bool backwards = false, forwards = false;
    ZNRLayer* selected = selectedLayer();
    if (!(selected && selected->isPermanentLayer()) && stack) {
        const std::size_t n = stack->size();
        std::size_t i = 0;
        while (i < n && (*stack)[i].get() != g) ++i;
        // Index 0 is the back. Of three graphics the first can go forward, the middle one both
        // ways and the last backward; a graphic alone can do neither.
        if (i < n) {
            backwards = i > 0;
            forwards = i + 1 < n;
        }
    }
    if (sendToBackButton_) sendToBackButton_->setEnabled(backwards);
    if (sendBackwardButton_) sendBackwardButton_->setEnabled(backwards);
    if (bringForwardButton_) bringForwardButton_->setEnabled(forwards);
    if (bringToFrontButton_) bringToFrontButton_->setEnabled(forwards);
}

// Reads the sender's text as a measurement into *value and tells whether that worked. Callers load
// *value with the current measurement first and change nothing on false. A sender without a cell
// asks for a revert here.
bool QVPositionInspector::readField(Object* sender, float* value) {
    auto* control = dynamicCast<Control>(sender);
    Cell* cell = control ? control->selectedCell() : nullptr;
    if (!cell) {
        shouldRevert();
        return false;
    }
    return scaledMeasurementFromString(value, String::with(cell->stringValue()).get());
}

// Call this after the change, so that the name goes to the step just recorded; a graphic without
// an undo manager gets no name.
void QVPositionInspector::nameAction(ZNRGraphic* g, std::string_view format) {
    if (UndoManager* undo = g->undoManager())
        KLTSetActionNameWithFormat(undo, QVPositionInspectorString(format), g->localizedNameForUndo());
}

void QVPositionInspector::setOriginX(Object* sender) {
    ZNRGraphic* g = graphic();
    if (!g) return;
    const Point old = g->bounds().origin;
    float x = old.x;
    if (!readField(sender, &x)) return;
    // A value that is not a number counts as different.
    if (x == old.x) return shouldRevert();
    // x goes to the engine without the conversion that y needs; the old y is passed along because
    // the setter takes a whole point.
    g->setOrigin({x, old.y});
    nameAction(g, "set %@ x position");
    ok(this);
}

void QVPositionInspector::setOriginY(Object* sender) {
    ZNRGraphic* g = graphic();
    if (!g) return;
    const Point old = g->bounds().origin;
    const float shown = shownY(g);
    float y = shown;
    if (!readField(sender, &y)) return;
    // Compared in shown coordinates, as typed, so an unchanged value is not sent through the
    // conversion and its rounding.
    if (y == shown) return shouldRevert();
    g->setOrigin({old.x, originYForShownY(g, y)});
    nameAction(g, "set %@ y position");
    ok(this);
}

namespace {

// A text graphic that was sizing itself to its text stops once sized by hand.
void positionStopAutosizing(ZNRGraphic* g) {
    static const SEL autosize("setAutosizeToText:");
    // Graphics without this selector are left alone. The false is boxed because performSelector
    // hands over an object.
    if (g->respondsToSelector(autosize)) g->performSelector(autosize, Number::withBool(false).get());
}

} // namespace

void QVPositionInspector::setWidth(Object* sender) {
    ZNRGraphic* g = graphic();
    if (!g) return;
    const Size old = g->bounds().size;
    const bool sizable = g->canSetBoundsSize();
    if (!sizable && !g->canSetLength()) return shouldRevert();
    const float before = sizable ? old.width : g->length();
    float value = before;
    if (!readField(sender, &value)) return;
    if (value == before) return shouldRevert();
    if (sizable) g->setBoundsSize({value, old.height});
    else g->setLength(value);
    // The graphic may not take the value as given, so the result is read back: if nothing changed
    // there is no edit to name, and autosizing stays as it was.
    const float after = sizable ? g->bounds().size.width : g->length();
    if (after == before) return shouldRevert();
    positionStopAutosizing(g);
    nameAction(g, sizable ? "set %@ width" : "set %@ length");
    ok(this);
}

void QVPositionInspector::setHeight(Object* sender) {
    ZNRGraphic* g = graphic();
    if (!g) return;
    if (!g->canSetBoundsSize()) return shouldRevert();
    const Rect before = g->bounds();
    const Size old = before.size;
    float value = old.height;
    if (!readField(sender, &value)) return;
    if (value == old.height) return shouldRevert();
    g->setBoundsSize({old.width, value});
    // Read back because the graphic may adjust the height, and the correction below needs the
    // height really reached. From y 100 and height 50 to height 80, a kept origin would lift the
    // top from 150 to 180, so the origin moves to 150 - 80 = 70.
    const Rect after = g->bounds();
    if (after.size.height == old.height) return shouldRevert();
    // The top edge stays where Y puts it: the graphic grows or shrinks at its bottom.
    if (MaxY(after) != MaxY(before)) g->setOrigin({after.origin.x, MaxY(before) - after.size.height});
    positionStopAutosizing(g);
    nameAction(g, "set %@ height");
    ok(this);
}

void QVPositionInspector::setRotation(Object* sender) {
    ZNRGraphic* g = graphic();
    auto* control = dynamicCast<Control>(sender);
    if (!g || !control) return;
    Cell* cell = control->selectedCell();
    g->setRotation(cell ? cell->floatValue() : control->floatValue());
    nameAction(g, "set %@ rotation");
    ok(this);
}

// Shared by the four stacking actions. An open field edit is ended before the graphic is looked
// up, so whatever this triggers happens first. The layer moves lists of graphics, so the graphic
// is passed as a list of one; without a layer nothing is moved or named.
void QVPositionInspector::restack(bool (ZNRLayer::*move)(const std::vector<Ref<ZNRGraphic>>&),
                                  std::string_view format) {
    controlEndTextEditing();
    ZNRGraphic* g = graphic();
    ZNRLayer* layer = g ? g->layer() : nullptr;
    if (!layer) return;
    (layer->*move)({Ref<ZNRGraphic>(g)});
    nameAction(g, format);
    ok(this);
}

void QVPositionInspector::sendToBack(Object*) { restack(&ZNRLayer::sendGraphicsToBack, "send %@ to back"); }
void QVPositionInspector::sendBackward(Object*) { restack(&ZNRLayer::sendGraphicsBackward, "send %@ backwards"); }
void QVPositionInspector::bringForward(Object*) { restack(&ZNRLayer::bringGraphicsForward, "bring %@ forwards"); }
void QVPositionInspector::bringToFront(Object*) { restack(&ZNRLayer::bringGraphicsToFront, "bring %@ to front"); }
