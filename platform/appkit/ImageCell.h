/*
 * Declares a cell whose frame style, alignment and scaling are plain stored values, read when the
 * cell is measured or drawn. Their setters store and do nothing more, so they ask for no redraw.
 */
#pragma once
// The cell of image views: an image (its object value) drawn in a frame style,
// aligned and scaled within the cell.
#include "appkit/Cell.h"

namespace ns {

enum ImageFrameStyle : int { ImageFrameNone = 0, ImageFramePhoto = 1, ImageFrameGrayBezel = 2, ImageFrameGroove = 3,
                             ImageFrameButton = 4 };
// The numbers follow no geometric order, so compare by name. A value outside this list is placed
// as centred.
enum ImageAlignment : int { ImageAlignCenter = 0, ImageAlignTop = 1, ImageAlignTopLeft = 2, ImageAlignTopRight = 3,
                            ImageAlignLeft = 4, ImageAlignBottom = 5, ImageAlignBottomLeft = 6,
                            ImageAlignBottomRight = 7, ImageAlignRight = 8 };
// ScaleProportionally shrinks but does not enlarge, ScaleProportionallyUpOrDown does both, and
// ScaleToFit may distort the image.
enum ImageScaling : int { ScaleProportionally = 0, ScaleToFit = 1, ScaleNone = 2, ScaleProportionallyUpOrDown = 3 };

class NS_EXPORT ImageCell : public Cell {
    NS_OBJECT(ImageCell, Cell)
    static void describeClass(ClassBuilder<ImageCell>& b);

    static Ref<ImageCell> imageCell(Image* image) { return make<ImageCell>(image); }

    // The value is the image: setting either sets both.
    void setImage(Image* image) override;
    void setObjectValue(Object* value) override;

    ImageFrameStyle imageFrameStyle() const { return frameStyle_; }
    void setImageFrameStyle(ImageFrameStyle style) { frameStyle_ = style; }
    ImageAlignment imageAlignment() const { return alignment_; }
    void setImageAlignment(ImageAlignment alignment) { alignment_ = alignment; }
    ImageScaling imageScaling() const { return scaling_; }
    void setImageScaling(ImageScaling scaling) { scaling_ = scaling; }

    Rect imageRectForBounds(Rect bounds) const override;
    Size cellSize() const override;
    void drawWithFrame(Rect frame, View* view) override;

    // The defaulted copy constructor carries the three fields below along, and would do the same
    // for a new one.
    Ref<Object> copy() const override { return make<ImageCell>(*this); }

protected:
    ImageCell() { setType(ImageCellType); }
    // Goes through setObjectValue so that value and image agree from the start; inside a
    // constructor the call reaches this class's version.
    explicit ImageCell(Image* image) : Cell(image) { setObjectValue(image); }
    ImageCell(const ImageCell& other) = default;
    Size borderSize() const override;

private:
    ImageFrameStyle frameStyle_ = ImageFrameNone;
    ImageAlignment alignment_ = ImageAlignCenter;
    ImageScaling scaling_ = ScaleProportionally;
};

} // namespace ns
