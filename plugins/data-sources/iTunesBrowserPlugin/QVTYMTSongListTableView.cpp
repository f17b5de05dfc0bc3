/*
 * Paints the table's background in layers: the stripes go down first and the inherited selection
 * highlight over them. The grid is replaced by column lines alone.
 */
#include "QVTYMTSongListTableView.h"

#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cmath>

using namespace ns;

NS_DEFINE_CLASS(QVTYMTSongListTableView)

void QVTYMTSongListTableView::describeClass(ClassBuilder<QVTYMTSongListTableView>& b) {
    NS_METHODS(b, drawStripesInRect);
}

void QVTYMTSongListTableView::highlightSelectionInClipRect(Rect clipRect) {
    // Must come before the inherited call, or the stripes would cover the selection.
    drawStripesInRect(clipRect);
    KLTKeyDownTableView::highlightSelectionInClipRect(clipRect);
}

void QVTYMTSongListTableView::drawStripesInRect(Rect clipRect) {
    static const Ref<Color> stripe = Color::colorWithCalibratedRed(237 / 255.0, 243 / 255.0, 254 / 255.0, 1);
    const float height = rowHeight() + intercellSpacing().height;
    // A zero height would make the loop below step by nothing and never end.
    if (height <= 0) return;
    // Rows run down from the top: the even rows, from the one at the rect's top edge (or the next).
    long row = long(std::floor(clipRect.origin.y / height));
    // With a height of 20, a clip top of 50 gives row 2, so the first stripe starts at 40; a top
    // of 30 gives row 1, moved on to 2, again at 40.
    if (row % 2 != 0) ++row;
    stripe->setFill();
    for (float y = row * height; y < clipRect.origin.y + clipRect.size.height; y += 2 * height)
        BezierPath::fillRect(Rect{{clipRect.origin.x, y}, {clipRect.size.width, height}});
}

void QVTYMTSongListTableView::drawGridInClipRect(Rect) {
    Ref<BezierPath> lines = BezierPath::bezierPath();
    lines->setLineWidth(0.2f);
    for (int column = numberOfColumns() - 1; column >= 0; --column) {
        Rect r = rectOfColumn(column);
        // Half a point inside the column's right edge, so the line falls within the column.
        float x = r.origin.x + r.size.width - 0.5f;
        lines->moveToPoint({x, r.origin.y});
        lines->lineToPoint({x, r.origin.y + r.size.height});
    }
    Color::darkGrayColor()->setStroke();
    lines->stroke();
}
