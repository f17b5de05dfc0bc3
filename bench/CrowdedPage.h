#pragma once

// The big page the drawing and window benchmarks share.

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "appkit/Color.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Class.h"

#include <cmath>

// One page crowded with `count` small graphics spread over the whole of it
// (rectangles, ovals and plain rectangles, each with a fill of its own hue
// and a line), every one of them on the page.
inline ns::Ref<ZNRDocument> crowdedPageDocument(int count) {
    using namespace ns;
    Ref<ZNRDocument> document = make<ZNRDocument>();
    document->undoManager()->disableUndoRegistration();
    ZNRPage* page = document->firstPage();
    const int across = static_cast<int>(std::ceil(std::sqrt(double(count))));
    const Size cell{page->size().width / across, page->size().height / across};
    const char* classes[] = {"ZNRRectangle", "ZNROval", "ZNRPlainRectangle"};
    for (int g = 0; g < count; ++g) {
        auto graphic = dynamicCast<ZNRGraphic>(Class::named(classes[g % 3])->createInstance());
        graphic->setBounds({{float(g % across) * cell.width, float(g / across) * cell.height},
                            {cell.width * 0.8f, cell.height * 0.8f}});
        graphic->setStyles(
            {ZNRGraphicFillStyle::fillStyleWithColor(Color::colorWithCalibratedHue(0.1 * (g % 10), 0.5, 0.9, 1).get()),
             dynamicCast<ZNRGraphicStyle>(ZNRGraphicLineStyle::classObject()->createInstance())});
        page->addGraphic(graphic.get());
    }
    document->undoManager()->enableUndoRegistration();
    return document;
}
