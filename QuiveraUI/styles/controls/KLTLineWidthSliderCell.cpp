/*
 * Draws a fixed-size bar picture with a knob and the printed value, and decides for each press
 * whether it edits that value or moves the knob. Drawing the value stores its rectangle in
 * textRect_, which trackMouse uses for hit testing and editTextCell for placing the editor, so the
 * value must have been drawn before a click can find it. When editing ends, the text cell's action
 * runs setValueFromTextCell, which has the delegate parse the text and then either hands it the
 * number or sets the slider and sends its action. isEditingTextCell_ keeps the printed value from
 * being drawn while the editor is open.
 */
#include "QuiveraUI/styles/controls/KLTLineWidthSliderCell.h"

#include "QuiveraUI/QuiveraUIFramework.h"

#include "QVKApplication/controls/KLTEditingCellDelegate.h"
#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/Control.h"
#include "appkit/Event.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "appkit/Nib.h"
#include "appkit/SelectorCall.h"
#include "appkit/Text.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(KLTLineWidthSliderCell)

using namespace ns;

KLTLineWidthSliderMeasurementParsing::~KLTLineWidthSliderMeasurementParsing() = default;

void KLTLineWidthSliderCell::describeClass(ClassBuilder<KLTLineWidthSliderCell>& b) {
    b.version(1);
    NS_METHODS(b, backgroundImage, drawingRect, descriptionStringValue, textCell, drawStringInRect,
               textCellFrameInRect, isEditingTextCell)
        .method("setValueFromTextCell:", &KLTLineWidthSliderCell::setValueFromTextCell)
        .property("delegate", &KLTLineWidthSliderCell::delegate, &KLTLineWidthSliderCell::setDelegate);
}

KLTLineWidthSliderCell::KLTLineWidthSliderCell(const std::string&) {}

// The copy shares the delegate but not the text cell, whose target is the original: sharing it
// would send the copy's edits there. The copy makes its own in textCell().
KLTLineWidthSliderCell::KLTLineWidthSliderCell(const KLTLineWidthSliderCell& other)
    : SliderCell(other), delegate_(other.delegate_.get()) {}

KLTLineWidthSliderCell::~KLTLineWidthSliderCell() = default;

Ref<Object> KLTLineWidthSliderCell::copy() const { return make<KLTLineWidthSliderCell>(*this); }

Image* KLTLineWidthSliderCell::backgroundImage() {
    static Ref<Image> picture = [] {
        Bundle* bundle = Bundle::bundleForClass(QuiveraUIFramework::classObject());
        Ref<Image> image = bundle ? Image::imageNamedInBundle("KLTLineWidthSlider", bundle) : nullptr;
        // An empty image of the same role stands in when the picture can't be loaded, so sizes and
        // knob travel stay usable.
        return image ? image : make<Image>(Size{120, 14});
    }();
    return picture.get();
}

double KLTLineWidthSliderCell::doubleClickInterval() {
    double threshold = UserDefaults::standardUserDefaults()->doubleForKey("com.apple.mouse.doubleClickThreshold");
    return threshold > 0 ? threshold : 0.25;
}

Size KLTLineWidthSliderCell::cellSizeForBounds(Rect) const {
    Size picture = backgroundImage()->size();
    // Two points of margin on each side match the (2, 2) origin in drawingRect: a 120 by 14
    // picture gives a 124 by 18 cell.
    return {picture.width + 4, picture.height + 4};
}

Rect KLTLineWidthSliderCell::drawingRect() const { return {{2, 2}, backgroundImage()->size()}; }

std::string KLTLineWidthSliderCell::descriptionStringValue() const {
    static const SEL print("stringFromMeasurementForLineWidthSliderCell:");
    if (Object* delegate = this->delegate(); delegate && delegate->respondsToSelector(print)) {
        Ref<Object> text = delegate->performSelector(print, const_cast<KLTLineWidthSliderCell*>(this));
        // A delegate answer that is null or no string falls through to the two-decimal form, where
        // 1.5 prints as "1.50".
        if (text && text->textIfString()) return *text->textIfString();
    }
    return format("%.2f", floatValue());
}

KLTLineWidthTextFieldCell* KLTLineWidthSliderCell::textCell() {
    if (!textCell_) {
        textCell_ = KLTLineWidthTextFieldCell::textCell("");
        textCell_->setControlSize(controlSize());
        textCell_->setFont(Font::boldSystemFontOfSize(10).get());
        textCell_->setTextColor(Color::whiteColor().get());
        textCell_->setWraps(false);
        textCell_->setAlignment(TextAlignment::Right);
        textCell_->setEditable(true);
        textCell_->setBezeled(false);
        textCell_->setBordered(false);
        textCell_->setDrawsBackground(false);
        // The action together with sending it on end of editing is what brings typed text back to
        // this cell; without either, an edit would end with no effect.
        setTargetAction(textCell_.get(), this, NS_ACTION(KLTLineWidthSliderCell::setValueFromTextCell));
        textCell_->setSendsActionOnEndEditing(true);
    }
    return textCell_.get();
}

