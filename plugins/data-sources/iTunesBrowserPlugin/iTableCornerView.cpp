/*
 * Paints the corner with the picture and stretching routine of the header cell, so the two match.
 * The picture is loaded once, at construction.
 */
#include "iTableCornerView.h"

#include "iTableColumnHeaderCell.h"

#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/Image.h"
#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

NS_DEFINE_CLASS(iTableCornerView)

void iTableCornerView::describeClass(ClassBuilder<iTableCornerView>&) {}

iTableCornerView::iTableCornerView(Rect frame) : View(frame), metalBg_(QViTunesMetalImage()) {}

void iTableCornerView::drawRect(Rect) {
    Rect b = bounds();
    QViTunesDrawMetal(metalBg_.get(), b);
    Ref<BezierPath> edge = BezierPath::bezierPath();
    edge->setLineWidth(1);
    // The half point centres the line inside the last column: at width 15, x = 14.5 covers 14 to
    // 15.
    edge->moveToPoint({b.origin.x + b.size.width - 0.5f, b.origin.y});
    edge->lineToPoint({b.origin.x + b.size.width - 0.5f, b.origin.y + b.size.height});
    Color::colorWithCalibratedWhite(0.2, 1)->setStroke();
    edge->stroke();
}
