/*
 * Turns an expression cell into the picture a drag well shows. The owner's cell is copied and
 * drawn into the well's image, which is rendered again when the size, the cell or the key look
 * changes. The frame and bounds setters let the base class take the new geometry first, because
 * the rendering reads bounds(). A key change only asks for a redraw; drawRect then compares the
 * look with the one last rendered.
 */
#include "QVKExpressionUI/KLTExpressionDragWell.h"

#include "QVKBasicApplication/KLTBezierPath.h"
#include "QVKExpression/KLTExpression.h"
#include "QVKExpressionUI/KLTExpression+UI.h"
#include "QVKExpressionUI/KLTExpressionCell.h"
#include "appkit/Color.h"
#include "appkit/Image.h"
#include "appkit/ImageCell.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

#include <algorithm>

NS_DEFINE_CLASS(KLTExpressionDragWell)

namespace {
// By the class table, so a plug-in's kind of node can name itself.
std::string toolTipOfClass(ns::Class* cls) {
    // toolTip is called on the class itself without arguments; a class that lacks it, or answers
    // something other than a string, gets the text of KLTExpressionClassToolTip.
    if (const ns::Method* method = cls->classMethodForSelector(ns::SEL("toolTip")))
        if (auto text = ns::dynamicCast<ns::String>(method->imp(cls, nullptr))) return text->string();
    return KLTExpressionClassToolTip(cls);
}
} // namespace

void KLTExpressionDragWell::describeClass(ns::ClassBuilder<KLTExpressionDragWell>& b) {
    NS_METHODS(b, awakeFromNib, updateImage, setImageFromExpressionCell, expressionCell, setBounds,
               setBoundsSize)
        .classMethod("_utilityImageCell", &KLTExpressionDragWell::utilityImageCell)
        .method("_windowChangedKeyState", &KLTExpressionDragWell::windowChangedKeyState);
}

KLTExpressionDragWell::~KLTExpressionDragWell() = default;

void KLTExpressionDragWell::awakeFromNib() {
    ns::Rect area = ns::InsetRect(bounds(), 2.0f, 1.0f);
    if (area.size.width <= 0 || area.size.height <= 0) return;
    auto image = ns::make<ns::Image>(area.size);
    image->lockFocus();
    ns::Rect whole = ns::MakeRect(0, 0, area.size.width, area.size.height);
    // The radius is half the height, up to 7 points: bounds 20 high leave 18 after the inset and
    // give min(9, 7) = 7, while bounds 12 high leave 10 and give 5.
    auto path = KLTBezierPath::bezierPathWithRoundedRect(whole, std::min(whole.size.height * 0.5f, 7.0f));
    ns::Color::colorWithCalibratedRed(0.8392157, 0.8392157, 1.0, 1.0)->set();
    path->fill();
    // Clipping to the path before the stroke keeps only the inner half of the line.
    path->addClip();
    path->setLineWidth(1.0f);
    ns::Color::darkGrayColor()->set();
    path->stroke();
    image->unlockFocus();
    setImage(image.get());
}

void KLTExpressionDragWell::updateImage() {
    ns::Rect area = ns::InsetRect(bounds(), 6.0f, 4.0f);
    // Bounds 12 wide or 8 high already leave nothing to draw; the former image and displayedState_
    // then stay.
    if (area.size.width <= 0 || area.size.height <= 0) return;
    auto image = ns::make<ns::Image>(area.size);
    image->setFlipped(true);
    image->lockFocus();
    ns::Rect whole = ns::MakeRect(0, 0, area.size.width, area.size.height);
    if (expressionCell_) {
        expressionCell_->drawWithFrame(whole, this);
    } else {
        ns::Color::redColor()->set();
        ns::BezierPath::fillRect(whole);
    }
    image->unlockFocus();
    image->setFlipped(false);
    displayedState_ = KLTExpressionCell::drawsAsKeyInView(this);
    setImage(image.get());
}

void KLTExpressionDragWell::setImageFromExpressionCell(KLTExpressionCell* cell) {
    // Passing the held cell back skips the copy but still renders, so a change made to it in place
    // shows. Null drops the cell and clears the tool tip.
    if (cell != expressionCell_.get())
        expressionCell_ = cell ? ns::dynamicCast<KLTExpressionCell>(cell->copy()) : nullptr;
    updateImage();
    KLTExpression* expression = expressionCell_ ? expressionCell_->expression() : nullptr;
    setToolTip(expression ? toolTipOfClass(expression->isa()) : std::string());
}

void KLTExpressionDragWell::setFrame(ns::Rect frame) {
    KLTDragWell::setFrame(frame);
    updateImage();
}

void KLTExpressionDragWell::setBounds(ns::Rect bounds) {
    View::setBounds(bounds);
    updateImage();
}

void KLTExpressionDragWell::setBoundsSize(ns::Size size) {
    View::setBoundsSize(size);
    updateImage();
}

ns::ImageCell* KLTExpressionDragWell::utilityImageCell() {
    // detach gives up the reference, so this one cell lives as long as the process. The wells
    // share it, so state set on it would show in each of them.
    static ns::ImageCell* cell = [] {
        auto made = ns::make<ns::ImageCell>();
        made->setEnabled(true);
        made->setImageFrameStyle(ns::ImageFrameGrayBezel);
        return made.detach();
    }();
    return cell;
}

void KLTExpressionDragWell::drawBackgroundInRect(ns::Rect) {
    utilityImageCell()->drawWithFrame(bounds(), this);
}

void KLTExpressionDragWell::windowChangedKeyState() {
    setNeedsDisplay(true);
}

void KLTExpressionDragWell::drawRect(ns::Rect rect) {
    if (KLTExpressionCell::drawsAsKeyInView(this) != displayedState_) updateImage();
    KLTDragWell::drawRect(rect);
}
