// Clip art: graphics replaced by one image graphic that shows their drawing
// as a PDF document, kept as an image resource of the document, so the page
// looks the same while the picture moves and scales as one piece.
#include "QuiveraEngine/pages/ZNRLayer.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include <algorithm>
#include <cmath>

using namespace ns;

namespace {

// How far a shadow reaches past the outline, so the picture's box keeps it.
float shadowReach(const ZNRGraphicList& graphics) {
    float reach = 0;
    for (const auto& graphic : graphics)
        if (ZNRSimpleShadow* shadow = graphic->shadow()) {
            Size offset = shadow->shadowOffset();
            reach = std::max(reach, std::max(std::fabs(offset.width), std::fabs(offset.height)) +
                                        std::max(shadow->shadowBlurRadius(), 0.0f));
        }
    return std::ceil(reach);
}

} // namespace

ZNRGraphicList ZNRLayer::convertGraphicsToPDFClipArt(const ZNRGraphicList& graphics, Object* pageView) {
    if (!page() || isLocked()) return {};
    // The graphics of this layer, back to front, so the picture stacks them as they were.
    ZNRGraphicList members;
    for (const auto& graphic : graphics_)
        if (std::find(graphics.begin(), graphics.end(), graphic) != graphics.end())
            members.push_back(graphic);
    if (members.empty() ||
        !acceptsGraphicsOfType(metaclassCast<ZNRGraphic>(ZNRImageGraphic::classObject())->graphicType()))
        return {};

    // The picture is drawn the way the page view draws the page.
    Ref<ZNRPageView> view(dynamicCast<ZNRPageView>(pageView));
    if (!view || view->page() != page()) view = ZNRPageView::pageViewWithPage(page());
    float border = shadowReach(members);
    Rect box = InsetRect(view->baseBoundingBoxForGraphics(members), -border, -border);
    Ref<Data> pdf = view->PDFDataForGraphics(members, border);
    if (!pdf || IsEmptyRect(box)) return {};
    Ref<ZNRImageResource> resource = ZNRImageResource::imageResourceWithData("Clip Art", pdf.get());
    if (!resource) return {};

    bool selected = std::any_of(members.begin(), members.end(), [this](const auto& graphic) {
        return page()->isGraphicSelected(graphic.get());
    });
    auto clipArt = make<ZNRImageGraphic>();
    clipArt->setStyles({});
    clipArt->setShadow(nullptr);
    clipArt->setImageResource(resource.get());
    clipArt->setImageScaling(ZNRImageScaleToFit);
    clipArt->setBounds(box);
    if (ZNRDocument* owner = document()) owner->addResource(resource.get());
    insertGraphic(clipArt.get(), indexOfGraphic(members.back().get()) + 1);
    removeGraphics(members);
    if (selected) page()->addGraphicToSelection(clipArt.get());
    return {clipArt};
}
