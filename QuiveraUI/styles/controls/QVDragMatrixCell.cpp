/*
 * Draws an image supplied by the cell's class and puts the cell's archived value on the drag
 * pasteboard. The instance's image request is passed to its metaclass, so a subclass need only
 * override the function there. One type string is both announced and written under, so the owner
 * has to set it before a drag starts.
 */
#include "QuiveraUI/styles/controls/QVDragMatrixCell.h"

#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "appkit/Pasteboard.h"
#include "appkit/Shadow.h"
#include "foundation/archives/Archiver.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"

NS_DEFINE_CLASS(QVDragMatrixCell)

using namespace ns;

void QVDragMatrixCell::describeClass(ClassBuilder<QVDragMatrixCell>& b) {
    // The "state" message is answered with a constant 1, in step with the constructor and
    // setState, which also force 1.
    NS_METHODS(b, pasteboardTypes, setDataForDragPasteboard, drawRepresentingImageWithShadow)
        .classMethod("representingImage", &Meta::representingImage)
        .method("representingImage", +[](const QVDragMatrixCell* self) { return Ref<Image>(self->representingImage()); })
        .method("state", +[](const QVDragMatrixCell*) { return 1; })
        .property("draggedPasteboardType", &QVDragMatrixCell::draggedPasteboardType,
                  &QVDragMatrixCell::setDraggedPasteboardType);
}

Image* QVDragMatrixCell::Meta::representingImage() const {
    raise(NSInternalInconsistencyException, "%@ - you must make a concrete implementation of %@", name(),
          "representingImage");
}

Ref<Array> QVDragMatrixCell::pasteboardTypes() const { return Array::withStrings({draggedPasteboardType_}); }

void QVDragMatrixCell::setDataForDragPasteboard(Pasteboard* pasteboard) {
    Ref<Data> archive = Archiver::archivedDataWithRootObject(objectValue());
    pasteboard->setData(archive.get(), draggedPasteboardType_);
}

Image* QVDragMatrixCell::representingImage() const {
    // isa() gives the class of the actual object, so a subclass's image is found from this base
    // method; a class that supplies none raises here, and so also when drawn.
    return metaclassCast<QVDragMatrixCell>(isa())->representingImage();
}

void QVDragMatrixCell::drawInteriorWithFrame(Rect frame, View*) {
    // Saved so that neither the clip nor the shadow carries over into whatever is drawn next.
    GraphicsContext::saveGraphicsState();
    BezierPath::clipRect(frame);
    Color::controlColor()->set();
    RectFill(frame);
    // Set after the background fill, so that only the image casts the shadow.
    if (drawRepresentingImageWithShadow()) {
        Ref<Shadow> shadow = make<Shadow>();
        shadow->setShadowOffset(Size{0.0f, -1.0f});
        shadow->setShadowBlurRadius(3.0f);
        shadow->setShadowColor(Color::controlShadowColor().get());
        shadow->set();
    }
    if (Image* image = representingImage()) {
        // The image comes from the class, not from this cell, so its flipped flag is put back
        // after drawing. The empty source rectangle means the whole image.
        bool wasFlipped = image->isFlipped();
        image->setFlipped(true);
        image->drawAtPoint(frame.origin, Rect{}, CompositeSourceOver, 1.0f);
        image->setFlipped(wasFlipped);
    }
    GraphicsContext::restoreGraphicsState();
}
