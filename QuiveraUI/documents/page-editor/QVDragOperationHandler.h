#pragma once
// A drop handler for document pages: one kind of dragged data (images,
// colours, merge tokens, ...) that it can take onto a page. The document's
// drag handling asks the handlers in ascending priority which takes a drag,
// keeps the one that did as its current handler (activating it) and lets it
// prepare, perform and conclude the drop. The base takes nothing; it gives
// subclasses the targeting of the graphics under the pointer, the highlights
// that show what a drop would change, a shared info tip, file-type tests and
// an inspector to select once a drop is done.
//
// A subclass passes its name and priority to the base constructor, adds its
// types in its constructor (addPasteboardType, in order of preference) and
// declares the dragging operations with QV_PAGE_DROP_OPERATIONS. Handlers are
// made once by QVDragOperationManager and serve every document, so they keep
// nothing but the state of the drag in progress.
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRLayer.h"

#include "appkit/DragOperation.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Geometry.h"

#include <string>
#include <vector>

namespace ns {
class DraggingInfo;
class View;
} // namespace ns
class KLTTipWindow;
class ZNRDocument;
class ZNRPageEditorView;
class ZNRPageView;

// What a handler is: its name, where it is asked among the others (smaller
// first), and whether it is asked while the document edits a graphic.
struct QVDropHandlerTraits {
    std::string name = "Default drag handler";
    unsigned priority = 1000000;
    bool validDuringGraphicEditing = true;
};

class NS_EXPORT QVDragOperationHandler : public ns::Object {
    NS_OBJECT(QVDragOperationHandler, ns::Object)
    static void describeClass(ns::ClassBuilder<QVDragOperationHandler>& b);

    // Every loaded subclass, found by enumeration (there is no registration).
    static std::vector<ns::Class*> dragOperationHandlerClasses();
    // The tip shown beside the pointer, one for all handlers, made on first request.
    static KLTTipWindow* infoWindow();
    static bool hasInfoWindow();

    // ---- What the handler is (its traits, unless a subclass answers otherwise).
    virtual std::string name() const;
    virtual unsigned priority() const;
    // -1, 0 or 1 by unsigned priority.
    int compare(const QVDragOperationHandler* other) const;
    // NO: the host does not select the graphic a drag rests on while this
    // handler is current.
    virtual bool targetsGraphics() const { return true; }
    // NO: not asked while the document edits a graphic.
    virtual bool isValidDuringGraphicEditing() const { return traits_.validDuringGraphicEditing; }

    // ---- Pasteboard types, in order of preference.
    void addPasteboardType(const std::string& type);
    const std::vector<std::string>& pasteboardTypes() const { return pasteboardTypes_; }
    // The first of these types the drag's pasteboard offers, "" when none:
    // whether the drag is this handler's, and in which form.
    std::string offeredType(ns::DraggingInfo* info) const;
    // Registers the page view for the handler's types.
    virtual void documentAddedPageView(ns::View* pageView);

    // ---- Dropped files (by their extension).
    bool filenamesAreFilesOfTypes(const std::vector<std::string>& filenames,
                                  const std::vector<std::string>& fileTypes) const;
    bool filenamesAreImageFileTypes(const std::vector<std::string>& filenames) const;
    bool filenamesAreRichTextFileTypes(const std::vector<std::string>& filenames) const;

    // ---- The inspector to select when the drop is done. An empty name clears it.
    void setInspectorToSelect(const std::string& name) { inspectorToSelect_ = name; }
    const std::string& inspectorToSelect() const { return inspectorToSelect_; }
    // Selects the stored inspector (0.01 s later) and forgets it.
    void selectInspectorIfNeeded();
    // Asks the shared inspector manager to select `name` when an inspector of
    // that name is registered; answers whether it asked. An unknown name would
    // only fail later, inside the manager's deferred step.
    static bool selectInspectorNamedIfRegistered(const std::string& name);

    // ---- Highlights.
    // Exactly these graphics highlighted (only while active); the others this
    // handler highlighted are unhighlighted.
    void updateHighlightWithGraphic(ZNRGraphic* graphic, ZNRPageView* pageView);
    void updateHighlightWithGraphics(const ZNRGraphicList& graphics, ZNRPageView* pageView);
    const ZNRGraphicList& highlightedGraphics() const { return highlightedGraphics_; }
    // The interior highlight of the page view's root graphic (or key graphic),
    // on or off; once per page view.
    void updateHighlight(bool on, ZNRPageView* pageView) { updateHighlightWithinKeyGraphic(on, false, pageView); }
    void updateHighlightWithinKeyGraphic(bool on, bool withinKeyGraphic, ZNRPageView* pageView);
    ZNRPageView* highlightedPageView() const { return highlightedPageView_.get(); }
    // Told when an interior highlight comes on.
    virtual void annotateHighlightForGraphic(ZNRGraphic*, ZNRPageView*) {}
    // The info tip's text; a handler that shows the tip must override it.
    virtual std::string infoWindowAnnotationString();
    // Shows the tip at the pointer, above the page view's window.
    void annotateHighlightWithInfoWindowInPageView(ZNRPageView* pageView);
    // Both kinds of highlight off.
    virtual void removeHighlightsInPageView(ZNRPageView* pageView);

