#pragma once
// The one tool box of the process: the registry of tools by name and of the
// engine graphic classes that want a palette cell, the palette (a panel with
// a matrix of cells ordered by display order), the selected tool and whether
// its cell is stuck, and which cells the current document, page and layer
// allow. Page editor views hand it every page event with themselves; it
// passes each to the selected tool by the tool interface's selectors. The
// palette follows the main window of an unlocked document as a child window
// at its left edge, and documents are laid out in the room it leaves.
#include "QuiveraUI/Support/QVPanelManager.h"
#include "QuiveraUI/documents/page-editor/QVPageEventRoute.h"

#include "foundation/runtime/Class.h"
#include "foundation/values/Geometry.h"

#include <map>
#include <string>
#include <string_view>

namespace ns {
class Bundle;
class Cell;
class Cursor;
class Document;
class Event;
class Notification;
class View;
class Window;
} // namespace ns

class QVTool;
class QVToolBoxCell;
class QVToolBoxMatrix;
class QVToolBoxPanel;
class ZNRGraphic;
class ZNRPage;
class ZNRPageView;

extern NS_EXPORT const char* const QVToolBoxDidSelectToolNotification;

// The form of a command that the tool of a selected graphic answers
// (`moveLeft:` -> `moveLeft:inPageView:`), kept once made: commands come with
// every key press and reach every selected graphic's tool.
NS_EXPORT ns::SEL GraphicToolSelectorForCommand(ns::SEL command);

class NS_EXPORT QVToolBox final : public QVPanelManager, public QVPageEventRoute {
    NS_OBJECT(QVToolBox, QVPanelManager)
    static void describeClass(ns::ClassBuilder<QVToolBox>& b);

    // Made on first use, with its palette, and kept for the process.
    static QVToolBox* toolBox();

    // ---- The palette (its nib connects these).
    QVToolBoxPanel* panel() const { return panel_.get(); }
    void setPanel(QVToolBoxPanel* panel);
    QVToolBoxMatrix* toolMatrix() const { return toolMatrix_.get(); }
    void setToolMatrix(QVToolBoxMatrix* matrix);
    void configureMatrix();
    void sizePanelToFit();
    void setToolTips();
    // Orders the cells by display order, tools and graphic classes together.
    void orderTools();
    // Lays the occupied cells out in at most `maximumRows` rows per column.
    void preferenceToolBoxMaximumRowsDidChange(ns::Notification* notification);

    // ---- The registry.
    // Every loaded graphic class's tool-box classes get cells; every loaded
    // tool class gets its one instance.
    void discoverGraphics();
    void discoverTools();
    void processGraphicClassses(ns::Object* classes);
    void registerGraphicClass(ns::Class* graphicClass);
    // Raises an internal inconsistency for a name already registered.
    ns::Object* createToolWithToolClass(ns::Class* toolClass);
    // Stores the tool under its toolName; a tool-box tool gets a cell.
    void registerTool(ns::Object* tool);
    // The same under a given name; a nil tool forgets the name (and its cell).
    void registerTool(const std::string& name, ns::Object* tool);
    ns::Object* toolNamed(std::string_view name) const;
    // The tool that edits the graphic (its class's toolName), or nil.
    QVTool* toolForGraphic(ZNRGraphic* graphic) const;
    // Plug-in classes loaded after start-up.
    void bundleDidLoadClass(ns::Bundle* bundle, ns::Class* cls) override;
    void bundleDidLoad(ns::Notification* notification);

    // ---- The selection.
    void selectToolAction(ns::Object* sender);
    // Raises an invalid argument without a matrix or for a name with no cell.
    void selectToolNamedStick(std::string_view name, bool stick);
    void selectToolNamed(std::string_view name) { selectToolNamedStick(name, false); }
    ns::Object* selectionTool() const { return toolNamed("Selection"); }
    // Without a "Selection" tool (none loaded) the selection stays as it is.
    void selectSelectionTool() override;
    bool isSelectionToolSelected() const;
    std::string selectedToolName() const;
    // The tool of the selected tool cell; nil while a graphic class is selected.
    ns::Object* currentTool() const { return currentTool_.get(); }
    // Raises an invalid argument for a class without a cell.
    void selectGraphicClassNamed(const std::string& name);
    void setCurrentGraphicClass(ns::Class* graphicClass);
    ns::Class* currentGraphicClass() const;
    // The tool that receives events: the current tool, or the tool named by
    // the selected graphic class (told which class to make).
    ns::Object* selectedTool() const;
    bool selectedToolIsStuck() const;
    // After a tool finished an action: back to "Selection" unless stuck.
    void toolWasUsed(QVTool* tool);
    bool postsToolSelectionNotifications() const { return postsToolSelectionNotifications_; }
    // Switching on posts the notification once at once.
    void setPostsToolSelectionNotifications(bool flag);
    void postToolSelectionNotification();

    // ---- Which cells the current document, page and layer allow.
    void disableMatrix();
    void enableMatrixWithWindowDocumentPage(ns::Window* window, ns::Object* document, ZNRPage* page);
    void updateMatrixForDocument(ns::Object* document);
    void windowDidUpdate(ns::Notification* notification);
    void applicationWillResignActive(ns::Notification* notification);

