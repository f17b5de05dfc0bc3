/*
 * Draws an expression as a rounded, shaded token with its name and, when there is a choice of
 * operations, a small triangle at the right. Drawing and hit testing both go from cell frame to
 * oval to interior, so the area that answers a click stays with the triangle. Object value and
 * expression are one thing, and setExpression keeps the two in step. The three blends are made
 * once and shared by all cells, while text attributes are built by each cell when first needed.
 */
#include "QVKExpressionUI/KLTExpressionCell.h"

#include "QVKBasicApplication/KLTBezierPath.h"
#include "QVKBasicApplication/KLTSimpleVerticalLinearBlend.h"
#include "QVKExpression/KLTExpression.h"
#include "appkit/AttributeNames.h"
#include "appkit/GraphicsContext.h"
#include "appkit/MutableParagraphStyle.h"
#include "appkit/Shadow.h"
#include "appkit/StringDrawing.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(KLTExpressionCell)

void KLTExpressionCell::describeClass(ns::ClassBuilder<KLTExpressionCell>& b) {
    NS_METHODS(b, expressionDisplayName, drawsOptionPopUp, ovalInset, optionPopUpWidth, ovalRectForCellFrame,
               interiorRectForOvalRect)
        .property("expression", &KLTExpressionCell::expression, &KLTExpressionCell::setExpression)
        .method("_drawFillInPath:isKey:", &KLTExpressionCell::drawFillInPath)
        .method("isHit:inRect:ofView:", &KLTExpressionCell::isHit)
        .classMethod("_keyColours", &KLTExpressionCell::keyColours)
        .classMethod("_graphiteKeyColours", &KLTExpressionCell::graphiteKeyColours)
        .classMethod("_nonKeyColours", &KLTExpressionCell::nonKeyColours)
        .classMethod("_sharedKeyBlend", &KLTExpressionCell::sharedKeyBlend)
        .classMethod("_sharedKeyGraphiteBlend", &KLTExpressionCell::sharedKeyGraphiteBlend)
        .classMethod("_sharedBlend", &KLTExpressionCell::sharedBlend);
}

KLTExpressionCell::KLTExpressionCell(const std::string& text) : ActionCell(text) {}

KLTExpressionCell::KLTExpressionCell(const KLTExpressionCell& other) : ActionCell(other) {
    // The copy's tree is its own, so editing it leaves the original's alone.
    if (other.expression_) setExpression(ns::dynamicCast<KLTExpression>(other.expression_->copy()).get());
}

KLTExpressionCell::~KLTExpressionCell() = default;

ns::Ref<ns::Object> KLTExpressionCell::copy() const {
    // Makes exactly this class, so a subclass has to override it to keep its own type, as
    // KLTDragExpressionCell does.
    return ns::make<KLTExpressionCell>(*this);
}

void KLTExpressionCell::setObjectValue(ns::Object* value) {
    // A value that is not an expression becomes null, and the cell then shows "<None>".
    setExpression(ns::dynamicCast<KLTExpression>(value));
}

void KLTExpressionCell::setExpression(KLTExpression* expression) {
    if (expression == expression_.get()) return;
    expression_ = ns::Ref<KLTExpression>(expression);
    // The base class is named on purpose. An unqualified call would reach the override above, come
    // back here and stop at the equality test, and the base value would never be set.
    ActionCell::setObjectValue(expression);
}

std::string KLTExpressionCell::expressionDisplayName() const {
    return expression_ ? expression_->displayName() : "<None>";
}

bool KLTExpressionCell::drawsOptionPopUp() const {
    // With a single supported operation there is nothing to choose, so no triangle is drawn and
    // isHit answers false.
    return expression_ && expression_->numberOfSupportedOperations() > 1;
}

namespace {

// Derives greys from the key colours by setting saturation to 0. Squaring the brightness deepens
// only the middle: 0.8 becomes 0.64, while 1.0 stays 1.0.
ns::Ref<ns::Array> greyVariants(bool squareBrightness) {
    auto keys = KLTExpressionCell::keyColours();
    std::vector<ns::Ref<ns::Color>> colours;
    for (std::size_t i = 0; i < keys->count(); ++i) {
        auto* key = static_cast<ns::Color*>(keys->objectAtIndex(i));
        double brightness = key->brightnessComponent();
        if (squareBrightness) brightness *= brightness;
        colours.push_back(
            ns::Color::colorWithCalibratedHue(key->hueComponent(), 0.0, brightness, key->alphaComponent()));
    }
    return ns::Array::with(colours);
}

ns::Ref<KLTSimpleBlend> blendOf(const ns::Array* colours) {
    // One position per colour, in the same order. The list passed in must not hold more than three
    // colours, or the index would run past this array.
    static const float positions[] = {0.0f, 0.45f, 1.0f};
    std::vector<KLTBlendStop> stops;
    for (std::size_t i = 0; i < colours->count(); ++i)
        stops.push_back(
            {ns::Ref<ns::Color>(static_cast<ns::Color*>(colours->objectAtIndex(i))), positions[i]});
    return ns::make<KLTSimpleVerticalLinearBlend>(std::move(stops));
}

// Shared for the life of the process, like the colours they are made of.
KLTSimpleBlend* keep(ns::Ref<KLTSimpleBlend> blend) {
    return blend.detach();
}

} // namespace

