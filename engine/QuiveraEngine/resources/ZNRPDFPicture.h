#pragma once
// The first page of a PDF document, drawn as vectors into any context (so
// clip art stays sharp on screen and goes into printed PDF as drawing) or
// rendered once into a bitmap for thumbnails and image callers. That first
// rendering runs in a helper program under a time and memory bound (see
// ZNRBoundedWork.h): a page that cannot be drawn within it is refused as
// damaged.
#include "appkit/Image.h"
#include "foundation/runtime/Object.h"
#include "foundation/values/Data.h"
#include "foundation/values/Geometry.h"

#include <cstdint>
#include <span>
#include <string>

class NS_EXPORT ZNRPDFPicture : public ns::Object {
    NS_OBJECT(ZNRPDFPicture, ns::Object)

    ~ZNRPDFPicture() override;

    // Whether the bytes start like a PDF document.
    static bool isPDFData(const ns::Data* data);
    // Nil, with the reason in `error`, when the bytes are no PDF document of
    // at least one page of a positive size that draws within the bound.
    static ns::Ref<ZNRPDFPicture> pictureWithData(const ns::Data* data, std::string* error = nullptr);

    // The page's size in points.
    ns::Size size() const { return size_; }
    // Draws the page stretched into `rect` of the current context.
    void drawInRect(ns::Rect rect) const;
    // The page rendered at one pixel per point (fewer for pages over 2048
    // points), as an image of the page's size.
    ns::Ref<ns::Image> bitmapImage() const;

    // The processor seconds the first rendering may take (10 unless set).
    static void setRenderingTimeLimit(unsigned seconds);

protected:
    ZNRPDFPicture() = default;

private:
    ns::Ref<ns::Image> renderBitmap(std::span<const std::uint8_t> pdf, std::string* error) const;

    ns::Ref<ns::Image> bitmap_;
    void* document_ = nullptr; // PopplerDocument
    void* page_ = nullptr;     // PopplerPage
    ns::Size size_{};
};
