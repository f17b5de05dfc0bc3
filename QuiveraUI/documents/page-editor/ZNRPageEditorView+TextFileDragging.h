#pragma once
// What the rich-text-file drop handler does on a page once a drop is
// accepted: the first file's text goes into the graphics the drop targeted,
// or, with no target, each readable file (HTML is passed over) becomes a new
// plain rectangle holding its text at the drop point, sized from the file's
// view or paper size, set on the grid and moved on by one grid cell each.
#include "QuiveraEngine/pages/ZNRLayer.h"

#include "foundation/runtime/Export.h"
#include "foundation/values/Geometry.h"

#include <string>
#include <vector>

namespace ns {
class Dictionary;
} // namespace ns
class ZNRPageEditorView;

NS_EXPORT void ZNRPageEditorViewSetDraggedTextFilenames(ZNRPageEditorView* view,
                                                       const std::vector<std::string>& filenames,
                                                       const ZNRGraphicList& graphics);
NS_EXPORT void ZNRPageEditorViewDepositDraggedTextFilenames(ZNRPageEditorView* view,
                                                           const std::vector<std::string>& filenames,
                                                           ns::Point location);
// Whether a file's document attributes say it is HTML.
NS_EXPORT bool ZNRPageEditorViewIsHTML(ns::Dictionary* documentAttributes);
