#pragma once
// A drag well that offers one kind of expression node: it shows a copy of an
// expression cell's token (key or not as its window is) in a grey bezel, and
// its tool tip names the kind of node. What a drag carries is its delegate's
// business (KLTDragWellDelegate.h).
#include "QVKApplication/controls/KLTDragWell.h"

class KLTExpressionCell;
namespace ns {
class ImageCell;
}

class NS_EXPORT KLTExpressionDragWell : public KLTDragWell {
    NS_OBJECT(KLTExpressionDragWell, KLTDragWell)
    static void describeClass(ns::ClassBuilder<KLTExpressionDragWell>& b);

    ~KLTExpressionDragWell() override;

    // The placeholder shown until the owner gives the well a cell.
    void awakeFromNib();
    // Renders the held cell into the well's image (red without one).
    void updateImage();
    // Keeps a copy of `cell` (unless it is the one held), renders it and
    // takes the tool tip of its node's class.
    void setImageFromExpressionCell(KLTExpressionCell* cell);
    KLTExpressionCell* expressionCell() const { return expressionCell_.get(); }

    void setFrame(ns::Rect frame) override;
    void setBounds(ns::Rect bounds);
    void setBoundsSize(ns::Size size);
    bool isOpaque() const override { return false; }
    // The grey bezel every well sits in.
    static ns::ImageCell* utilityImageCell();
    void drawBackgroundInRect(ns::Rect rect) override;
    void windowChangedKeyState() override;
    void drawRect(ns::Rect rect) override;

protected:
    KLTExpressionDragWell() = default;
    explicit KLTExpressionDragWell(ns::Rect frame) : KLTDragWell(frame) {}

private:
    ns::Ref<KLTExpressionCell> expressionCell_;
    bool displayedState_ = false;
};
