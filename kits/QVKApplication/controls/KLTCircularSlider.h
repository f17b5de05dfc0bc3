#pragma once
// A dial: a slider over a circular slider cell (KLTCircularSliderCell),
// with tick marks at its divisions. A click on the value in its
// middle edits it when the title cell is editable; the typed value is held
// within the range and sent as the action.
#include "QVKApplication/controls/KLTEditingCellDelegate.h"
#include "appkit/Slider.h"

class KLTCircularSliderCell;

class NS_EXPORT KLTCircularSlider : public ns::Slider {
    NS_OBJECT(KLTCircularSlider, ns::Slider)
    struct Meta : ns::Slider::Meta {
        ns::Class* defaultCellClass() const override;
    };
    static void describeClass(ns::ClassBuilder<KLTCircularSlider>& b);

    KLTCircularSliderCell* circularCell() const;
    long numberOfDivisions() const;
    void setNumberOfDivisions(long count);
    // Editing the value's text (a double-click starts it).
    bool isEditingTitle() const;
    void editTitle(ns::Object* sender);
    // The title cell's action: the typed text becomes the value.
    void takeValueFromTitleCell(ns::Object* sender);

    void mouseDown(ns::Event* event) override;

protected:
    KLTCircularSlider() : KLTCircularSlider(ns::Rect{}) {}
    explicit KLTCircularSlider(ns::Rect frame);

private:
    ns::Ref<KLTEditingCellDelegate> editing_;
};
