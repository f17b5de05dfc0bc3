#pragma once
// The page view of document windows: the engine's view of one page made
// editable. Every mouse, key, text and menu event on the page goes with the
// view to the tool box, which gives it to the current tool; the view keeps
// the key bindings a tool declines, the default context menu, the page frame
// and the commands that act on the page through one engine call each
// (grouping, layers, stacking, alignment, pasteboard, rotation ...), naming
// the undo step the engine recorded.
#include "QuiveraEngine/views/ZNRPageView.h"

namespace ns {
class Event;
class Menu;
class Pasteboard;
} // namespace ns

class NS_EXPORT ZNRPageEditorView : public ZNRPageView {
    NS_OBJECT(ZNRPageEditorView, ZNRPageView)
    static void describeClass(ns::ClassBuilder<ZNRPageEditorView>& b);

    // Class-wide switches the views' debugging flags start from (user
    // defaults "QuiveraDrawingDebugging" and "QuiveraGlyphDebugging").
    static bool drawingDebuggingDefault();
    static bool glyphDebuggingDefault();

    ZNRPageEditorView* initWithPage(ZNRPage* page) override;
    bool isEditor() const override { return true; }
    void endTextEditing();
    void useSelectionTool();
    // Invalidates the window's shadow when the page's background lets the desktop through.
    void doShadowUpdate();
    void windowDidUpdate();
    bool isSelectedPageView() const;

    // Engine hooks.
    void documentWillDeselectPage() override;
    void documentDidSelectPage() override;
    void pageDidChangeOrientation() override;
    void pageDidUpdateRect(ns::Rect rect) override;
    // The update rectangle grown so the handles around it are repainted.
    ns::Rect updateRectForChangedRect(ns::Rect rect) const;

    // Events: to the tool box with the view.
    void keyDown(ns::Event* event) override;
    void keyUp(ns::Event* event) override;
    void flagsChanged(ns::Event* event) override;
    void mouseDown(ns::Event* event) override;
    void rightMouseDown(ns::Event* event) override;
    void mouseUp(ns::Event* event) override;
    void mouseMoved(ns::Event* event) override;
    void mouseEntered(ns::Event* event) override;
    void mouseExited(ns::Event* event) override;
    ns::Object* menuForEvent(ns::Event* event) override;
    void doMenuCommandBySelector(ns::SEL command);
    bool acceptsFirstMouse(ns::Event*) override { return true; }
    bool acceptsFirstResponder() override { return true; }
    bool isFirstResponder() const;
    bool becomeFirstResponder() override;
    void insertText(ns::Object* text) override;
    void doCommandBySelector(ns::SEL command) override;

    // Routed edit commands: the selected graphic's tool, the current tool,
    // else the view's own paired default.
    void cut(ns::Object* sender);
    void copyCommand(ns::Object* sender);
    void paste(ns::Object* sender);
    void pasteAndMatchStyle(ns::Object* sender);
    void pasteInto(ns::Object* sender);
    void editText(ns::Object* sender);
    void copyFont(ns::Object* sender);
    void pasteFont(ns::Object* sender);
    void copyRuler(ns::Object* sender);
    void pasteRuler(ns::Object* sender);

    // Key bindings a tool declined.
    void selectAll(ns::Object* sender);
    void insertTab(ns::Object* sender);
    void insertBacktab(ns::Object* sender);
    void deleteBackward(ns::Object* sender);
    void deleteForward(ns::Object* sender);
    void deleteCommand(ns::Object* sender);
    void cancelOperation(ns::Object* sender);
    void complete(ns::Object* sender);
    void cancelKey(ns::Object* sender);
    void jumpToSelection(ns::Object* sender);
    void scrollPageUp(ns::Object* sender);
    void scrollPageDown(ns::Object* sender);
    void noop(ns::Object*) {}

    // Debugging.
    void toggleDrawingDebugging(ns::Object* sender);
    void toggleGlyphDebugging(ns::Object* sender);
    bool validateMenuItemToggleDrawingDebugging(ns::Object* item);
    bool validateMenuItemToggleGlyphDebugging(ns::Object* item);

    // The context menu when the tool gives none: "Page Context Menu".
    ns::Ref<ns::Menu> defaultMenuForEvent(ns::Event* event);
    void addPasteboardItemsToMenu(ns::Menu* menu);
    void addFontItemsToMenu(ns::Menu* menu);
    void addTextItemsToMenu(ns::Menu* menu);

    void drawRect(ns::Rect rect) override;
    // Whether a dirty rectangle reaches the frame band inside the bounds.
    bool shouldDrawPageFrameInRect(ns::Rect dirty) const;

    // ---- page commands

    void group(ns::Object* sender);
    void makeConditionalGroup(ns::Object* sender);
    void ungroup(ns::Object* sender);
    void matrixPrototype(ns::Object* sender);
    void sizeToFit(ns::Object* sender);
    void sizeToGrid(ns::Object* sender);
    void alignToGrid(ns::Object* sender);
    void moveToVisible(ns::Object* sender);
    void convertToPaths(ns::Object* sender);
    void flattenPaths(ns::Object* sender);
    void convertGraphicsToPDFClipArt(ns::Object* sender);

    void showLayerInspector(ns::Object* sender);
    void addLayer(ns::Object* sender);
    void insertLayer(ns::Object* sender);
    void deleteLayer(ns::Object* sender);
    void selectLayer(ns::Object* sender);
    void duplicateLayerToPages(ns::Object* sender);
    void copyLayer(ns::Object* sender);
    void pasteLayer(ns::Object* sender);
    void cutLayer(ns::Object* sender);