    // ---- Placement beside the main document window.
    bool followsDocument() const { return followsDocument_; }
    void setFollowsDocument(bool flag);
    void preferenceToolBoxFollowsDocumentDidChange(ns::Notification* notification);
    // The visible frame less the panel's width at the left while following.
    ns::Rect availableDocumentFrameForVisibleScreenFrame(ns::Rect visibleFrame) const;
    // The largest frame for a document window on its screen.
    ns::Rect maximumScreenFrameForWindow(ns::Window* window) const;
    ns::Size toolPanelSize() const;
    // Where the palette stands beside `window` while it follows it (at its
    // left edge), shown yet or not; empty when it would not follow it.
    ns::Rect frameBesideWindow(ns::Window* window) const;
    void showToolPanel();
    // The requests of one event give one attachment, to the last window given.
    void followDocumentWindow(ns::Window* window);
    void delayedFollowDocumentWindow(ns::Object* ignored);
    void orderToolBoxPanelRelativeToWindow(ns::Window* window);
    // Edge 0: the window's left side, 2: its right side; others raise.
    void setPanelPositionEdge(ns::Window* window, int edge);
    void updatePanelPosition();
    void updatePanelPositionForWindow(ns::Window* window);
    void detachPanelFromParent(ns::Window* window);
    void windowDidBecomeMain(ns::Notification* notification);
    void windowWillMiniaturize(ns::Notification* notification);
    void windowWillClose(ns::Notification* notification);
    void windowDidMove(ns::Notification* notification);
    void windowDidResize(ns::Notification* notification);
    bool windowShouldClose(ns::Object* sender);

    // ---- Event dispatch. Guarded events: with no selected tool they raise
    // an internal inconsistency; an exception from the tool is logged and
    // raised again, and a tracking loop the tool left running is ended.
    void mouseDownInPageView(ns::Event* event, ZNRPageView* view) override;
    void rightMouseDownInPageView(ns::Event* event, ZNRPageView* view) override;
    void mouseUpInPageView(ns::Event* event, ZNRPageView* view) override;
    void mouseMovedInPageView(ns::Event* event, ZNRPageView* view) override;
    void mouseEnteredInPageView(ns::Event* event, ZNRPageView* view);
    void mouseExitedInPageView(ns::Event* event, ZNRPageView* view);
    void flagsChangedInPageView(ns::Event* event, ZNRPageView* view) override;
    // Clicks in the document view outside the pages.
    void mouseDownInDocumentView(ns::Event* event, ns::View* documentView) override;
    // The space bar selects "Pan" while it is held; other keys go to the
    // view's text input, which comes back with text or a command.
    void keyDownInPageView(ns::Event* event, ZNRPageView* view) override;
    void keyUpInPageView(ns::Event* event, ZNRPageView* view) override;
    // Selects, stuck, the tool whose key equivalent and modifiers these are.
    void selectToolUsingKeyEquivalent(const std::string& characters);
    // Text the selected tool declines may be a tool's key.
    void insertTextInPageView(ns::Object* text, ZNRPageView* view) override;
    // The selected tool's own form of the command, else every selected
    // graphic's tool's; NO lets the view apply its own key binding.
    bool doCommandBySelectorInPageView(ns::SEL command, ZNRPageView* view) override;
    // The selected graphic's tool, else the selected tool, else the view itself.
    void doMenuCommandBySelectorInPageView(ns::SEL command, ZNRPageView* view) override;
    // The current tool's menu; nil lets the view build its default menu.
    ns::Ref<ns::Object> menuForEventInPageView(ns::Event* event, ZNRPageView* view) override;
    ns::Ref<ns::Object> menuForEventInDocumentView(ns::Event* event, ns::View* documentView) override;
    // The selected tool's cursor; nil leaves the arrow.
    ns::Cursor* cursor() const override;
    // The current tool's overlay, drawn after the selected page view drew.
    void didDrawRectInPageView(ns::Rect rect, ZNRPageView* view) override;

protected:
    QVToolBox() = default;
    ~QVToolBox() override;

private:
    static void registerEventDispatchMethods(ns::ClassBuilder<QVToolBox>& b);
    // Runs `send` on the selected tool under the event-loop guard, logging
    // what the tool raised before passing it on.
    template <class Send> void guarded(const char* operation, Send send);

    void setUp();
    static void registerNib();
    void finishSetup();
    ns::Cell* lastFreeToolCell() const;
    ns::Cell* addToolCell();
    ns::Object* toolFromToolMatrix() const;
    void setCurrentTool(ns::Object* tool);
    bool documentIsFollowable(ns::Window* window) const;
    void stopHidingOnDeactivate();

    std::map<std::string, ns::Ref<ns::Object>, std::less<>> tools_;
    ns::Ref<QVToolBoxPanel> panel_;
    ns::Ref<QVToolBoxMatrix> toolMatrix_;
    ns::Ref<ns::Object> currentTool_;
    ns::Ref<ns::Window> windowToFollow_;
    bool setUp_ = false;
    bool followsDocument_ = false;
    bool shouldBecomeVisible_ = false;
    bool needsPositioning_ = false;
    bool postsToolSelectionNotifications_ = false;
    // The cell to go back to when the space bar is released.
    ns::Ref<QVToolBoxCell> previousSelectedToolCell_;
    bool previousSelectedToolWasStuck_ = false;
};