bool KLTLineWidthSliderCell::parsedMeasurement(Object* delegate, float* value, const std::string& text) {
    // A C++ parser gets the float pointer directly; any other delegate gets the message with the
    // pointer boxed, and its boxed answer is turned back into a bool.
    if (auto* parser = dynamic_cast<KLTLineWidthSliderMeasurementParsing*>(delegate))
        return parser->lineWidthSliderCellMeasurementForStringValue(this, value, text);
    Ref<Object> answer;
    sendWithArguments(delegate, SEL("lineWidthSliderCell:measurement:forStringValue:"),
                      {this, toObject(value).get(), String::with(text).get()}, &answer);
    return fromObject<bool>(answer.get());
}

void KLTLineWidthSliderCell::setValueFromTextCell(Object*) {
    // The delegate and the action's target run arbitrary code that may drop the last outside
    // reference, and members are still written afterwards.
    Ref<KLTLineWidthSliderCell> keep(this);
    Object* delegate = this->delegate();
    static const SEL parse("lineWidthSliderCell:measurement:forStringValue:");
    if (delegate && delegate->respondsToSelector(parse)) {
        float value = 0;
        if (parsedMeasurement(delegate, &value, textCell()->stringValue())) {
            static const SEL apply("lineWidthSliderCell:setMeasurement:");
            // A delegate that takes the measurement itself replaces the default path: here the
            // slider's own value stays as it is and no action is sent.
            if (delegate->respondsToSelector(apply)) {
                delegate->performSelector(apply, this, Number::withFloat(value).get());
            } else {
                setFloatValue(value);
                if (auto* control = dynamicCast<Control>(controlView())) control->sendActionTo(action(), target());
            }
        }
    }
    // Reached for rejected text as well; the redraw then prints the unchanged value again.
    isEditingTextCell_ = false;
    editing_ = nullptr;
    if (auto* view = dynamicCast<View>(controlView())) view->setNeedsDisplay(true);
}

Rect KLTLineWidthSliderCell::textCellFrameInRect(Rect rect) const {
    Size size = const_cast<KLTLineWidthSliderCell*>(this)->textCell()->cellSizeForBounds(rect);
    // In a 120 by 14 bar at (2, 2), a 30 by 12 text starts at x = 2 + 120 - 30 = 92 and y = 2 +
    // (14 - 12) / 2 = 3.
    return IntegralRect(
        {{rect.origin.x + rect.size.width - size.width, rect.origin.y + (rect.size.height - size.height) / 2}, size});
}

void KLTLineWidthSliderCell::drawStringInRect(Rect rect) const {
    auto* self = const_cast<KLTLineWidthSliderCell*>(this);
    KLTLineWidthTextFieldCell* text = self->textCell();
    text->setStringValue(descriptionStringValue());
    // Stored even though drawing is const, because clicks and the in-place editor rely on the
    // place last drawn.
    textRect_ = textCellFrameInRect(rect);
    text->drawWithFrame(textRect_, dynamicCast<View>(controlView()));
}

void KLTLineWidthSliderCell::drawBarInside(Rect rect, bool) const {
    Color::controlBackgroundColor()->setFill();
    RectFill(rect);
    Rect bar = drawingRect();
    backgroundImage()->drawInRect(bar, Rect{}, CompositeCopy, 1.0f);
    // While editing, the field editor shows the text, and skipping this also leaves textRect_
    // where the editor was opened.
    if (!isEditingTextCell_) drawStringInRect(bar);
}

double KLTLineWidthSliderCell::clampedValue() const {
    double value = doubleValue();
    // Keeps the knob on the bar when the value lies outside the range; the stored value is not
    // changed.
    return value > maxValue() ? maxValue() : std::max(minValue(), value);
}

Rect KLTLineWidthSliderCell::knobRectFlipped(bool) const {
    Size size = cellSize();
    double range = maxValue() - minValue();
    // An empty range would divide by zero, so the knob rests at the left end.
    double fraction = range != 0 ? (clampedValue() - minValue()) / range : 0;
    // The travel is the width less a one-point edge on each side and the 7-point knob. At width
    // 124 that is 115, so a value halfway gives floor(57.5) + 1 = 58.
    float x = static_cast<float>(std::floor(fraction * (size.width - 2 - 7))) + 1;
    return {{x, 1}, {7, size.height - 2}};
}