// Light, darker, light: the middle colour has brightness 0.8 and falls at position 0.45 of the
// blend. Both grey sets are computed from this list, so a change here alters all three blends.
ns::Ref<ns::Array> KLTExpressionCell::keyColours() {
    return ns::Array::with(std::vector<ns::Ref<ns::Color>>{
        ns::Color::colorWithCalibratedHue(0.6666667, 0.08, 1.0, 1.0),
        ns::Color::colorWithCalibratedHue(0.6666667, 0.1, 0.8, 1.0),
        ns::Color::colorWithCalibratedHue(0.6666667, 0.1, 1.0, 1.0),
    });
}

ns::Ref<ns::Array> KLTExpressionCell::graphiteKeyColours() {
    return greyVariants(true);
}

ns::Ref<ns::Array> KLTExpressionCell::nonKeyColours() {
    return greyVariants(false);
}

KLTSimpleBlend* KLTExpressionCell::sharedKeyBlend() {
    // Made on the first call only; later changes to the colours would not reach a blend that
    // already exists.
    static KLTSimpleBlend* blend = keep(blendOf(keyColours().get()));
    return blend;
}

KLTSimpleBlend* KLTExpressionCell::sharedKeyGraphiteBlend() {
    static KLTSimpleBlend* blend = keep(blendOf(graphiteKeyColours().get()));
    return blend;
}

KLTSimpleBlend* KLTExpressionCell::sharedBlend() {
    static KLTSimpleBlend* blend = keep(blendOf(nonKeyColours().get()));
    return blend;
}

KLTSimpleBlend* KLTExpressionCell::blendForKeyState(bool key, ns::ControlTint tint) {
    if (!key) return sharedBlend();
    // Tints numbered above blue, graphite among them, take the grey blend; blue and anything below
    // it take the coloured one.
    return tint > ns::BlueControlTint ? sharedKeyGraphiteBlend() : sharedKeyBlend();
}

// Fills the token, with a drop shadow unless the cell has no inset. The shadow belongs to the
// graphics state, so the state is saved before it is set and restored at the end; otherwise
// everything drawn later would cast it too.
void KLTExpressionCell::drawFillInPath(ns::BezierPath* path, bool key) const {
    bool casting = ovalInset() != 0.0f;
    if (casting) {
        ns::GraphicsContext::saveGraphicsState();
        auto shadow = ns::make<ns::Shadow>();
        shadow->setShadowOffset({0.0f, -1.0f});
        shadow->setShadowBlurRadius(2.5f);
        shadow->set();
        // The red only casts the shadow; the blend covers it.
        ns::Color::redColor()->set();
        path->fill();
    }
    // The tint is read at each draw, so a changed system setting shows the next time the cell is
    // drawn.
    blendForKeyState(key, ns::Color::currentControlTint())
        ->drawInRect(ns::InsetRect(path->bounds(), 0.0f, 1.0f), path);
    if (casting) ns::GraphicsContext::restoreGraphicsState();
}

// Places the token within the cell. With inset 0, a frame 100 by 30 shrinks to 98 by 26, then
// loses floor(8 * 0.5) = 4 at top and bottom and ends 98 by 18. Rounding down keeps the shift
// whole, so a frame 25 high gives 21, loses 1 at each side and ends 19 high.
ns::Rect KLTExpressionCell::ovalRectForCellFrame(ns::Rect frame) const {
    ns::Rect rect = ns::InsetRect(frame, 1.0f, 2.0f);
    // Leaves an oval at least 10 wide after the inset is taken off below, however narrow the
    // frame.
    rect.size.width = std::max(rect.size.width, ovalInset() + 10.0f);
    if (rect.size.height > 18.0f)
        rect = ns::InsetRect(rect, 0.0f, std::floor((rect.size.height - 18.0f) * 0.5f));
    rect.origin.x += ovalInset();
    rect.size.width -= ovalInset();
    return rect;
}

// Tells whether an event falls on the pop-up area, a strip optionPopUpWidth() wide at the right
// end of the interior and as high as the interior. The frame must be the one the cell was drawn
// with.
bool KLTExpressionCell::isHit(ns::Event* event, ns::Rect frame, ns::View* view) const {
    if (!drawsOptionPopUp() || !event || !view) return false;
    // A null source view stands for window coordinates, which is how the event gives its location.
    ns::Point point = view->convertPointFromView(event->locationInWindow(), nullptr);
    ns::Rect interior = interiorRectForOvalRect(ovalRectForCellFrame(frame));
    ns::Rect arrow = ns::MakeRect(ns::MaxX(interior) - optionPopUpWidth(), interior.origin.y,
                                  optionPopUpWidth(), interior.size.height);
    return ns::MouseInRect(point, arrow, view->isFlipped());
}

