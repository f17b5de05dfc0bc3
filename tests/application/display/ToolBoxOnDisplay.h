#pragma once
// The document window and the tool box of the program on the display, as the
// tests that draw with the tools find them.
#include "tools/xvfb_display.h"

#include "QuiveraUI/tools/QVTool.h"
#include "QuiveraUI/tools/QVToolQueries.h"

#include "QuiveraEngine/graphics/ZNRRectangle.h"

#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/values/Array.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The palette orders its cells by display order, one column from the top:
// the Rectangle cell comes after every cell ordered before it.
int rectangleCellRow() {
    using namespace ns;
    const float rectangle = metaclassCast<ZNRGraphic>(ZNRRectangle::classObject())->displayOrder();
    int before = 0;
    for (Class* cls : KLTSubclassesOfClass(ZNRGraphic::classObject())) {
        Ref<Array> offered = metaclassCast<ZNRGraphic>(cls)->toolBoxClasses();
        for (std::size_t i = 0; i < offered->count(); ++i)
            if (metaclassCast<ZNRGraphic>(dynamicCast<Class>(offered->objectAtIndex(i)))->displayOrder() < rectangle)
                ++before;
    }
    for (Class* cls : KLTSubclassesOfClass(QVTool::classObject())) {
        Ref<Object> tool = cls->createInstance();
        if (QVToolQueries::isToolBoxTool(tool.get()) &&
            fromObject<double>(tool->performSelector(SEL("displayOrder")).get()) < rectangle)
            ++before;
    }
    return before;
}

// Waits for the document window, then opens the tool box over it
// (Window > Tool Box, Control-4) and finds its palette: one column of cells as
// wide as it is.
void showDocumentAndToolBox(xvfb::Client& client, std::optional<xvfb::Client::Frame>& window,
                            std::optional<xvfb::Client::Frame>& palette) {
    auto look = [&] {
        window.reset();
        palette.reset();
        for (const xvfb::Client::Frame& f : client.viewableWindows()) {
            if (f.width >= 400 && f.height >= 400) window = f;
            if (f.width == 60 && f.height >= 60) palette = f;
        }
        return window.has_value();
    };
    ASSERT_TRUE(xvfb::waitFor(look, 60)) << "no document window appeared";
    client.moveTo(window->x + 200, window->y + 200);
    client.keyDown("Control_L");
    client.tap("4");
    client.keyUp("Control_L");
    ASSERT_TRUE(xvfb::waitFor([&] { return look() && palette.has_value(); }, 20)) << "no tool box";
}

} // namespace
