#pragma once
// The program's graphic inspectors, loaded from the built bundles, on
// a one-page document.
#include "InspectorFixture.h"

struct PluginPanes : InspectorPaneFixture {
    PluginPanes()
        : InspectorPaneFixture({QUIVERA_POSITION_INSPECTOR_PLUGIN, QUIVERA_RECTANGLE_INSPECTOR_PLUGIN,
                                QUIVERA_MATRIX_INSPECTOR_PLUGIN, QUIVERA_TABLE_INSPECTOR_PLUGIN,
                                QUIVERA_MORPH_INSPECTOR_PLUGIN, QUIVERA_ORIENTATION_INSPECTOR_PLUGIN,
                                QUIVERA_SHOWMERE_PLUGIN, QUIVERA_APPEARANCE_INSPECTOR_PLUGIN}) {}
    // A measurement as the document shows and reads it.
    std::string measure(float value) const { return document->stringFromScaledMeasurement(value); }
    // A length typed in points, which every unit setting reads exactly.
    static std::string points(float value) { return std::to_string(value) + " pt"; }
    // An undo step name made from `format` for `graphic`.
    static std::string named(const std::string& format, const ZNRGraphic* graphic) {
        std::string name = format;
        name.replace(name.find("%@"), 2, graphic->localizedNameForUndo());
        return name;
    }
};
