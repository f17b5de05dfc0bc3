/*
 * Shows one colour in a control that can be clicked to become active, dragged from and dropped on.
 * The active wells are kept in a process-wide list, and a process-wide hook is called with a well
 * each time activate() runs on it, which is how the colour panel learns of it. A press is tracked
 * in mouseDown and ends either in dragColor or, on release inside the well, in an activation or
 * deactivation. For a drop, operationFor decides in all three destination methods whether the well
 * takes it, and a colour taken that way also sends the action.
 */
#include "appkit/ColorWell.h"

#include "appkit/BezierPath.h"
#include "appkit/Color+Pasteboard.h"
#include "appkit/Color.h"
#include "appkit/ColorPanel.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "appkit/MouseTracker.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/Window.h"
#include "foundation/runtime/ProcessReset.h"

#include <algorithm>
#include <cmath>

namespace ns {

NS_DEFINE_CLASS_NAMED(ColorWell, "NSColorWell")

namespace {
// How far the mouse moves with the button down before a click becomes a drag.
constexpr float dragThreshold = 3;
constexpr float wellSwatchSize = 12;

// Weak entries, in order of activation: being listed does not keep a well alive, so readers must
// expect entries whose well is gone.
std::vector<Weak<ColorWell>>& activeWells() {
    static std::vector<Weak<ColorWell>> wells;
    return wells;
}

ColorWell::ColorPanelHook& panelHook() {
    static ColorWell::ColorPanelHook hook;
    // The initialiser runs once, on the first call, and registers a reset that clears both the
    // hook and the list of wells. activate() calls panelHook() after adding a well, so the reset
    // is in place once the list has been filled.
    static bool registered = [] {
        addProcessReset([] {
            panelHook() = nullptr;
            activeWells().clear();
        });
        return true;
    }();
    (void)registered;
    return hook;
}
} // namespace

void ColorWell::describeClass(ClassBuilder<ColorWell>& b) {
    NS_METHODS(b, takeColorFrom, activate, deactivate, isActive, draggingSourceOperationMaskForLocal,
               draggingEntered, draggingUpdated, performDragOperation)
        .property("color", &ColorWell::color, &ColorWell::setColor)
        .property("bordered", &ColorWell::isBordered, &ColorWell::setBordered);
}

// Starts white because drawRect and dragColor use color_ without a null test; setColor keeps that
// true by ignoring null.
ColorWell::ColorWell(Rect frame) : Control(frame), color_(Color::whiteColor()) {
    registerForDraggedTypes({NSColorPboardType});
}

ColorWell::~ColorWell() {
    auto& wells = activeWells();
    // Entries that already read as null go too, so this works whether or not the weak reference to
    // this well has been cleared by now.
    std::erase_if(wells, [this](const Weak<ColorWell>& w) { return !w.get() || w.get() == this; });
}

void ColorWell::setColor(Color* color) {
    if (!color) return; // a well always shows some colour
    color_ = color;
    setNeedsDisplay(true);
}

void ColorWell::takeColorFrom(Object* sender) {
    if (!sender || !sender->respondsToSelector("color")) return;
    // An answer that is null or no Color leaves the well as it was. The action is not sent, unlike
    // after a drop.
    if (auto* color = dynamicCast<Color>(sender->performSelector("color").get())) setColor(color);
}

void ColorWell::setBordered(bool flag) {
    bordered_ = flag;
    setNeedsDisplay(true);
}

void ColorWell::activate(bool exclusive) {
    // Walks the copy made by activeColorWells(), since deactivate() erases from the list itself
    // and would invalidate an iteration over it.
    if (exclusive)
        for (ColorWell* other : activeColorWells())
            if (other != this) other->deactivate();
    if (!active_) {
        active_ = true;
        activeWells().push_back(Weak<ColorWell>(this));
        setNeedsDisplay(true);
    }
    // Called for a well that was active already as well, so activating it again brings its colour
    // back to the panel.
    if (auto& hook = panelHook()) hook(this);
}

void ColorWell::deactivate() {
    if (!active_) return;
    active_ = false;
    std::erase_if(activeWells(), [this](const Weak<ColorWell>& w) { return !w.get() || w.get() == this; });
    setNeedsDisplay(true);
}

std::vector<ColorWell*> ColorWell::activeColorWells() {
    // The pointers do not own their wells, so use them at once rather than store them.
    std::vector<ColorWell*> wells;
    for (const auto& well : activeWells())
        if (ColorWell* w = well.get()) wells.push_back(w);
    return wells;
}

void ColorWell::setColorPanelHook(ColorPanelHook hook) { panelHook() = std::move(hook); }

// ---- clicks and drags

void ColorWell::mouseDown(Event* event) {
    if (!isEnabled()) return;
    // The drag and the activation can run code that releases the well while the handlers still use
    // it.
    Ref<ColorWell> keep(this);
    Point start = event->locationInWindow();
    if (!window()) return;
    MouseTracker()
        .onDrag([&](Event* drag) {
            Point at = drag->locationInWindow();
            if (std::hypot(at.x - start.x, at.y - start.y) < dragThreshold) return true;
            dragColor(event);
            return false;
        })
        .onUp([&](Event* up) {
            // A release outside the well cancels the click. A borderless well can be dragged from
            // but not clicked.
            if (!bordered_ || !mouseInRect(convertPointFromView(up->locationInWindow(), nullptr), bounds()))
                return false;
            // Shift adds this well to the active ones. An active well takes the other branch even
            // with Shift down, and is deactivated there.
            if (event->modifierFlags() & ShiftKeyMask && !active_)
                activate(false);
            else
                performClick(this);
            return false;
        })
        .track();
}

void ColorWell::performClick(Object*) {
    if (!isEnabled() || !bordered_) return;
    if (active_)
        return deactivate();
    // A click or key press opens the colour panel bound to the well, also
    // before anything else has made the panel (which then shows each well activated).
    if (!panelHook()) ColorPanel::sharedColorPanel();
    activate(true);
}

// ---- the keyboard

bool ColorWell::becomeFirstResponder() {
    // drawRect paints the focus ring from the window's first responder, so gaining and losing the
    // keyboard both need a redraw.
    setNeedsDisplay(true);
    return true;
}

bool ColorWell::resignFirstResponder() {
    setNeedsDisplay(true);
    return true;
}

void ColorWell::keyDown(Event* event) {
    constexpr unsigned chorded = CommandKeyMask | ControlKeyMask | AlternateKeyMask;
    const char16_t key = event->firstCharacter();
    const bool clicks = key == u' ' || key == CarriageReturnCharacter || key == EnterCharacter;
    // Shift is not among the chorded keys, so Shift-Space clicks too, though through performClick,
    // which activates exclusively. A disabled well leaves the key to Control.
    if (clicks && !(event->modifierFlags() & chorded) && isEnabled()) return performClick(this);
    Control::keyDown(event);
}

void ColorWell::dragColor(Event* event) {
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
    pasteboard->declareTypes({NSColorPboardType}, this);
    ColorWriteToPasteboard(color_.get(), pasteboard);
    auto swatch = make<Image>(Size{wellSwatchSize, wellSwatchSize});
    // Until unlockFocus, drawing goes into the image instead of the window, so the two calls must
    // stay paired.
    swatch->lockFocus();
    color_->drawSwatchInRect({{0, 0}, {wellSwatchSize, wellSwatchSize}});
    swatch->unlockFocus();
    Point at = convertPointFromView(event->locationInWindow(), nullptr);
    // Centres the swatch on the pointer: a press at (50, 20) puts the origin of the 12-point image
    // at (44, 14).
    at = {at.x - wellSwatchSize / 2, at.y - wellSwatchSize / 2};
    dragImage(swatch.get(), at, {0, 0}, event, pasteboard, this, true);
}

// A colour given to graphics is a generic operation to the page's drop
// handlers; another well copies it.
unsigned ColorWell::draggingSourceOperationMaskForLocal(bool) { return DragOperationCopy | DragOperationGeneric; }

unsigned ColorWell::operationFor(DraggingInfo* info) const {
    // A well refuses its own colour, so dropping a drag back where it began changes nothing and
    // sends no action.
    if (!info || !isEnabled() || info->draggingSource() == this) return DragOperationNone;
    Pasteboard* pasteboard = info->draggingPasteboard();
    if (!pasteboard || pasteboard->availableTypeFromArray({NSColorPboardType}).empty()) return DragOperationNone;
    DragOperation mask = info->draggingSourceOperationMask();
    // Copy wins when the source allows both; a source allowing just Generic gets Generic, and one
    // allowing neither gets 0, a refusal.
    return (mask & DragOperationCopy) ? DragOperationCopy : (mask & DragOperationGeneric);
}

unsigned ColorWell::draggingEntered(DraggingInfo* info) { return operationFor(info); }
unsigned ColorWell::draggingUpdated(DraggingInfo* info) { return operationFor(info); }

bool ColorWell::performDragOperation(DraggingInfo* info) {
    // Asked again at the drop, as the well may have been disabled since the last update.
    if (operationFor(info) == DragOperationNone) return false;
    Ref<Color> color = ColorFromPasteboard(info->draggingPasteboard());
    // The pasteboard can list the colour type and still yield no colour; the well then keeps its
    // own and sends nothing.
    if (!color) return false;
    setColor(color.get());
    sendActionTo(action(), target());
    return true;
}

void ColorWell::drawRect(Rect) {
    if (!GraphicsContext::currentContext()) return;
    Rect swatch = bounds();
    if (bordered_) {
        (active_ ? Color::selectedControlColor() : Color::controlColor())->setFill();
        RectFill(swatch);
        Color::controlShadowColor()->setFill();
        FrameRect(swatch);
        // From here on `swatch` is the inner area, so the veil below covers the colour and leaves
        // the border, which shows the active state, clear.
        swatch = InsetRect(swatch, 4, 4);
    }
    color_->drawSwatchInRect(swatch);
    if (!isEnabled()) {
        // Veiled, so a well that takes no colour does not look as if it did.
        Color::controlColor()->colorWithAlphaComponent(0.6)->setFill();
        BezierPath::fillRect(swatch);
    }
    if (window() && window()->firstResponder() == this && window()->isKeyWindow()) {
        Color::keyboardFocusIndicatorColor()->setStroke();
        Ref<BezierPath> ring = BezierPath::bezierPathWithRect(InsetRect(bounds(), 1, 1));
        ring->setLineWidth(2);
        ring->stroke();
    }
}

} // namespace ns
