#pragma once
// The header of the first column of the browser's upper tables: the brushed
// metal picture stretched across, the title centred with a light shadow
// under it, black while the panel is key and gray otherwise.
#include "appkit/TableHeaderCell.h"
#include "foundation/values/Dictionary.h"

namespace ns {
class Color;
class Image;
class View;
} // namespace ns

class iTableColumnHeaderCell : public ns::TableHeaderCell {
    NS_OBJECT(iTableColumnHeaderCell, ns::TableHeaderCell)
    static void describeClass(ns::ClassBuilder<iTableColumnHeaderCell>& b);

    ns::Color* topTextColor() const { return topTextColor_.get(); }
    void setTopTextColor(ns::Color* color);
    void drawWithFrame(ns::Rect frame, ns::View* view) override;
    ns::Ref<ns::Object> copy() const override { return ns::make<iTableColumnHeaderCell>(*this); }

protected:
    iTableColumnHeaderCell() : iTableColumnHeaderCell(std::string{}) {}
    explicit iTableColumnHeaderCell(const std::string& text);
    iTableColumnHeaderCell(const iTableColumnHeaderCell& other) = default;

private:
    ns::Ref<ns::Image> metalBg_;
    ns::Ref<ns::MutableDictionary> attrs_;
    ns::Ref<ns::Color> topTextColor_;
};

// The metal picture of the browser's headers, flipped; nil when the bundle lacks it.
ns::Ref<ns::Image> QViTunesMetalImage();
// Draws `image` stretched over `frame` in two pieces: its bottom pixel row
// along the bottom line, the rest over the band above it.
void QViTunesDrawMetal(ns::Image* image, ns::Rect frame);
