// PDF pictures (clip art, pasted PDF, image resources in documents) through
// the bounded renderer: any bytes give a picture of a positive size whose
// bitmap has that size and which draws into a context, or a refusal with its
// reason. The bound is one second, so a page that costs more is refused.
#include "QuiveraEngine/resources/ZNRPDFPicture.h"
#include "appkit/GraphicsContext.h"
#include "foundation/values/Data.h"

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool bounded = [] {
        ZNRPDFPicture::setRenderingTimeLimit(1);
        return true;
    }();
    (void)bounded;
    std::string error;
    ns::Ref<ZNRPDFPicture> picture = ZNRPDFPicture::pictureWithData(ns::Data::with({bytes, size}).get(), &error);
    if (!picture) {
        if (error.empty()) std::abort();
        return 0;
    }
    const ns::Size pageSize = picture->size();
    if (!(pageSize.width > 0 && pageSize.height > 0 && std::isfinite(pageSize.width) && std::isfinite(pageSize.height)))
        std::abort();
    ns::Ref<ns::Image> bitmap = picture->bitmapImage();
    if (!bitmap || bitmap->size() != pageSize) std::abort();
    auto context = ns::GraphicsContext::contextWithPixelSize(32, 32);
    ns::GraphicsContext::setCurrentContext(context.get());
    picture->drawInRect(ns::MakeRect(0, 0, 32, 32));
    ns::GraphicsContext::setCurrentContext(nullptr);
    return 0;
}
