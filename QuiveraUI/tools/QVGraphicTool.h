#pragma once
// The tool "Graphic" and the base of every tool that creates or edits engine
// graphics. Selecting a graphic-class cell hands it the class to make; a
// click on a page then makes one graphic of that class (a copy of the
// document's prototype, or a fresh one) on the key graphic's grid, upright on
// the page, and the drag that follows shapes it. As the tool of a graphic it
// drags control points, moves selections under the limits every moved
// graphic's tool sets, and nudges, restacks and deletes from the keyboard,
// naming each undo step from the "Tools" table.
#include "QuiveraUI/tools/QVTool.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"

#include <string>
#include <vector>

namespace ns {
class TextView;
}

class NS_EXPORT QVGraphicTool : public QVTool {
    NS_OBJECT(QVGraphicTool, QVTool)
public:
    QV_TOOL_META(QVTool, "Graphic")
    static void describeClass(ns::ClassBuilder<QVGraphicTool>& b);

    // ---- The class it makes.
    const std::string& graphicClassName() const { return graphicClassName_; }
    void setGraphicClassName(const std::string& name) { graphicClassName_ = name; }
    // A nil class is ignored.
    void setGraphicClass(ns::Class* graphicClass);
    // Nil without a name or when no class of that name is loaded.
    ns::Class* graphicClass() const;
    // Becomes the preferred inspector after a creation.
    virtual std::string defaultInspectorName() const { return "Appearance Inspector"; }

    // ---- Creation.
    // Beeps on a locked page; a single click creates, other clicks do nothing.
    void mouseDownInPageView(ns::Event* event, ZNRPageView* view) override;
    void createInPageView(ns::Event* event, ZNRPageView* view);
    // Made and placed in the key graphic at `location` (its coordinates);
    // nil refuses the creation.
    virtual ns::Ref<ZNRGraphic> createGraphicAtLocation(ns::Event* event, ZNRPageView* view, ns::Point location,
                                                        ZNRGraphic* keyGraphic);
    // A copy of the document's prototype for the class, else a fresh instance.
    virtual ns::Ref<ZNRGraphic> createGraphic(ns::Event* event, ZNRPageView* view);
    virtual bool createControlPointInPageView(ns::Event* event, ZNRControlPoint* point, ZNRPageView* view);
    virtual bool createGraphicInPageView(ns::Event* event, ZNRGraphic* graphic, ZNRPageView* view);

    // ---- A graphic's tool.
    void mouseDownGraphicInPageView(ns::Event* event, ZNRGraphic* graphic, ZNRPageView* view) override;
    // Whether a double-click starts text editing.
    virtual bool mouseDownGraphicShouldEditText(ns::Event* event, ZNRGraphic* graphic, ZNRPageView* view);
    bool moveGraphicsInPageView(ns::Event* event, const ZNRGraphicList& graphics, ZNRPageView* view) override;
    // The movement every graphic's tool allows, axis by axis.
    ns::Size modifyMovementForGraphics(ns::Size movement, const ZNRGraphicList& graphics,
                                       const std::vector<ns::Ref<QVTool>>& tools);
    bool moveControlPointInPageView(ns::Event* event, ZNRControlPoint* point, ZNRPageView* view) override;
    virtual unsigned moveEventMaskForControlPoint(ZNRControlPoint* point) const;
    // Option alone held on the current loop event.
    bool isAlternativeControlPointMovement() const;
    virtual ns::Point modifiedMove(ns::Event* event, ns::Point location, ZNRControlPoint* point, ZNRPageView* view);
    virtual void willMoveControlPoint(ns::Event*, ZNRControlPoint*, ZNRPageView*) {}
    virtual void didMoveControlPoint(ns::Event*, ZNRControlPoint*, ZNRPageView*) {}
    void updateTipForControlPoint(ZNRControlPoint* point, bool alternative, ZNRPageView* view);
    virtual void setUndoActionNameForControlPoint(ZNRControlPoint* point, bool alternative);
    bool selectControlPointInPageView(ns::Event*, ZNRControlPoint*, ZNRPageView*) override { return false; }

    // ---- The keys under which a document keeps a text-editing tool's state
    // (ZNRDocument+QVGraphicTool.h); each tool that edits text supplies its
    // own, this tool none (the missing override raises).
    virtual std::string editingGraphicIsNewGraphicKey() const;
    virtual std::string editingGraphicTextIsDirtyKey() const;
    virtual std::string editingGraphicOriginalFrameKey() const;

    // ---- In-place text editing: the field editor's delegate and observer
    // while it edits a graphic's text on a page (QVGraphicTool+TextEditing.cpp).
    // Moves the field editor with its graphic; nothing here.
    virtual void updateGraphicFieldEditorFrameOrigin(ZNRGraphic*, ns::TextView*) {}
    // Repaints what a shrinking field editor uncovered and keeps its frame.
    virtual void fieldEditorFrameChangedForGraphic(ns::TextView* fieldEditor, ZNRGraphic* graphic, ZNRPageView* view);
    void fieldEditorFrameChanged(ns::Notification* notification);
    bool textShouldBeginEditing(ns::Object*) { return true; }
    bool textShouldEndEditing(ns::Object*) { return true; }
    void textDidBeginEditing(ns::Notification*) {}
    // Typing marks the text dirty; the text reaches the graphic when editing ends.
    void textDidChange(ns::Notification* notification);
    // The graphic ends its editing itself: the page view takes the keyboard back.
    void graphicWillEndEditingText(ns::Notification* notification);

    // ---- Key commands, each `command:inPageView:` with the graphic.
    void moveUpInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    void moveDownInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    void moveLeftInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    void moveRightInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    void moveForwardInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    void moveBackwardInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    virtual void deleteBackwardInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    // After a command reached several selected graphics: one name for the step.
    void setUndoActionNameForMultipleSelection(ns::SEL command, ZNRPageView* view);

protected:
    QVGraphicTool() = default;
    explicit QVGraphicTool(QVToolBoxPlace place) : QVTool(std::move(place)) {}

    // The control-point drag, over the events of `mask`, until the mouse-up
    // or (`untilPress`) until the next press, which it takes; only a drag
    // that ends at the mouse-up names its undo step.
    bool dragControlPoint(ns::Event* event, ZNRControlPoint* point, ZNRPageView* view, unsigned mask, bool untilPress);
    // Nudges by whole grid cells, naming the step with `format`.
    void nudge(ZNRGraphic* graphic, ZNRPageView* view, ns::Point cells, const char* format);

private:
    static void registerKeyBindingMethods(ns::ClassBuilder<QVGraphicTool>& b);
    static void registerTextEditingMethods(ns::ClassBuilder<QVGraphicTool>& b);
    // Into the key graphic when it takes graphics, else onto the selected layer.
    void addCreatedGraphic(ZNRGraphic* graphic, ZNRGraphic* keyGraphic, ZNRPageView* view);
    void removeCreatedGraphic(ZNRGraphic* graphic, ZNRPageView* view);
    bool acceptsCreatedGraphic(ZNRGraphic* graphic, ZNRPageView* view) const;
    void closeCreation(ZNRGraphic* graphic, ns::UndoManager* undo, ZNRPageView* view);

    std::string graphicClassName_;
};
