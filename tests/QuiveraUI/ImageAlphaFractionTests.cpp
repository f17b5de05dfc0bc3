/*
 * Fades a small opaque red image and reads back the alpha of one interior pixel to see how far it
 * went. One test calls the function directly, the other sends the selector with a boxed number,
 * and both expect 128 for one half. The direct cases share one source image, so it has to stay
 * opaque.
 */
#include "QuiveraUI/styles/controls/Image+QVAlphaFraction.h"

#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace ns;

namespace {

Ref<Image> opaqueRedImage() {
    auto image = make<Image>(Size{4, 4});
    image->lockFocus();
    Color::redColor()->set();
    RectFill(MakeRect(0, 0, 4, 4));
    image->unlockFocus();
    return image;
}

int alphaOf(Image* image) {
    std::uint8_t rgba[4];
    image->bestRepresentation()->getRGBA(1, 1, rgba);
    return rgba[3];
}

} // namespace

TEST(ImageAlphaFraction, FadesACopyAndTakesZeroForTheDragImageOpacity) {
    auto image = opaqueRedImage();
    struct Case {
        float fraction;
        int alpha;
    };
    // Alpha is 255 times the fraction: 0.5 gives 127.5 and 0.85 gives 216.75. Zero is taken as
    // 0.85, hence the same 217.
    for (Case c : {Case{0.5f, 128}, Case{0.0f, 217}, Case{0.85f, 217}}) {
        auto faded = QVImageWithAlphaFraction(image.get(), c.fraction);
        ASSERT_NE(faded.get(), image.get());
        EXPECT_EQ(faded->size().width, 4);
        EXPECT_NEAR(alphaOf(faded.get()), c.alpha, 2) << c.fraction;
    }
    EXPECT_EQ(alphaOf(image.get()), 255) << "the receiver is left as it was";
    EXPECT_EQ(QVImageWithAlphaFraction(image.get(), 1.0f).get(), image.get());
}

TEST(ImageAlphaFraction, IsReachableBySelector) {
    auto image = opaqueRedImage();
    Ref<Object> faded = image->performSelector(SEL("imageWithAlphaFraction:"), toObject(0.5).get());
    auto* fadedImage = dynamicCast<Image>(faded.get());
    ASSERT_NE(fadedImage, nullptr);
    EXPECT_NEAR(alphaOf(fadedImage), 128, 2);
}
