#pragma once
// The line-width slider's cell: a fixed bar picture with a narrow black and
// white knob, and the value printed at the bar's right end. A double-click on
// the printed value edits it in place; a single click there waits out the
// double-click interval before it moves the knob, so a double-click never
// disturbs the value. How the value is printed and parsed is the delegate's,
// by selector, each asked with respondsToSelector: first:
// stringFromMeasurementForLineWidthSliderCell:,
// lineWidthSliderCell:measurement:forStringValue: (its float out-parameter
// travels as a FloatReference; a C++ delegate answers it through
// KLTLineWidthSliderMeasurementParsing, which enters the selector and is then
// called directly) and lineWidthSliderCell:setMeasurement:. Without one the
// value prints with two decimals and typed text is dropped.
#include "QuiveraUI/styles/controls/KLTLineWidthTextFieldCell.h"

#include "appkit/SliderCell.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Weak.h"

class KLTEditingCellDelegate;
class KLTLineWidthSliderCell;

class NS_EXPORT KLTLineWidthSliderMeasurementParsing {
public:
    virtual ~KLTLineWidthSliderMeasurementParsing();
    // "lineWidthSliderCell:measurement:forStringValue:": YES with the value
    // stored through `value` when `text` is acceptable.
    virtual bool lineWidthSliderCellMeasurementForStringValue(KLTLineWidthSliderCell* cell, float* value,
                                                              const std::string& text) = 0;

    // Enters the message in the table of T, a class deriving from this one.
    template <class T>
    static void enterMeasurementParsing(ns::ClassBuilder<T>& b) {
        b.method("lineWidthSliderCell:measurement:forStringValue:",
                 &KLTLineWidthSliderMeasurementParsing::lineWidthSliderCellMeasurementForStringValue);
    }
};

class NS_EXPORT KLTLineWidthSliderCell : public ns::SliderCell {
    NS_OBJECT(KLTLineWidthSliderCell, ns::SliderCell)
    static void describeClass(ns::ClassBuilder<KLTLineWidthSliderCell>& b);

    // The bar picture, the framework's image "KLTLineWidthSlider", loaded once.
    static ns::Image* backgroundImage();
    // The wait before a single click on the value moves the knob: the user's
    // double-click threshold when above 0, else 0.25 s.
    static double doubleClickInterval();

    ns::Object* delegate() const { return delegate_.get(); }
    void setDelegate(ns::Object* delegate) { delegate_ = delegate; }

    ns::Size cellSizeForBounds(ns::Rect bounds) const override;
    ns::Size cellSize() const override { return cellSizeForBounds(ns::Rect{}); }
    float knobThickness() const override { return 7; }
    int isVertical() const override { return 0; }
    // The bar picture's place: (2, 2), the picture's size.
    ns::Rect drawingRect() const;
    std::string descriptionStringValue() const;
    KLTLineWidthTextFieldCell* textCell();
    ns::Rect textRect() const { return textRect_; }
    bool isEditingTextCell() const { return isEditingTextCell_; }
    // The text cell's action when its editing ends: the typed value is committed.
    void setValueFromTextCell(ns::Object* sender);
    void drawStringInRect(ns::Rect rect) const;
    void drawBarInside(ns::Rect rect, bool flipped) const override;
    bool trackMouse(ns::Event* event, ns::Rect frame, ns::View* view, bool untilMouseUp) override;
    ns::Rect knobRectFlipped(bool flipped) const override;
    double valueForPoint(ns::Point point) const override;
    void drawWithFrame(ns::Rect frame, ns::View* view) override;
    void drawKnob(ns::Rect knobRect) const override;
    // The text cell's natural size, right-aligned in `rect` and centred vertically.
    ns::Rect textCellFrameInRect(ns::Rect rect) const;

    ns::Ref<Object> copy() const override;

protected:
    KLTLineWidthSliderCell() : KLTLineWidthSliderCell(std::string()) {}
    explicit KLTLineWidthSliderCell(const std::string& text);
    KLTLineWidthSliderCell(const KLTLineWidthSliderCell& other);
    ~KLTLineWidthSliderCell() override;

private:
    // The delegate's parse of typed text, which it answers.
    bool parsedMeasurement(ns::Object* delegate, float* value, const std::string& text);
    double clampedValue() const;
    // Double-click on the value: edit it in place; answers whether the press is done.
    bool editTextCell(ns::Event* event, ns::View* view);
    // A single click on the value: true when the mouse went up within the interval.
    bool mouseWentUpBeforeDoubleClickInterval() const;
    void endTextCellEditing(ns::View* view);

    ns::Weak<ns::Object> delegate_;
    ns::Ref<KLTLineWidthTextFieldCell> textCell_;
    ns::Ref<KLTEditingCellDelegate> editing_;
    mutable ns::Rect textRect_{};
    bool isEditingTextCell_ = false;
};
