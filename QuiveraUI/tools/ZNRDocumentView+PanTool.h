#pragma once
// The pan commands on a document's view, with their menu validation: each
// moves what shows by two thirds of its own width or height, or brings the
// selected page's centre into view. The pan tool's context menu sends them.
#include "foundation/runtime/Export.h"
#include "foundation/values/Geometry.h"

class ZNRDocumentView;

// The fraction of the visible rectangle each pan command moves it by.
inline constexpr float QVPanStepFraction = 0.6666667f;

// Whether any edge of `shown` lies at least a tenth of a point from the same
// edge of `whole`: less is the rounding of a scroll, not something out of sight.
NS_EXPORT bool QVEdgesDiffer(ns::Rect shown, ns::Rect whole);

NS_EXPORT void ZNRDocumentViewPan(ZNRDocumentView* view, ns::Size fraction);
NS_EXPORT void ZNRDocumentViewPanToPageCenter(ZNRDocumentView* view);
// The rectangle of the selected page view that pan to page centre shows:
// its whole width (height) when that fits what the document view shows,
// else as much as shows, centred on the page.
NS_EXPORT ns::Rect ZNRPageCenterRect(ns::Rect pageBounds, ns::Rect documentVisible);