    // ---- Targeting: the graphics a drop at `location` (page-view
    // coordinates) would change. Nothing while Command is held.
    bool canTargetGraphics() const;
    // The selected graphic there, else the selectable one, else nil.
    ZNRGraphic* targetGraphicAtLocation(ns::Point location, ZNRPageView* pageView) const;
    // The whole selection when a selected graphic is there, else the
    // selectable graphic there alone, else empty.
    ZNRGraphicList targetGraphicsAtLocation(ns::Point location, ZNRPageView* pageView) const;
    // The same with the graphic found there a member of `cls` (nil: empty).
    ZNRGraphicList targetGraphicsOfClass(ns::Class* cls, ns::Point location, ZNRPageView* pageView) const;
    // The same with the graphic found there of the graphic type `type`.
    ZNRGraphicList targetGraphicsOfType(const std::string& type, ns::Point location, ZNRPageView* pageView) const;
    ZNRGraphicList targetShapesAtLocation(ns::Point location, ZNRPageView* pageView) const;
    ZNRGraphicList targetTextGraphicsAtLocation(ns::Point location, ZNRPageView* pageView) const;
    ZNRGraphicList targetImageGraphicsAtLocation(ns::Point location, ZNRPageView* pageView) const;

    // ---- What the host asks (C++ only: the flag is an out-parameter).
    // An answer other than none, or `*exclusive` left true, makes the handler
    // current; an exclusive current handler is asked alone on updates. The
    // base clears the flag and answers the four-argument form.
    virtual ns::DragOperation draggingEnteredExclusive(ns::DraggingInfo* info, ZNRDocument* document,
                                                       ZNRPageEditorView* pageView, ns::Point location,
                                                       bool* exclusive);
    virtual ns::DragOperation draggingUpdatedExclusive(ns::DraggingInfo* info, ZNRDocument* document,
                                                       ZNRPageEditorView* pageView, ns::Point location,
                                                       bool* exclusive);
    // The base answers draggingUpdated.
    virtual ns::DragOperation draggingEntered(ns::DraggingInfo* info, ZNRDocument* document,
                                              ZNRPageEditorView* pageView, ns::Point location);
    // The operation offered at the location; none in the base.
    virtual ns::DragOperation draggingUpdated(ns::DraggingInfo* info, ZNRDocument* document,
                                              ZNRPageEditorView* pageView, ns::Point location);

    // Becoming and stopping being the current handler. An override calls the
    // base, which keeps `isActive` and removes the highlights; activating an
    // active handler or deactivating an inactive one only logs.
    virtual void activateInPageView(ZNRPageView* pageView);
    virtual void deactivateInPageView(ZNRPageView* pageView);
    bool isActive() const { return active_; }

    // The drag left the page: nothing it would change stays lit.
    virtual void draggingExited(ns::DraggingInfo* info, ZNRPageEditorView* pageView);
    virtual void draggingEnded(ns::DraggingInfo*, ZNRPageEditorView*) {}
    // The drop; NO refuses it (the host then deactivates the handler).
    virtual bool prepareForDragOperation(ns::DraggingInfo*, ZNRDocument*, ZNRPageEditorView*) {
        return false;
    }
    virtual bool performDragOperation(ns::DraggingInfo*, ZNRDocument*, ZNRPageEditorView*) { return false; }
    virtual void concludeDragOperation(ns::DraggingInfo*) {}

protected:
    QVDragOperationHandler() : QVDragOperationHandler(QVDropHandlerTraits{}) {}
    explicit QVDragOperationHandler(QVDropHandlerTraits traits);

private:
    ZNRGraphicList filterTargets(ns::Point location, ZNRPageView* pageView,
                                 bool (*accepts)(const ZNRGraphic*, const void*), const void* context) const;

    QVDropHandlerTraits traits_;
    std::vector<std::string> pasteboardTypes_;
    ZNRGraphicList highlightedGraphics_;
    bool active_ = false;
    std::string inspectorToSelect_;
    ns::Weak<ZNRPageView> highlightedPageView_;
};

// The dragging operations every page drop handler defines: the operation it
// offers as the drag moves, and the drop, which it is always ready for.
#define QV_PAGE_DROP_OPERATIONS                                                                              \
    ns::DragOperation draggingUpdated(ns::DraggingInfo* info, ZNRDocument* document,                         \
                                      ZNRPageEditorView* pageView, ns::Point location) override;             \
    bool prepareForDragOperation(ns::DraggingInfo*, ZNRDocument*, ZNRPageEditorView*) override {             \
        return true;                                                                                         \
    }                                                                                                        \
    bool performDragOperation(ns::DraggingInfo* info, ZNRDocument* document, ZNRPageEditorView* pageView)    \
        override;
