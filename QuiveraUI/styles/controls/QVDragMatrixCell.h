#pragma once
// A matrix cell of an inspector that drags its value, archived (the older,
// unkeyed archive) under a pasteboard type the owner sets, and draws its
// class's image on the control colour. Concrete subclasses supply the image.
#include "QVKApplication/dragging/KLTCustomBrowserCell.h"

class NS_EXPORT QVDragMatrixCell : public KLTCustomBrowserCell {
    NS_OBJECT(QVDragMatrixCell, KLTCustomBrowserCell)
    struct Meta : KLTCustomBrowserCell::Meta {
        // Abstract: raises NSInternalInconsistencyException at the base.
        virtual ns::Image* representingImage() const;
    };
    static void describeClass(ns::ClassBuilder<QVDragMatrixCell>& b);

    ns::Ref<ns::Object> copy() const override { return ns::make<QVDragMatrixCell>(*this); }
    ns::Ref<ns::Array> pasteboardTypes() const override;
    const std::string& draggedPasteboardType() const { return draggedPasteboardType_; }
    void setDraggedPasteboardType(const std::string& type) { draggedPasteboardType_ = type; }
    void setDataForDragPasteboard(ns::Pasteboard* pasteboard) override;
    ns::Image* representingImage() const override;
    // Always on.
    void setState(int) override { Cell::setState(1); }
    virtual bool drawRepresentingImageWithShadow() const { return false; }
    void drawInteriorWithFrame(ns::Rect frame, ns::View* view) override;

protected:
    QVDragMatrixCell() { Cell::setState(1); }
    QVDragMatrixCell(const QVDragMatrixCell&) = default;

private:
    std::string draggedPasteboardType_;
};
