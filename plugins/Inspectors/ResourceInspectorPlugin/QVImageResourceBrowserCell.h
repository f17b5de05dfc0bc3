#pragma once
// A row of the image editor's browser: the image's name, coloured by its
// state (blue when no graphic uses it, paler while not loaded, grey when
// used but not loaded, red when it could not be loaded), a 16 x 16 picture
// of it, and a drag source of the image resource (and of its file, when
// that file exists) so that it can be dragged onto a page.
#include "QVKApplication/dragging/KLTCustomBrowserCell.h"

#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "appkit/Pasteboard.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

class QVImageResourceBrowserCell : public KLTCustomBrowserCell {
    NS_OBJECT(QVImageResourceBrowserCell, KLTCustomBrowserCell)
    static void describeClass(ns::ClassBuilder<QVImageResourceBrowserCell>& b);

    ZNRImageResource* imageResource() const;
    void setRepresentedObject(ns::Object* object) override;
    void setCellAttributesForRepresentedObject(ns::Object* object) override;
    ns::Ref<ns::Dictionary> stringAttributesForRepresentedObject(ns::Object* object) const override;
    std::string stringValue() const override;
    // The resource's icon; nil while it is not loaded.
    ns::Image* icon() const;
    ns::Image* representingImage() const override;

    std::string imageResourceDocumentPath() const;
    ns::Ref<ns::Array> pasteboardTypes() const override;
    void setDataForDragPasteboard(ns::Pasteboard* pasteboard) override;
    ns::Ref<ns::Image> draggedImageWithFrame(ns::Rect frame) override;
    void initiateDragFromLocationInFrameOfView(ns::Event* event, ns::Point location, ns::Rect frame,
                                               ns::View* view) override;
    bool canBeReordered() const override { return false; }
    ns::Ref<ns::Object> copy() const override { return ns::make<QVImageResourceBrowserCell>(*this); }

protected:
    QVImageResourceBrowserCell() : QVImageResourceBrowserCell(std::string()) {}
    explicit QVImageResourceBrowserCell(const std::string& title);
    QVImageResourceBrowserCell(const QVImageResourceBrowserCell& other) = default;

private:
    mutable ns::Ref<ns::Image> representingImage_;
    // The represented object as an image: the browser asks each row for
    // its name and colour on every draw.
    ZNRImageResource* image_ = nullptr;
};

// The text colour of an image's row; nil keeps the cell's own.
ns::Ref<ns::Color> QVImageResourceRowColour(ZNRImageResource* resource);