    void sendToBack(ns::Object* sender);
    void sendBackward(ns::Object* sender);
    void bringForward(ns::Object* sender);
    void bringToFront(ns::Object* sender);
    void moveToLayer(ns::Object* sender);
    void copyToLayer(ns::Object* sender);

    void alignSelectionTopInRow(ns::Object* sender);
    void alignSelectionCenterInRow(ns::Object* sender);
    void alignSelectionBottomInRow(ns::Object* sender);
    void alignSelectionLeftInColumn(ns::Object* sender);
    void alignSelectionCenterInColumn(ns::Object* sender);
    void alignSelectionRightInColumn(ns::Object* sender);
    void distributeSelectionWidths(ns::Object* sender);
    void distributeSelectionHeights(ns::Object* sender);
    void centerSelectionHorizontally(ns::Object* sender);
    void centerSelectionVertically(ns::Object* sender);
    void sizeSelectionToEqualWidth(ns::Object* sender);
    void sizeSelectionToEqualHeight(ns::Object* sender);
    void sizeSelectionToEqualSize(ns::Object* sender);

    void removeAllGraphicPrototypes(ns::Object* sender);
    void removeGraphicPrototypes(ns::Object* sender);
    void setGraphicPrototypes(ns::Object* sender);

    // Defaults of the routed edit commands.
    void cutAction(ns::Object* sender);
    void copyAction(ns::Object* sender);
    void pasteAction(ns::Object* sender);
    void pasteAndMatchStyleAction(ns::Object* sender);
    void pasteIntoAction(ns::Object* sender);
    void editTextAction(ns::Object* sender);
    void copyFontAction(ns::Object* sender);
    void pasteFontAction(ns::Object* sender);
    void copyRulerAction(ns::Object* sender);
    void pasteRulerAction(ns::Object* sender);

    // Pasteboard operations (the page's).
    void copySelection();
    ns::Rect copyGraphicsToPasteboard(const ZNRGraphicList& graphics, ns::Pasteboard* pasteboard);
    ns::Rect copyGraphicsContextInfoToPasteboard(const ZNRGraphicList& graphics, ns::Object* contextInfo,
                                                 ns::Pasteboard* pasteboard);
    bool copySelectionToPasteboard(ns::Pasteboard* pasteboard);
    void pasteToSelection();
    void pasteIntoSelection();
    void pasteIntoSelectionAndMatchStyle();
    ZNRGraphicList graphicsFromPasteboard(ns::Pasteboard* pasteboard);
    ZNRGraphicList graphicsFromPasteboardContextInfo(ns::Pasteboard* pasteboard, ns::Object* contextInfo);
    // The graphics drop: whether the page takes the engine's graphics from
    // `pasteboard` at `location` (view coordinates), and pasting them there.
    bool canPasteGraphicsFromPasteboard(ns::Pasteboard* pasteboard, ns::Point location) const;
    bool pasteGraphicsFromPasteboard(ns::Pasteboard* pasteboard, ns::Point location);
    ns::Size graphicPasteOffset() const;
    void setGraphicPasteOffset(ns::Size offset);
    // Adds `delta` to the paste offset (the graphic tool, after a move).
    void movePasteOffsetBy(ns::Size delta);
    ns::Size graphicPasteIncrement() const;
    void setGraphicPasteIncrement(ns::Size increment);
    // Where the user last pressed to select or on empty space (page
    // coordinates): the place meant for the next paste.
    ns::Point pasteLocation() const { return pasteLocation_; }
    // The next paste lands with its lower-left corner there, once; the
    // pastes after it step on by the page's paste increment.
    void setPasteLocation(ns::Point location) {
        pasteLocation_ = location;
        pasteLocationIsPending_ = true;
    }

    // Rotation and reflection.
    void rotate(ns::Object* sender);
    void rotateSelectionByDegrees(float degrees);
    void rotateTo(ns::Object* sender);
    void rotateSelectionToDegrees(float degrees);
    void reflect(ns::Object* sender);
    void reflectSelectionAboutDegrees(float degrees);
    void mirror(ns::Object* sender);
    void mirrorSelectionAboutDegrees(float degrees);
    ns::Point rotationAxisOfGraphics(const ZNRGraphicList& graphics) const;
    void didRotateSelectionByDegrees(float degrees);
    void didRotateSelectionToDegrees(float degrees);
    void didReflectSelectionByDegrees(float degrees);
    void didMirrorSelectionByDegrees(float degrees);
    void reflectUsingReflectionTool(ns::Object* sender);
    void mirrorUsingReflectionTool(ns::Object* sender);
    void resetReflectionAxisUsingReflectionTool(ns::Object* sender);
    void setReflectionAngleUsingReflectionTool(ns::Object* sender);

protected:
    ZNRPageEditorView() = default;

private:
    static void initializeClass();
    static void registerCommandMethods(ns::ClassBuilder<ZNRPageEditorView>& b);
    void scrollPageIsDown(bool down);
    bool hasGraphicsToSelect() const;
    // Names the undo step with a text of "CoreClasses" (a format filled by `fill`).
    void setActionName(const std::string& name);
    void nameSizingAction(const char* several, const char* one);
    void nameRotationAction(const char* one, const char* several, float degrees);

    ns::Ref<ns::Menu> contextMenu_;
    ns::Point pasteLocation_{};
    bool pasteLocationIsPending_ = false;
};
