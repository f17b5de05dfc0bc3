#pragma once
// The area text is laid out in: a size (lines wrap at its width), padding
// inside each line's ends, and whether width or height follow the text view
// that shows it. Its coordinates run from the top left, y down.
#include "foundation/runtime/Weak.h"
#include "foundation/values/Geometry.h"

namespace ns {

template <class T>
class ClassBuilder;
class LayoutManager;

class NS_EXPORT TextContainer : public Object {
    NS_OBJECT(TextContainer, Object)
    static void describeClass(ClassBuilder<TextContainer>& b);

    // Wide and tall enough never to break a line or end the text.
    static constexpr float unlimited = 1.0e7f;
    static Ref<TextContainer> withContainerSize(Size size);

    Size containerSize() const { return size_; }
    void setContainerSize(Size size);
    float lineFragmentPadding() const { return padding_; }
    void setLineFragmentPadding(float padding);
    bool widthTracksTextView() const { return widthTracks_; }
    void setWidthTracksTextView(bool tracks) { widthTracks_ = tracks; }
    bool heightTracksTextView() const { return heightTracks_; }
    void setHeightTracksTextView(bool tracks) { heightTracks_ = tracks; }

    LayoutManager* layoutManager() const { return layoutManager_.get(); }
    void setLayoutManager(LayoutManager* manager);

protected:
    TextContainer() = default;

private:
    void invalidate();

    Size size_{unlimited, unlimited};
    float padding_ = 5;
    bool widthTracks_ = false;
    bool heightTracks_ = false;
    Weak<LayoutManager> layoutManager_;
};

} // namespace ns
