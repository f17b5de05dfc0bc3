#pragma once
// A picture from one of the document's image resources, drawn in the
// rectangle's bounds (scaled to fit it, in proportion, or at its own size);
// or, while a merge prints, the picture its image token gives each record.
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

class ZNRImageResource;

enum ZNRImageScaling : int {
    // In proportion, made smaller to fit but never larger than its own size.
    ZNRImageScaleProportionally = 0,
    ZNRImageScaleToFit = 1,
    ZNRImageScaleNone = 2,
    // In proportion, as large as fits.
    ZNRImageScaleProportionallyUpOrDown = 3,
};

class NS_EXPORT ZNRImageGraphic : public ZNRRectangle {
    NS_OBJECT(ZNRImageGraphic, ZNRRectangle)
public:
    struct NS_EXPORT Meta : ZNRRectangle::Meta {
        // Pictures come in by dragging or pasting, not from the tool box.
        ns::Class* toolBoxClass() const override { return nullptr; }
        std::string graphicName() const override;
        float displayOrder() const override { return 7.0f; }
    };
    static void describeClass(ns::ClassBuilder<ZNRImageGraphic>& b);
    // A graphic of the resource at its own size.
    static ns::Ref<ZNRImageGraphic> graphicWithImageResource(ZNRImageResource* resource);

    ZNRImageResource* imageResource() const { return resource_.get(); }
    void setImageResource(ZNRImageResource* resource);
    int imageScaling() const { return scaling_; }
    // Raises NSInvalidArgumentException for an unknown scaling.
    void setImageScaling(int scaling);
    // Where the picture lands within the bounds.
    ns::Rect imageRect() const;
    // The token whose value (an image, image data or an image file's path)
    // is drawn in place of the resource when a merge prints.
    ZNRMergeToken* imageToken() const { return imageToken_.get(); }
    void setImageToken(ZNRMergeToken* token);
    ns::Ref<ns::Array> mergeTokens() const override;
    bool replaceMergeToken(ZNRMergeToken* token, ZNRMergeToken* replacement) override;

    bool canSizeToFit() const override { return true; }
    // The bounds take the picture's own size (keeping their top-left corner).
    void sizeToFit();
    bool isValid() const override { return ZNRRectangle::isValid() && resource_; }
    std::string summaryDescription() const override;

    NS_CODING_OVERRIDES
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRImageGraphic>(*this); }

protected:
    ZNRImageGraphic() = default;
    ZNRImageGraphic(const ZNRImageGraphic& other) = default;
    void drawContents() const override;

private:
    ns::Ref<ns::Image> imageForRecord() const;
    ns::Rect imageRectForSize(ns::Size size) const;

    ns::Ref<ZNRImageResource> resource_;
    ns::Ref<ZNRMergeToken> imageToken_;
    int scaling_ = ZNRImageScaleProportionallyUpOrDown;
};
