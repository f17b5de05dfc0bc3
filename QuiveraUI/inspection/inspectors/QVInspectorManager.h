#pragma once
// The one inspector manager of the process: the registry of inspectors (one
// instance of every loaded QVInspector subclass whose display order is at
// least 0, found once) and the owner of the inspector panel. It follows the
// current document, its selected page and that page's selection through the
// engine's notifications while the panel is visible, asks every inspector
// whether it is valid there, drops those a valid one supersedes and hands the
// rest to the panel.
#include "QuiveraUI/Support/QVPanelManager.h"
#include "QuiveraUI/inspection/inspectors/QVInspector.h"

#include <string>
#include <vector>

namespace ns {
class Dictionary;
class Notification;
class Window;
} // namespace ns
class QVInspectorPanel;

class NS_EXPORT QVInspectorManager : public QVPanelManager {
    NS_OBJECT(QVInspectorManager, QVPanelManager)
    static void describeClass(ns::ClassBuilder<QVInspectorManager>& b);

    static QVInspectorManager* sharedInspectorManager();
    // The class of graphic the tool box is set to draw, whose prototype the
    // panel inspects while nothing is selected. The tool box sits above the
    // inspectors; the top of QuiveraUI sets this as the library loads.
    static void setGraphicClassToDraw(ns::Class* (*graphicClassToDraw)());

    // ---- The registry.
    // Discovers the inspectors on first use.
    const std::vector<ns::Ref<QVInspector>>& inspectors();
    unsigned numberOfInspectors();
    void discoverInspectors();
    void addInspector(QVInspector* inspector);
    void removeInspector(QVInspector* inspector);
    // Kept for callers of the platform's interface; it adds nothing.
    void addInspectorWithIdentifier(ns::Object*, ns::Object*, ns::Object*, ns::Object*, float) {}
    unsigned indexOfInspectorWithIdentifier(ns::Object*) const { return 0; }
    // Searched from the last registered to the first; raises NSInternalInconsistencyException when none has the name.
    QVInspector* inspectorNamed(const std::string& name);
    QVInspector* selectedInspector();

    // ---- Selection by name: returns at once; 0.01 s later, in the default
    // run-loop mode, the inspector becomes the preferred one and the panel is updated.
    void selectInspectorNamedEditorNamedUserInfo(ns::String* name, ns::String* editorName, ns::Object* userInfo);
    void selectInspectorNamedEditorNamed(ns::String* name, ns::String* editorName);
    void selectInspectorNamed(const std::string& name);
    void selectInspectorNow(ns::String* name, ns::String* editorName, ns::Object* userInfo);
    void selectInspectorFromRequest(ns::Dictionary* request);

    // ---- The panel.
    QVInspectorPanel* inspectorPanel();
    bool inspectorPanelIsVisible() const;
    void orderFrontInspectorPanelAndMakeKey(bool makeKey);
    void showInspectorPanel(ns::Object* sender);
    void inspectorWasUsed(QVInspector* inspector);
    void updateInspectorPanelFromDocument(ns::Object* document);
    void updateInspectorPanelFromCurrentDocument();

    // ---- The context the inspectors see.
    ZNRDocument* currentDocument() const { return currentDocument_.get(); }
    ZNRPage* currentPage() const { return currentPage_.get(); }
    const QVInspectorSelection& currentSelection() const { return currentSelection_; }
    ZNRLayer* selectedLayer() const;
    // Raises NSInternalInconsistencyException when the document has no window controller.
    ns::Window* currentDocumentWindow() const;

    // ---- The engine's notifications.
    void documentDidBecomeSelected(ns::Notification* notification);
    void documentDidChangeSelection(ns::Notification* notification);
    void documentDidUpdateChangeCount(ns::Notification* notification);
    void documentWillSave(ns::Notification* notification);

    // ---- The panel's delegate.
    void windowWillClose(ns::Notification* notification);
    void windowWillMiniaturize(ns::Notification* notification);
    void windowDidResize(ns::Notification* notification);
    ns::Object* windowWillReturnFieldEditorToObject(ns::Window* window, ns::Object* object);

protected:
    QVInspectorManager();
    ~QVInspectorManager() override;

private:
    void updateCurrentDocumentFromDocument(ZNRDocument* document);
    void updateCurrentPage();
    void updateCurrentSelection();
    void updatePanelFromDocument(ZNRDocument* document);
    std::vector<ns::Ref<QVInspector>> validInspectors();
    // Those valid for the current page with `selection` inspected.
    std::vector<ns::Ref<QVInspector>> validInspectorsFor(const QVInspectorSelection& selection);
    // The class the graphics share, "mixed graphics" when they differ, "" for none.
    static std::string kindOfGraphics(const QVInspectorSelection& graphics);

    ns::Ref<QVInspectorPanel> panel_;
    std::vector<ns::Ref<QVInspector>> inspectors_;
    bool discovered_ = false;
    ns::Ref<ZNRDocument> currentDocument_;
    ns::Ref<ZNRPage> currentPage_;
    QVInspectorSelection currentSelection_;
};
