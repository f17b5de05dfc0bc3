#pragma once
// The page and grid panes, loaded from their built bundles, on a document of
// three pages whose first page has a grid of three regions.
#include "InspectorFixture.h"

#include "QuiveraEngine/graphics/ZNRGridRegionGraphic.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"

struct PageAndGridPanes : InspectorPaneFixture {
    std::vector<ns::Ref<ZNRGridRegionGraphic>> regions;

    PageAndGridPanes() : InspectorPaneFixture({QUIVERA_PAGE_INSPECTOR_PLUGIN, QUIVERA_GRID_INSPECTOR_PLUGIN}) {
        document->addPage();
        document->setSelectedPage(document->pageAtIndex(0));
        for (float x : {36.0f, 136.0f, 236.0f}) {
            regions.push_back(ZNRGridRegionGraphic::graphicWithRegion({x, 100}, {10, 20}, 3, 2));
            page()->gridLayer()->addGraphic(regions.back().get());
        }
    }
    std::string measure(float value) const { return document->stringFromScaledMeasurement(value); }
    // An undo step name made from `format` for the page.
    std::string named(const std::string& format) const {
        std::string name = format;
        name.replace(name.find("%@"), 2, page()->localizedNameForUndo());
        return name;
    }
};
