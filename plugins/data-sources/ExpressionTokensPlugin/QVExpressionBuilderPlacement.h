#pragma once
// Where the expression builder opens: wholly within the screen's visible
// area and clear of the panels that float over it (the Merge Tokens palette
// that opened it, the tool box, the inspector), which would cover it.
#include "foundation/values/Geometry.h"

#include <vector>

// `frame` moved (and, when larger, shrunk) to lie wholly within `visible`;
// if it then lies under one of `panels`, moved to the place within `visible`
// that the panels cover least (a corner of the screen or beside a panel),
// the nearest of equals.
ns::Rect QVExpressionBuilderFrame(ns::Rect frame, ns::Rect visible, const std::vector<ns::Rect>& panels);
