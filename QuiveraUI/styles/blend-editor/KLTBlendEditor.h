#pragma once
// The view that edits a colour blend: a sample of the blend above a strip of
// colour stops drawn as chips. A stop is dragged along the sample (with
// Command the inner stops move with it, with Option the stops on either side
// stretch), pulled out of the blend by a vertical drag (which drags its
// colour away), highlighted by a click and then recoloured from the colour
// panel, moved with the arrow keys or removed with Delete. The editor never
// changes a blend: each change builds a new blend of the same kind from blend
// nodes, keeps it and sends the action to the target (and posts
// KLTBlendEditorDidEditBlendNotification), even while a drag goes on.
//
// Groups in their own files: ContextMenu (the context menu and its
// commands), Dragging (colours dropped on the sample or a chip) and
// ExpandAndContract (a larger copy in a pop-up window).
#include "QuiveraUI/styles/blend-editor/KLTBlendEditorPicture.h"
#include "QuiveraUI/styles/blend-editor/KLTBlendEditorSliderCell.h"
#include "QuiveraUI/styles/blend-editor/KLTBlendNode.h"

#include "QVKBasicApplication/KLTSimpleBlend.h"
#include "appkit/Color.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Event.h"
#include "appkit/Image.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Shadow.h"
#include "appkit/View.h"
#include "foundation/runtime/Selector.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Array.h"

#include "appkit/Command.h"
#include <vector>

NS_EXPORT extern const char* const KLTBlendEditorDidEditBlendNotification;

class NS_EXPORT KLTBlendEditor : public ns::View {
    NS_OBJECT(KLTBlendEditor, ns::View)
    static void describeClass(ns::ClassBuilder<KLTBlendEditor>& b);

    // The cells that draw the knobs of all editors (highlighted stop, others).
    static KLTBlendEditorSliderCell* utilitySliderCell();
    static KLTBlendEditorSliderCell* utilitySliderCellDisabled();

    ns::Object* target() const { return target_.get(); }
    void setTarget(ns::Object* target) { target_ = target; }
    ns::SEL action() const { return action_; }
    void setAction(ns::SEL action) { action_ = action; }

    // Taking a blend equal to the one held does nothing; any other is kept,
    // shown, sent to the target and posted.
    KLTSimpleBlend* blend() const { return blend_.get(); }
    void setBlend(KLTSimpleBlend* blend);
    // A new blend of the current one's kind and geometry from the nodes; with
    // `resort` they are sorted first and the highlight follows the marked node.
    void setBlendNodesAndResort(const std::vector<ns::Ref<KLTBlendNode>>& nodes, bool resort);
    void setBlendNodes(const std::vector<ns::Ref<KLTBlendNode>>& nodes) { setBlendNodesAndResort(nodes, false); }

    // Stop operations.
    void setChipAtIndexColor(unsigned index, ns::Color* color);
    unsigned insertChipWithColorAtPosition(ns::Color* color, float position);
    void deleteChipAtIndex(unsigned index);
    void addChip();
    bool deleteSelectedChip();
    void deleteOptionalChips();
    void reverseColorOrder();
    void distributeColorsEvenly();
    void moveSelectedChipBy(float delta);
    void moveSelectedChipTo(float position);
    unsigned numberOfChips() const;
    ns::Color* colorAtIndex(unsigned index) const;

    // Highlight (NotFound: none).
    unsigned highlightChip() const { return highlightChip_; }
    void setHighlightChip(unsigned index) { setHighlightChipUpdateColorPanel(index, true); }
    void setHighlightChipUpdateColorPanel(unsigned index, bool updateColorPanel);
    void toggleHighlightChip(unsigned index);
    ns::Color* highlightChipColor() const { return highlightChipColor_.get(); }
    void setHighlightChipColor(ns::Color* color);
    void highlightNextChip();
    void highlightPreviousChip();

    // Layout (bounds origin at 0, 0; y up).
    ns::Rect controlsRectForBounds(ns::Rect bounds) const;
    ns::Rect sampleRectForBounds(ns::Rect bounds) const;
    // One chip rectangle per stop, in blend order, for the controls strip.
    std::vector<ns::Rect> colourChipsBoundsInRect(ns::Rect controlsRect) const;
    // For the display tests: the sample ("Sample") and the chips ("Stop 1",
    // "Stop 2", ... in blend order) with their frames, and the highlighted
    // chip's name ("" when none is).
    ns::Ref<ns::Array> publishedParts() const;
    std::string highlightedStopName() const;
    // The fractional position along the blend of an x in the editor.
    float fractionalPositionOfX(float x) const;
    // The stop nearest to `t` (the left one of two at the same distance);
    // NotFound without stops. `bestDistance`, when given, receives the
    // distance (1e7 without stops).
    unsigned indexOfBlendPositionNearestToMouse(float t, float* bestDistance) const;

    // Drawing: through the kept picture of the whole editor where it shows
    // the same, else each part (drawEditor).
    void drawRect(ns::Rect rect) override;
    bool isOpaque() const override { return true; }
    void drawColourChipsInRectOfBounds(ns::Rect rect, ns::Rect bounds);
    void drawChipAtIndex(const std::vector<ns::Rect>& chips, unsigned index, ns::Rect rect, ns::Rect controlsRect);
    void windowChangedKeyState() { setNeedsDisplay(true); }
    void updateCell(ns::Object*) {}
    ns::Object* selectedCell() const { return utilitySliderCell(); }
    bool abortEditing() { return true; }

    // Events.
    void mouseDown(ns::Event* event) override;
    void keyDown(ns::Event* event) override;
    bool acceptsFirstMouse(ns::Event*) override { return true; }
    bool acceptsFirstResponder() override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool needsPanelToBecomeKey() override { return true; }
    void changeColor(ns::Object* sender);
    // Drags the colour away from the editor, as a pulled-out stop does.
    void dragColorWithEvent(ns::Color* color, ns::Event* event);

