#pragma once
// The image editor's sample: the selected image's thumbnail. Every press
// first sends its click action (which loads an image not loaded yet); a
// press that drags takes the image resource out, onto a page or into
// another program (as its file).
#include "appkit/ImageView.h"

#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "appkit/Event.h"
#include "appkit/Pasteboard.h"
#include "foundation/values/Array.h"

class QVImageResourceView : public ns::ImageView {
    NS_OBJECT(QVImageResourceView, ns::ImageView)
    static void describeClass(ns::ClassBuilder<QVImageResourceView>& b);

    static ns::Ref<QVImageResourceView> withFrame(ns::Rect frame);

    ns::SEL clickAction() const { return clickAction_; }
    void setClickAction(ns::SEL action) { clickAction_ = action; }
    // The represented object of its cell.
    ZNRImageResource* imageResource() const;
    ns::Ref<ns::Image> draggedImageWithFrame(ns::Rect frame) const;
    std::string imageResourceDocumentPath() const;
    ns::Ref<ns::Array> pasteboardTypes() const;
    void setDataForDragPasteboard(ns::Pasteboard* pasteboard) const;
    bool acceptsFirstMouse(ns::Event* event) override;
    void dragOutImageResource(ns::Event* event);
    void sendClickAction();
    void mouseDown(ns::Event* event) override;
    unsigned draggingSourceOperationMaskForLocal(bool local) const;

protected:
    QVImageResourceView() = default;
    explicit QVImageResourceView(ns::Rect frame) : ImageView(frame) {}

private:
    ns::SEL clickAction_;
};
