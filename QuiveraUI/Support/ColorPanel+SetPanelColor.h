#pragma once
// Setting the colour panel's colour from the system (to show the
// selection's) without the panel's own change message acting on it:
// `changeColor:` receivers ask `isSettingPanelColor` and ignore it.
#include "foundation/runtime/Export.h"

namespace ns {
class Color;
class ColorPanel;
} // namespace ns

NS_EXPORT void QVColorPanelSetPanelColor(ns::ColorPanel* panel, ns::Color* colour);
NS_EXPORT bool QVColorPanelIsSettingPanelColor(const ns::ColorPanel* panel);
