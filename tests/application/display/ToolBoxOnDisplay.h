#pragma once
// The document window and the tool box of the program on the display, as the
// tests that draw with the tools find them.
#include "tools/xvfb_display.h"

#include "QuiveraUI/tools/QVTool.h"
#include "QuiveraUI/tools/QVToolQueries.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"

#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/values/Array.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

// A document of one empty page to draw on; false when it could not be written.
inline bool writeOnePageDocument(const std::filesystem::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// The palette orders its cells by display order, one column from the top,
// graphic classes (in the order they are found) before tools of the same
// order: the row of a graphic class's cell.
inline int graphicCellRow(ns::Class* wanted) {
    using namespace ns;
    const float order = metaclassCast<ZNRGraphic>(wanted)->displayOrder();
    int before = 0;
    bool found = false;
    for (Class* cls : KLTSubclassesOfClass(ZNRGraphic::classObject())) {
        Ref<Array> offered = metaclassCast<ZNRGraphic>(cls)->toolBoxClasses();
        for (std::size_t i = offered->count(); i-- > 0;) {
            auto* offeredClass = dynamicCast<Class>(offered->objectAtIndex(i));
            if (offeredClass == wanted) found = true;
            const float other = metaclassCast<ZNRGraphic>(offeredClass)->displayOrder();
            if (other < order || (other == order && !found)) ++before;
        }
    }
    for (Class* cls : KLTSubclassesOfClass(QVTool::classObject())) {
        Ref<Object> tool = cls->createInstance();
        if (QVToolQueries::isToolBoxTool(tool.get()) &&
            fromObject<double>(tool->performSelector(SEL("displayOrder")).get()) < order)
            ++before;
    }
    return before;
}

inline int rectangleCellRow() {
    return graphicCellRow(ZNRRectangle::classObject());
}

// Waits for the document window, then opens the tool box over it
// (Window > Tool Box, Control-4) and finds its palette: one column of cells as
// wide as it is.
inline void showDocumentAndToolBox(xvfb::Client& client, std::optional<xvfb::Client::Frame>& window,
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
    client.tapWith("Control_L", "4");
    ASSERT_TRUE(xvfb::waitFor([&] { return look() && palette.has_value(); }, 20)) << "no tool box";
}

} // namespace
