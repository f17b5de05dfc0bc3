#pragma once
// What the built-in drop handlers share: where a drop may land on a page
// view, reading the offered type, and naming the undo action from the
// "DragHandlers" string table.
#include "QuiveraEngine/pages/ZNRLayer.h"

#include "appkit/DragOperation.h"

#include "foundation/values/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

class QVDragOperationHandler;
class ZNRPageView;
namespace ns {
class Class;
class Object;
class DraggingInfo;
class UndoManager;
class View;
} // namespace ns

// A text of the "DragHandlers" table; the key stands when it has none.
NS_EXPORT std::string QVDragHandlersString(std::string_view key);
// Names the action with `one` (a format taking the graphic's name) when
// exactly one graphic changed, else with `other`.
NS_EXPORT void QVNameDropAction(ns::UndoManager* undoManager, std::string_view one, std::string_view other,
                                const ZNRGraphicList& changed);

// The key graphic is where new graphics go: the page itself while nothing
// is edited inside. A location of the page view lies inside it when it hits
// the key graphic's outline, or the page while there is no key graphic.
NS_EXPORT bool QVLocationIsInsideKeyGraphic(ZNRPageView* pageView, ns::Point location);
NS_EXPORT bool QVKeyGraphicCanAddGraphics(ZNRPageView* pageView);
// The key graphic's bounds, or the page's.
NS_EXPORT ns::Rect QVKeyGraphicBounds(ZNRPageView* pageView);
// Whether the page view's selected layer takes graphics of the class's type.
NS_EXPORT bool QVSelectedLayerAcceptsGraphicsOfClass(ZNRPageView* pageView, ns::Class* graphicClass);

// The first of `types` the drag's pasteboard offers, "" when none.
NS_EXPORT std::string QVOfferedDragType(ns::DraggingInfo* info, const std::vector<std::string>& types);
// The file paths a drag offers under the file-names type (none: empty).
NS_EXPORT std::vector<std::string> QVDraggedFilenames(ns::DraggingInfo* info);
// The pointer and the dragged image in the page view's coordinates.
NS_EXPORT ns::Point QVDraggingLocationInView(ns::DraggingInfo* info, ns::View* pageView);
NS_EXPORT ns::Point QVDraggedImageLocationInView(ns::DraggingInfo* info, ns::View* pageView);
// What a drop would change, lit up: the targets (the interior highlight
// off); with none, the key graphic's interior when it can take a new
// graphic. Answers generic for targets, `forNewGraphic` for a new graphic,
// none when neither can be.
NS_EXPORT ns::DragOperation QVHighlightTargetsOrKeyGraphic(QVDragOperationHandler* handler,
                                                          const ZNRGraphicList& targets, ZNRPageView* pageView,
                                                          ns::DragOperation forNewGraphic);

// Hands what was dropped to the page view 0.1 s after the drop has returned,
// so the page changes outside the drag: `ontoGraphics` (the item, the
// graphics) when the drop targeted graphics, else `atLocation` (the item,
// the location) for new ones.
NS_EXPORT void QVDeliverDropLater(ZNRPageView* pageView, ns::Object* item, const ZNRGraphicList& graphics,
                                  ns::Point location, const char* atLocation, const char* ontoGraphics);

// The modifier keys held: the drag's during a drag, else the current event's.
NS_EXPORT unsigned QVCurrentModifierFlags();
