#pragma once
// One cell of the tool box's palette: a tool (tool type 0, the tool as its
// represented object) or an engine graphic class (tool type 1, the class).
// A cell shows its image with a soft shadow, or its title in small type; the
// selected cell sits on a rounded plate, tinted while the cell is stuck
// (its tool then stays selected after use).
#include "appkit/ButtonCell.h"
#include "appkit/Color.h"

namespace ns {
class Image;
}

class NS_EXPORT QVToolBoxCell : public ns::ButtonCell {
    NS_OBJECT(QVToolBoxCell, ns::ButtonCell)
    static void describeClass(ns::ClassBuilder<QVToolBoxCell>& b);

    enum ToolType : long { ToolCell = 0, GraphicClassCell = 1 };

    static ns::Ref<QVToolBoxCell> toolBoxCell() { return ns::make<QVToolBoxCell>(); }

    long toolType() const { return tag(); }
    void setToolType(long type) { setTag(type); }

    ns::Image* baseImage() const { return baseImage_.get(); }
    // Image only, no border, toggling; the cell shows the prepared image.
    void setBaseImage(ns::Image* image);
    // Kept for callers of the older forms: shadows are always applied now.
    void setBaseImageNeedsShadow(ns::Image* image, bool flag);
    void setImagesNeedShadow(bool flag);
    bool imagesNeedShadow() const;
    // The base image over a clear ground under a small shadow; the stuck and
    // the regular forms look the same.
    ns::Ref<ns::Image> regularImage() const;
    ns::Ref<ns::Image> alternateImageIsStuck(bool stuck) const;
    // Made once, when there is a base image.
    ns::Image* pressedImage();
    ns::Image* stuckImage() { return pressedImage(); }

    // Titles past 11 characters are cut to 11 and "...", in 8-point type.
    void setTitle(const std::string& title) override;
    void setState(int state) override;

    bool canStick() const { return canStick_; }
    // A cell that cannot stick is never stuck.
    void setCanStick(bool flag);
    bool isStuck() const { return isStuck_; }
    void setIsStuck(bool flag);

    void drawInteriorWithFrame(ns::Rect frame, ns::View* view) override;
    std::string description() const override;
    ns::Ref<ns::Object> copy() const override { return ns::make<QVToolBoxCell>(*this); }

protected:
    QVToolBoxCell();
    QVToolBoxCell(const QVToolBoxCell& other) = default;

private:
    ns::Ref<ns::Image> makeImageIsStuck(bool stuck) const;
    void showSelectionByPlateOnly();

    ns::Ref<ns::Image> baseImage_;
    ns::Ref<ns::Image> pressedImage_;
    bool canStick_ = false;
    bool isStuck_ = false;
};
