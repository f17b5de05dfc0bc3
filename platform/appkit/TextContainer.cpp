/*
 * Keeps the geometry text is laid out in and tells the layout manager when it changes. Both
 * geometry setters clamp negative values to 0, return early if nothing changed, and otherwise
 * store the value before calling invalidate. That order matters, since the manager is handed this
 * container and can read the new geometry from it.
 */
#include "appkit/TextContainer.h"

#include "appkit/LayoutManager.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS_NAMED(TextContainer, "NSTextContainer")

void TextContainer::describeClass(ClassBuilder<TextContainer>& b) {
    b NS_PROPERTIES((containerSize, setContainerSize), (lineFragmentPadding, setLineFragmentPadding),
                    (widthTracksTextView, setWidthTracksTextView),
                    (heightTracksTextView, setHeightTracksTextView), (layoutManager, setLayoutManager));
}

Ref<TextContainer> TextContainer::withContainerSize(Size size) {
    auto container = make<TextContainer>();
    container->setContainerSize(size);
    return container;
}

void TextContainer::invalidate() {
    // The manager is held weakly, so it may be gone or never set; then there is nobody to tell.
    if (LayoutManager* manager = layoutManager_.get()) manager->textContainerChangedGeometry(this);
}

void TextContainer::setContainerSize(Size size) {
    size = {std::max(size.width, 0.0f), std::max(size.height, 0.0f)};
    if (size == size_) return;
    size_ = size;
    invalidate();
}

void TextContainer::setLineFragmentPadding(float padding) {
    padding = std::max(padding, 0.0f);
    if (padding == padding_) return;
    padding_ = padding;
    invalidate();
}

void TextContainer::setLayoutManager(LayoutManager* manager) { layoutManager_ = manager; }

} // namespace ns
