#pragma once
// What the image drop handler does on a page once a drop is accepted: the
// dropped image becomes the picture of the graphics the drop targeted, or,
// with no target, each image becomes a new picture rectangle at the drop
// point (fitted to the page less a margin, cascaded by the page's paste
// increment) and the new rectangles are selected.
#include "QuiveraEngine/pages/ZNRLayer.h"

#include "foundation/runtime/Export.h"
#include "foundation/values/Geometry.h"

#include <string>
#include <vector>

class ZNRImageResource;
class ZNRPageEditorView;

// The document's own copy of the resource into the graphics; no undo name.
NS_EXPORT void ZNRPageEditorViewSetDraggedImageResource(ZNRPageEditorView* view, ZNRImageResource* resource,
                                                       const ZNRGraphicList& graphics);
// A new resource from the first file into the graphics, "drop image on ...".
NS_EXPORT void ZNRPageEditorViewSetDraggedImageFilenames(ZNRPageEditorView* view,
                                                        const std::vector<std::string>& filenames,
                                                        const ZNRGraphicList& graphics);
// Each graphic that takes a picture gets the resource; the graphics become the selection.
NS_EXPORT void ZNRPageEditorViewSetImageResource(ZNRPageEditorView* view, ZNRImageResource* resource,
                                                const ZNRGraphicList& graphics);
// New picture rectangles at `location` (page-view coordinates).
NS_EXPORT void ZNRPageEditorViewDepositDraggedImageResource(ZNRPageEditorView* view, ZNRImageResource* resource,
                                                           ns::Point location);
NS_EXPORT void ZNRPageEditorViewDepositDraggedImageFilenames(ZNRPageEditorView* view,
                                                            const std::vector<std::string>& filenames,
                                                            ns::Point location);
NS_EXPORT void ZNRPageEditorViewDepositImageResources(ZNRPageEditorView* view,
                                                     const std::vector<ns::Ref<ZNRImageResource>>& resources,
                                                     ns::Point location);

// A size held within the page less 36 points, keeping its proportions:
// first by width, then by height.
NS_EXPORT ns::Size ZNRPageEditorViewSizeFittedToPage(ns::Size size, ns::Size pageSize);