bool KLTExpressionCell::drawsAsKeyInView(const ns::View* view) {
    ns::Window* window = view ? view->window() : nullptr;
    // A window that can never become main, such as many panels, counts as key all the time;
    // without a window the answer is false.
    return window && (window->isKeyWindow() || !window->canBecomeMainWindow());
}

const ns::Dictionary* KLTExpressionCell::textAttributes() const {
    if (!textAttributes_) {
        auto attributes = ns::make<ns::MutableDictionary>();
        attributes->setObjectForKey(ns::Font::systemFontOfSize(ns::Font::smallSystemFontSize()).get(),
                                    ns::NSFontAttributeName);
        // The default style is shared and cannot be changed, so the line break mode is set on a
        // mutable copy.
        auto style = ns::dynamicCast<ns::MutableParagraphStyle>(
            ns::ParagraphStyle::defaultParagraphStyle()->mutableCopy());
        style->setLineBreakMode(ns::LineBreakMode::TruncatingTail);
        attributes->setObjectForKey(style.get(), ns::NSParagraphStyleAttributeName);
        attributes->setObjectForKey(ns::Color::controlTextColor().get(), ns::NSForegroundColorAttributeName);
        auto shadow = ns::make<ns::Shadow>();
        shadow->setShadowColor(ns::Color::whiteColor().get());
        shadow->setShadowOffset({0.0f, 0.0f});
        shadow->setShadowBlurRadius(1.5f);
        attributes->setObjectForKey(shadow.get(), ns::NSShadowAttributeName);
        textAttributes_ = ns::Ref<ns::Dictionary>(std::move(attributes));
    }
    return textAttributes_.get();
}

// Draws from back to front: fill, border, name, triangle. The outer save and restore confine the
// clip set here to this cell.
void KLTExpressionCell::drawWithFrame(ns::Rect frame, ns::View* view) {
    ns::Rect oval = ovalRectForCellFrame(frame);
    ns::Rect interior = interiorRectForOvalRect(oval);
    bool key = drawsAsKeyInView(view);
    // The corner radius is 5 but never more than half the height: an oval 18 high gets 5, one 8
    // high gets 4.
    auto path = KLTBezierPath::bezierPathWithRoundedRect(oval, std::min(oval.size.height * 0.5f, 5.0f));

    ns::GraphicsContext::saveGraphicsState();
    // Must come before the clip, which would cut off the shadow that falls outside the path.
    drawFillInPath(path.get(), key);
    path->addClip();
    // Twice as wide as the border that shows: the clip keeps the inner half.
    path->setLineWidth(2.0f);
    ns::Color::colorWithCalibratedRed(0.6313726, 0.6392157, 0.7568628, 0.8)->set();
    path->stroke();

    const ns::Dictionary* attributes = textAttributes();
    std::string name = expressionDisplayName();
    ns::Rect nameRect = interior;
    bool arrow = drawsOptionPopUp();
    // Takes the triangle's width off the name's room, so a long name is truncated before it
    // reaches the triangle.
    if (arrow) nameRect.size.width -= optionPopUpWidth();
    float nameHeight = ns::sizeWithAttributes(name, attributes).height;
    // Centres the name vertically: 13 high in an interior of 18 gives floor(2.5) = 2 off top and
    // bottom. A name taller than the interior keeps the full rectangle.
    if (nameRect.size.height > nameHeight)
        nameRect = ns::InsetRect(nameRect, 0.0f, std::floor((nameRect.size.height - nameHeight) * 0.5f));
    ns::drawInRectWithAttributes(name, nameRect, attributes);

    if (arrow) {
        static ns::Color* arrowShadowColour = ns::Color::colorWithCalibratedRed(1.0, 1.0, 1.0, 1.0).detach();
        ns::GraphicsContext::saveGraphicsState();
        auto shadow = ns::make<ns::Shadow>();
        shadow->setShadowOffset({0.0f, 0.5f});
        shadow->setShadowBlurRadius(2.0f);
        shadow->setShadowColor(arrowShadowColour);
        shadow->set();
        float right = ns::MaxX(interior), middle = ns::MidY(interior), width = optionPopUpWidth();
        auto triangle = ns::BezierPath::bezierPath();
        // The flat side lies 3 above the middle in a flipped view and the tip 3 below, so the
        // triangle points down there.
        triangle->moveToPoint({right, middle - 3.0f});
        triangle->lineToPoint({right - width, middle - 3.0f});
        triangle->lineToPoint({right - width * 0.5f, middle + 3.0f});
        triangle->closePath();
        ns::Color::blackColor()->set();
        triangle->fill();
        ns::GraphicsContext::restoreGraphicsState();
    }
    ns::GraphicsContext::restoreGraphicsState();
}