double KLTLineWidthSliderCell::valueForPoint(Point point) const {
    float travel = cellSize().width - 2 - 7;
    // Inverse of knobRectFlipped: taking off the edge and half the knob puts the knob's centre
    // under the pointer. At width 124, x = 62 gives (62 - 4.5) / 115 = 0.5. Points beyond the ends
    // clamp to the minimum or maximum. The constants here and there must change together.
    double fraction = travel > 0 ? std::clamp((point.x - 1 - 3.5) / travel, 0.0, 1.0) : 0;
    return minValue() + (maxValue() - minValue()) * fraction;
}

void KLTLineWidthSliderCell::drawKnob(Rect knob) const {
    Color::blackColor()->set();
    FrameRect(InsetRect(knob, 1, 1));
    Color::whiteColor()->set();
    FrameRect(InsetRect(knob, 2, 2));
}

void KLTLineWidthSliderCell::drawWithFrame(Rect frame, View* view) {
    SliderCell::drawWithFrame(frame, view);
    if (!isEditingTextCell_ || !GraphicsContext::currentContext()) return;
    // The focus ring style stays in force for later drawing, so it is confined to this fill by
    // saving and restoring the state.
    GraphicsContext::saveGraphicsState();
    SetFocusRingStyle(FocusRingBelow);
    Color::greenColor()->set();
    RectFill(textRect_);
    GraphicsContext::restoreGraphicsState();
}

bool KLTLineWidthSliderCell::editTextCell(Event* event, View* view) {
    Window* window = view->window();
    KLTLineWidthTextFieldCell* text = textCell();
    // Every path answers true, which ends the press, so a double-click on the value never goes on
    // to move the knob.
    if (!window || !text->isEditable()) return true;
    editing_ = KLTEditingCellDelegate::withCell(text);
    view->setNeedsDisplay(true);
    // Set before the editor opens and undone if it fails, so that a redraw in between doesn't
    // print the value under the editor.
    isEditingTextCell_ = true;
    text->setStringValue(descriptionStringValue());
    if (!editing_->editInView(view, textRect_)) {
        // The window kept its first responder: a double-click on the value does nothing.
        isEditingTextCell_ = false;
        editing_ = nullptr;
        return true;
    }
    window->makeKeyWindow();
    // Must follow editInView, as only then is the field editor set up for this cell; its white
    // text is recoloured here.
    text->setUpFieldEditorAttributes(dynamicCast<Text>(window->fieldEditor(false, text)));
    (void)event;
    return true;
}

bool KLTLineWidthSliderCell::mouseWentUpBeforeDoubleClickInterval() const {
    Application* app = Application::sharedApplication();
    // The periodic event serves as the timeout: the wait ends with it, a drag or the mouse-up,
    // whichever comes first.
    Event::startPeriodicEventsAfterDelay(doubleClickInterval(), 10);
    Ref<Event> next = app->nextEventMatchingMask(PeriodicMask | LeftMouseDraggedMask | LeftMouseUpMask,
                                                 RunLoop::DistantFuture, NSEventTrackingRunLoopMode, false);
    Event::stopPeriodicEvents();
    // The wait only peeked. The timer's own event is removed, while a drag or mouse-up stays
    // queued for whoever handles it next, such as the slider's tracking.
    if (next && next->type() == EventType::Periodic)
        app->nextEventMatchingMask(PeriodicMask, 0, NSEventTrackingRunLoopMode, true);
    return next && next->type() == EventType::LeftMouseUp;
}

void KLTLineWidthSliderCell::endTextCellEditing(View* view) {
    // What was typed is committed: the field editor's end sends the text cell's action.
    Window* window = view ? view->window() : nullptr;
    // Asks the editor to resign first and forces the end only if it is still editing. The commit
    // may run setValueFromTextCell, which clears editing_, so it is tested again before each use.
    if (window && editing_ && editing_->isEditing()) window->makeFirstResponder(window);
    if (window && editing_ && editing_->isEditing()) window->endEditingFor(view);
    isEditingTextCell_ = false;
    editing_ = nullptr;
}

bool KLTLineWidthSliderCell::trackMouse(Event* event, Rect frame, View* view, bool untilMouseUp) {
    if (!event || !view) return false;
    Ref<KLTLineWidthSliderCell> keep(this);
    Point point = view->convertPointFromView(event->locationInWindow(), nullptr);
    if (textCell_ && !isEditingTextCell_ && textCell_->isSelectable() && PointInRect(point, textRect_)) {
        // The first click of a double-click arrives with count 1 and returns below once the mouse
        // is up; the second arrives with count 2 and opens the editor.
        if (event->clickCount() == 2) return editTextCell(event, view);
        if (mouseWentUpBeforeDoubleClickInterval()) return true;
    }
    // Typed text is committed before tracking starts; later, it would overwrite the value the knob
    // was just dragged to.
    if (isEditingTextCell_) endTextCellEditing(view);
    return SliderCell::trackMouse(event, frame, view, untilMouseUp);
}
