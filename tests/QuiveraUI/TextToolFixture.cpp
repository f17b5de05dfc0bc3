/*
 * Rehosts the base fixture's document view in a QVDocumentWindow, so that text tools edit through
 * that window's field editor, and reads back graphics' text and number.
 */
#include "TextToolFixture.h"

#include "QuiveraEngine/pages/ZNRLayer.h"

using namespace ns;

TextToolFixture::TextToolFixture() {
    Ref<QVDocumentWindow> shown = make<QVDocumentWindow>(Rect{{0, 0}, {400, 900}}, QVDocumentWindow::documentWindowStyle);
    documentView->removeFromSuperview();
    shown->contentView()->addSubview(documentView.get());
    window->orderOut(nullptr);
    shown->makeKeyAndOrderFront(nullptr);
    // This reference keeps the new window alive once shown goes out of scope; documentWindow is a
    // plain pointer.
    window = Ref<Window>(shown.get());
    documentWindow = shown.get();
    harness.runUntilIdle();
}

std::string TextToolFixture::textOf(ZNRGraphic* graphic) {
    auto* shape = dynamicCast<ZNRShape>(graphic);
    AttributedString* text = shape ? shape->attributedString() : nullptr;
    return text ? text->string() : "";
}

std::size_t TextToolFixture::graphicCount() const {
    return page(0)->selectedLayer()->numberOfGraphics();
}