    // Key commands (sender ignored).
    void insertTab(ns::Object*) { highlightNextChip(); }
    void insertBacktab(ns::Object*) { highlightPreviousChip(); }
    void moveLeft(ns::Object*) { moveSelectedChipBy(-0.01f); }
    void moveRight(ns::Object*) { moveSelectedChipBy(0.01f); }
    void centerSelectionInVisibleArea(ns::Object*) { moveSelectedChipTo(0.5f); }
    void deleteCommand(ns::Object*) { deleteSelectedChip(); }

    // Group ContextMenu.
    ns::Object* menuForEvent(ns::Event* event) override;
    bool validateMenuItem(ns::MenuItem* item);
    bool validateShowColorPanel(ns::MenuItem*) { return true; }
    bool validateAddChip(ns::MenuItem*) { return true; }
    bool validateDeleteSelectedChip(ns::MenuItem*);
    bool validateDeleteOptionalChips(ns::MenuItem*);
    bool validateDistributeColorsEvenly(ns::MenuItem*);
    void showColorPanel(ns::Object* sender);
    void hideColorPanel(ns::Object* sender);
    void insertNewline(ns::Object* sender) { showColorPanel(sender); }
    void addChipCommand(ns::Object*) { addChip(); }
    void deleteSelectedChipCommand(ns::Object*) { deleteSelectedChip(); }
    void deleteOptionalChipsCommand(ns::Object*) { deleteOptionalChips(); }
    void reverseColorOrderCommand(ns::Object*) { reverseColorOrder(); }
    void distributeColorsEvenlyCommand(ns::Object*) { distributeColorsEvenly(); }

    // Group Dragging: colours dropped on the editor.
    void draggingSetHighlightChip(ns::DraggingInfo* info, unsigned index);
    unsigned draggingEntered(ns::DraggingInfo* info);
    unsigned draggingUpdated(ns::DraggingInfo* info);
    void draggingExited(ns::DraggingInfo* info);
    bool prepareForDragOperation(ns::DraggingInfo*) { return true; }
    bool performDragOperation(ns::DraggingInfo* info);
    void concludeDragOperation(ns::DraggingInfo* info);
    void draggingEnded(ns::DraggingInfo*) {}
    bool wantsPeriodicDraggingUpdates() const { return false; }

    // Group ExpandAndContract.
    // Called with the editor and its new copy before the copy's window grows;
    // names that window "Blend Settings".
    virtual void blendEditorWillExpandAsBlendEditor(KLTBlendEditor* editor, KLTBlendEditor* expanded);
    void expandControl(ns::Object* sender);
    void contractControl(ns::Object* sender);

protected:
    KLTBlendEditor() : KLTBlendEditor(ns::Rect{}) {}
    explicit KLTBlendEditor(ns::Rect frame);

private:
    enum class DropPlace { Sample, Chip, Controls, None };
    // Where a point (the editor's coordinates) lies for a drop, and the chip's index.
    DropPlace dropPlaceOfPoint(ns::Point point, unsigned* chip) const;
    // The chip under `point`, the highlighted one first; NotFound when none.
    unsigned chipAtPoint(ns::Point point) const;
    void trackStopInSample(ns::Event* event, unsigned index);
    void trackChip(ns::Event* event, unsigned index);
    void makeChipShadows();
    void drawEditor();

    ns::Weak<ns::Object> target_;
    ns::SEL action_{};
    ns::Ref<KLTSimpleBlend> blend_;
    unsigned highlightChip_ = ns::NotFound;
    ns::Ref<ns::Color> highlightChipColor_;
    ns::Ref<ns::Shadow> chipShadow_;
    ns::Ref<ns::Shadow> selectedChipShadow_;
    // Drawing caches: the blend laid left to right for the sample (made again
    // for each new blend), a chip's white square with each shadow, drawn
    // once per editor and then copied under every chip, and the picture of
    // the whole editor.
    ns::Ref<KLTSimpleBlend> sampleBlend_;
    ns::Ref<ns::Image> chipImage_;
    ns::Ref<ns::Image> selectedChipImage_;
    KLTBlendEditorPicture picture_;
};

// The two kinds of drag that move several stops at once, on nodes in their
// order at the mouse-down: `index` is the dragged node, `to` its new place.
// Command (shift): the dragged node and every node whose initial position is
// not 0 or 1 move by one shift, limited so that none leaves 0...1.
NS_EXPORT void KLTBlendShiftNodes(std::vector<ns::Ref<KLTBlendNode>>& nodes, unsigned index, float to);
// Option (stretch): the stops on each side keep their proportions between
// the dragged node and the blend's ends.
NS_EXPORT void KLTBlendStretchNodes(std::vector<ns::Ref<KLTBlendNode>>& nodes, unsigned index, float to);

// The commands its controls and menus send, bound with their validators in KLTBlendEditor::describeClass.
inline constexpr ns::Command kShowColorPanel{nullptr, "showColorPanel:"};
inline constexpr ns::Command kHideColorPanel{nullptr, "hideColorPanel:"};
inline constexpr ns::Command kAddChip{nullptr, "addChip:"};
inline constexpr ns::Command kReverseColorOrder{nullptr, "reverseColorOrder:"};
inline constexpr ns::Command kDeleteSelectedChip{nullptr, "deleteSelectedChip:"};
inline constexpr ns::Command kDeleteOptionalChips{nullptr, "deleteOptionalChips:"};
inline constexpr ns::Command kDistributeColorsEvenly{nullptr, "distributeColorsEvenly:"};
