/*
 * Keeps the registry of inspectors and feeds the inspector panel the document, page and selection
 * to inspect. Notifications, window callbacks and requests by name lead to
 * updatePanelFromDocument, which refreshes the shared context, asks the registered inspectors
 * whether they are valid and hands the survivors to the panel. The context is derived strictly
 * downwards, from document to page to selection, so it must be refreshed from the level that
 * changed. The registry fills on first use and the panel is created on first demand. While the
 * panel is hidden the context is not followed, so showing it starts with an update.
 */
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorPanel.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorWithEditors.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "appkit/Color.h"
#include "appkit/WindowController.h"
#include "foundation/runloop/DelayedPerform.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/SharedInstance.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <set>

NS_DEFINE_CLASS(QVInspectorManager)

using namespace ns;

void QVInspectorManager::describeClass(ClassBuilder<QVInspectorManager>& b) {
    // The notification center and the delayed request reach their handlers by selector, so the
    // names registered here must match the SEL strings used in the constructor and in
    // selectInspectorNamedEditorNamedUserInfo.
    NS_METHODS(b, sharedInspectorManager, inspectors, numberOfInspectors, discoverInspectors, addInspector,
               removeInspector, indexOfInspectorWithIdentifier, inspectorNamed, selectedInspector,
               selectInspectorNamed, inspectorPanel, inspectorPanelIsVisible, showInspectorPanel, inspectorWasUsed,
               updateInspectorPanelFromDocument, updateInspectorPanelFromCurrentDocument, currentDocument,
               currentPage, currentSelection, selectedLayer, currentDocumentWindow, documentDidBecomeSelected,
               documentDidChangeSelection, documentDidUpdateChangeCount, documentWillSave, windowWillClose,
               windowWillMiniaturize, windowDidResize)
        .method("_inspectors", &QVInspectorManager::inspectors)
        .method("addInspectorWithIdentifier:forObject:localizedLabel:inspectorClassName:ordering:",
                &QVInspectorManager::addInspectorWithIdentifier)
        .method("selectInspectorNamed:editorNamed:userInfo:",
                &QVInspectorManager::selectInspectorNamedEditorNamedUserInfo)
        .method("selectInspectorNamed:editorNamed:", &QVInspectorManager::selectInspectorNamedEditorNamed)
        .method("_selectInspectorNamed:editorNamed:userInfo:", &QVInspectorManager::selectInspectorNow)
        .method("_selectInspectorNamedFromRequest:", &QVInspectorManager::selectInspectorFromRequest)
        .method("orderFrontInspectorPanelAndMakeKey:", &QVInspectorManager::orderFrontInspectorPanelAndMakeKey)
        .method("_updateInspectorPanelFromDocument:", &QVInspectorManager::updateInspectorPanelFromDocument)
        .method("_updateInspectorPanelFromCurrentDocument",
                &QVInspectorManager::updateInspectorPanelFromCurrentDocument)
        .method("windowWillReturnFieldEditor:toObject:", &QVInspectorManager::windowWillReturnFieldEditorToObject);
}

QVInspectorManager* QVInspectorManager::sharedInspectorManager() {
    static SharedInstance<QVInspectorManager> shared;
    return shared.get();
}

namespace {

// Answers a reference to the stored function pointer, so one accessor serves both the setter and
// updatePanelFromDocument. The pointer is null until it is set, and then an empty selection stays
// empty.
Class* (*&graphicClassToDrawSource())() {
    static Class* (*source)() = nullptr;
    return source;
}

} // namespace

void QVInspectorManager::setGraphicClassToDraw(Class* (*graphicClassToDraw)()) {
    graphicClassToDrawSource() = graphicClassToDraw;
}

// Observes with a null object, which means the notifications of every document arrive. The
// handlers that concern one document compare the sender themselves.
QVInspectorManager::QVInspectorManager() {
    currentSelection_.reserve(20);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, SEL("documentDidBecomeSelected:"), ZNRDocumentDidBecomeSelectedNotification, nullptr);
    center->addObserver(this, SEL("documentDidUpdateChangeCount:"), ZNRDocumentDidUpdateChangeCountNotification,
                        nullptr);
    center->addObserver(this, SEL("documentDidChangeSelection:"), ZNRDocumentDidChangeSelectionNotification, nullptr);
    center->addObserver(this, SEL("documentWillSave:"), ZNRDocumentWillSaveNotification, nullptr);
}

// Defined here, where QVInspectorPanel is a complete type; the header only forward-declares it,
// yet the destructor releases the reference to the panel.
QVInspectorManager::~QVInspectorManager() = default;

// ---- The registry

const std::vector<Ref<QVInspector>>& QVInspectorManager::inspectors() {
    if (!discovered_) {
        // Set before the discovery, not after it: an inspector that asks for the registry while it
        // is being created gets the list as filled so far instead of starting a second discovery.
        discovered_ = true;
        inspectors_.reserve(20);
        discoverInspectors();
    }
    return inspectors_;
}

unsigned QVInspectorManager::numberOfInspectors() {
    return static_cast<unsigned>(inspectors().size());
}

// Appends to the registry without looking for instances already there, so inspectors() guards it
// with discovered_ and runs it once.
void QVInspectorManager::discoverInspectors() {
    std::vector<Class*> classes = QVInspector::inspectorClasses();
    Ref<MutableDictionary> information = make<MutableDictionary>();
    information->setObjectForKey(
        String::with(QVLocalizedString("Initializing Inspectors", "Inspectors")).get(),
        ZNRInitializationInformationNotificationInformationKey);
    NotificationCenter::defaultCenter()->postNotificationName(ZNRInitializationInformationNotification, this,
                                                              information.get());
    for (Class* cls : classes) {
        // Declared outside the try block so that the handler can still reach an instance that was
        // created before the exception.
        Ref<QVInspector> inspector;
        try {
            inspector = dynamicCast<QVInspector>(cls->createInstance());
            // The default display order of -1 keeps a class out of the registry, while 0 is
            // already enough to enter it. An instance left out is released at the end of the turn.
            if (inspector && inspector->displayOrder() >= 0.0f) addInspector(inspector.get());
        } catch (const Exception& e) {
            // One failing class is logged and skipped, and the loop goes on with the next. If
            // creation itself threw, the reference is still null and there is nothing to take
            // back.
            Log("***** Exception %@ while initializing %@", e.reason(), cls->name());
            if (inspector) removeInspector(inspector.get());
        }
    }
}

// Null is ignored, but duplicates are not refused. The position matters, since lookups and
// validation run from the end of the list.
void QVInspectorManager::addInspector(QVInspector* inspector) {
    if (inspector) inspectors_.emplace_back(inspector);
}

// Removes the first match only; an inspector that is not registered changes nothing.
void QVInspectorManager::removeInspector(QVInspector* inspector) {
    auto found = std::find(inspectors_.begin(), inspectors_.end(), Ref<QVInspector>(inspector));
    if (found != inspectors_.end()) inspectors_.erase(found);
}

// The reverse search lets a later registration win over an earlier one of the same name: with
// names A, B, A registered in that order, asking for A answers the third. Callers need not test
// for null, because a miss raises.
QVInspector* QVInspectorManager::inspectorNamed(const std::string& name) {
    const auto& registered = inspectors();
    for (auto it = registered.rbegin(); it != registered.rend(); ++it)
        if ((*it)->inspectorName() == name) return it->get();
    raise(NSInternalInconsistencyException, "Can't find %@ '%@'", "inspectorNamed:", name);
}

QVInspector* QVInspectorManager::selectedInspector() {
    // Goes through inspectorPanel(), so merely asking for the selected inspector creates the panel
    // if there is none yet.
    return inspectorPanel()->selectedInspector();
}

// ---- Selection by name

void QVInspectorManager::selectInspectorNamedEditorNamedUserInfo(String* name, String* editorName, Object* userInfo) {
    Ref<MutableDictionary> request = make<MutableDictionary>();
    // The dictionary takes no null values, so a missing argument is expressed by leaving its key
    // out; the request handler then reads it back as null.
    if (name) request->setObjectForKey(name, "name");
    if (editorName) request->setObjectForKey(editorName, "editorName");
    if (userInfo) request->setObjectForKey(userInfo, "userInfo");
    // Only the default mode is named, so the request waits while the run loop is in another mode,
    // such as event tracking. Earlier requests are not cancelled here.
    ns::performSelector(this, SEL("_selectInspectorNamedFromRequest:"), request.get(), 0.01,
                        RunLoopModes{NSDefaultRunLoopMode});
}

void QVInspectorManager::selectInspectorFromRequest(Dictionary* request) {
    // A deferred call has no caller to hand an exception to: it ends the call
    // and is logged, and nothing is selected.
    try {
        selectInspectorNow(dynamicCast<String>(request->objectForKey("name")),
                           dynamicCast<String>(request->objectForKey("editorName")),
                           request->objectForKey("userInfo"));
    } catch (const Exception& e) {
        Log("%@: %@", e.name(), e.reason());
    }
}

void QVInspectorManager::selectInspectorNamedEditorNamed(String* name, String* editorName) {
    selectInspectorNamedEditorNamedUserInfo(name, editorName, nullptr);
}

void QVInspectorManager::selectInspectorNamed(const std::string& name) {
    selectInspectorNamedEditorNamedUserInfo(String::with(name).get(), nullptr, nullptr);
}

void QVInspectorManager::selectInspectorNow(String* name, String* editorName, Object*) {
    // The lookup comes first because it raises for an unknown name: the panel and its preferred
    // inspector are then left as they were.
    QVInspector* inspector = inspectorNamed(name ? name->string() : std::string());
    QVInspectorPanel* panel = inspectorPanel();
    // The preference must be set before the update below, which is when the panel receives a new
    // set of inspectors to choose from.
    panel->setPreferredInspector(inspector);
    if (editorName) {
        // An inspector that hosts editors is called directly; one of another class can still take
        // part by answering the selector.
        if (auto* host = dynamicCast<QVInspectorWithEditors>(inspector))
            host->selectEditorNamed(editorName->string());
        else if (inspector->respondsToSelector(SEL("selectEditorNamed:")))
            inspector->performSelector(SEL("selectEditorNamed:"), editorName);
    }
    updateInspectorPanelFromCurrentDocument();
    // When the set of valid inspectors did not change the panel keeps what it
    // shows; a named inspector that has a button is shown at once all the same.
    std::vector<Ref<QVInspector>> shown = panel->inspectors();
    // An inspector that is not valid for the current selection is missing from the shown list, so
    // it is not forced into the panel and merely stays preferred.
    if (panel->selectedInspector() != inspector &&
        std::find(shown.begin(), shown.end(), Ref<QVInspector>(inspector)) != shown.end()) {
        panel->selectInspector(inspector);
        panel->selectButtonOfPane(inspector);
    }
    // Its button may lie beyond the part of the row the panel shows.
    panel->scrollSelectedInspectorToVisible();
}

// ---- The panel

QVInspectorPanel* QVInspectorManager::inspectorPanel() {
    // Created once and kept. The delegate is set at once because the close, miniaturize, resize
    // and field editor callbacks below arrive through it.
    if (!panel_) {
        panel_ = QVInspectorPanel::inspectorPanel();
        panel_->setDelegate(this);
    }
    return panel_.get();
}

bool QVInspectorManager::inspectorPanelIsVisible() const {
    // Reads the member directly, as inspectorPanel() would create the panel just to report that it
    // is not visible.
    return panel_ && panel_->isVisible();
}

void QVInspectorManager::orderFrontInspectorPanelAndMakeKey(bool makeKey) {
    // Called for its effect, so that panel_ is set for the lines below. The update then runs
    // before the panel is ordered front, because changes made while it was hidden were not
    // followed.
    inspectorPanel();
    updateInspectorPanelFromCurrentDocument();
    if (makeKey)
        panel_->makeKeyAndOrderFront(nullptr);
    else
        panel_->orderFront(nullptr);
    // The update ran while the panel was hidden, so no revert filled the
    // information line: it shows the attached inspector's from the start.
    if (QVInspector* shown = panel_->selectedInspector()) panel_->inspectorWillRevert(shown);
}

void QVInspectorManager::showInspectorPanel(Object*) {
    orderFrontInspectorPanelAndMakeKey(false);
}

void QVInspectorManager::inspectorWasUsed(QVInspector* inspector) {
    // Does not create the panel; a use reported before there is one is not remembered.
    if (panel_) panel_->setPreferredInspector(inspector);
}

void QVInspectorManager::updateInspectorPanelFromDocument(Object* document) {
    // An object that is not a ZNRDocument casts to null, which empties the panel.
    updatePanelFromDocument(dynamicCast<ZNRDocument>(document));
}

void QVInspectorManager::updateInspectorPanelFromCurrentDocument() {
    updatePanelFromDocument(ZNRDocumentController::sharedDocumentController()->currentDocument());
}

void QVInspectorManager::updateCurrentSelection() {
    // Cleared first, so that without a page the selection is empty and not the previous page's.
    currentSelection_.clear();
    if (currentPage_) currentSelection_ = currentPage_->selectedGraphics();
}

void QVInspectorManager::updateCurrentPage() {
    // A page is held only while a document is, so a non-null currentPage_ implies a non-null
    // currentDocument_. updatePanelFromDocument relies on this.
    currentPage_ = currentDocument_ ? Ref<ZNRPage>(currentDocument_->selectedPage()) : nullptr;
    updateCurrentSelection();
}

void QVInspectorManager::updateCurrentDocumentFromDocument(ZNRDocument* document) {
    currentDocument_ = Ref<ZNRDocument>(document);
    updateCurrentPage();
}

std::vector<Ref<QVInspector>> QVInspectorManager::validInspectors() {
    return validInspectorsFor(currentSelection_);
}

std::vector<Ref<QVInspector>> QVInspectorManager::validInspectorsFor(const QVInspectorSelection& selection) {
    std::vector<Ref<QVInspector>> valid;
    if (!currentDocument_) return valid;
    // Collected during the pass and applied after it, since an inspector may be superseded by one
    // that is visited later. A superseded inspector still counts: if A supersedes B and B
    // supersedes C, and all three are valid, only A remains. Classes are matched exactly, so
    // subclasses of a superseded class stay.
    std::set<Class*> superseded;
    const auto& registered = inspectors();
    for (auto it = registered.rbegin(); it != registered.rend(); ++it) {
        QVInspector* inspector = it->get();
        try {
            // The page may be null here, while the document may not. An exception from this test
            // is logged and leaves the inspector out, so one failing plug-in does not empty the
            // panel.
            if (!inspector->isValidInspectorForDocumentPageSelection(currentDocument_.get(), currentPage_.get(),
                                                                     selection))
                continue;
            valid.emplace_back(inspector);
            for (Class* cls : inspector->inspectorsClassesSuperceeded()) superseded.insert(cls);
        } catch (const Exception& e) {
            Log("***** Exception %@ while validating inspector %@", e.reason(), inspector->className());
        }
    }
    if (!superseded.empty())
        std::erase_if(valid, [&](const Ref<QVInspector>& inspector) { return superseded.count(inspector->isa()); });
    // Listed from the last registered: among equal display orders the panel's
    // stable sort shows the inspector registered last first.
    return valid;
}

void QVInspectorManager::updatePanelFromDocument(ZNRDocument* document) {
    QVInspectorPanel* panel = inspectorPanel();
    // Must come before the context changes, while currentDocument() and currentSelection() still
    // answer what the attached pane was showing.
    panel->willSetInspectors();
    updateCurrentDocumentFromDocument(document);
    // With nothing selected, the prototype of the graphic class to be drawn stands in as the
    // selection. It goes only into the manager's copy, so the page's own selection is untouched,
    // and the panel is then told "graphics" and not "page".
    if (currentPage_ && currentSelection_.empty()) {
        if (Class* graphicClass = graphicClassToDrawSource() ? graphicClassToDrawSource()() : nullptr)
            if (ZNRGraphic* prototype = currentDocument_->prototypeForGraphicWithClassName(graphicClass->name()))
                currentSelection_.emplace_back(prototype);
    }
    // What the page alone is offered tells a selected graphic's own panes from the rest.
    panel->setInspectedKind(kindOfGraphics(currentSelection_),
                            !currentDocument_ ? "" : currentSelection_.empty() ? "page" : "graphics",
                            currentSelection_.empty() || !currentPage_ ? std::vector<Ref<QVInspector>>{}
                                                                        : validInspectorsFor({}));
    // Comes last, after the inspected kind is set. Without a document the list is empty, and the
    // kind passed before it is blank.
    panel->setInspectors(validInspectors());
}

std::string QVInspectorManager::kindOfGraphics(const QVInspectorSelection& graphics) {
    if (graphics.empty()) return {};
    // Compares exact classes, so a graphic of a class together with one of its subclass already
    // counts as mixed.
    Class* shared = graphics.front()->isa();
    for (const Ref<ZNRGraphic>& graphic : graphics)
        if (graphic->isa() != shared) return "mixed graphics";
    return shared->name();
}

// ---- Context

ZNRLayer* QVInspectorManager::selectedLayer() const {
    return currentPage_ ? currentPage_->selectedLayer() : nullptr;
}

Window* QVInspectorManager::currentDocumentWindow() const {
    // Having no document and having a document without controllers both leave this null and raise
    // below. With several controllers, the first one's window is answered.
    WindowController* controller = nullptr;
    if (currentDocument_ && !currentDocument_->windowControllers().empty())
        controller = currentDocument_->windowControllers().front().get();
    if (!controller) raise(NSInternalInconsistencyException, "Attempt to get %@ with no windowController",
                           "currentDocumentWindow");
    return controller->window();
}

// ---- The engine's notifications, followed while the panel is visible

void QVInspectorManager::documentDidBecomeSelected(Notification*) {
    if (!inspectorPanelIsVisible()) return;
    ZNRDocument* current = ZNRDocumentController::sharedDocumentController()->currentDocument();
    // Choosing the document that is already inspected does nothing, which spares the panel a
    // rebuild.
    if (current != currentDocument_.get()) updatePanelFromDocument(current);
}

void QVInspectorManager::documentDidChangeSelection(Notification* notification) {
    if (!inspectorPanelIsVisible() || !notification) return;
    // Selection changes in other documents are ignored. The test for a current document also keeps
    // a notification without a sender from matching a null document.
    if (currentDocument_ && notification->object() == currentDocument_.get()) updatePanelFromDocument(currentDocument_.get());
}

void QVInspectorManager::documentDidUpdateChangeCount(Notification* notification) {
    if (!inspectorPanelIsVisible() || !notification) return;
    if (!currentDocument_ || notification->object() != currentDocument_.get()) return;
    // Reads the selection again from the page already held, so that the validity test below sees
    // the graphics as they are after the edit.
    updateCurrentSelection();
    QVInspector* attached = panel_->selectedInspector();
    // Stays false when no inspector is attached or the test throws, and both cases then lead to
    // the full update.
    bool stillValid = false;
    if (attached) {
        try {
            stillValid = attached->isValidInspectorForDocumentPageSelection(currentDocument_.get(),
                                                                            currentPage_.get(), currentSelection_);
        } catch (const Exception& e) {
            Log("***** Exception %@ while validating inspector %@", e.reason(), attached->className());
        }
    }
    // An edit that leaves the attached inspector valid only refreshes it; the set of inspectors is
    // recomputed only otherwise.
    if (stillValid)
        panel_->updateSelectedInspector();
    else
        updatePanelFromDocument(currentDocument_.get());
}

void QVInspectorManager::documentWillSave(Notification*) {
    // Making the window its own first responder ends any text editing in it, so a value still
    // being typed reaches its inspector before the document is written.
    if (panel_) panel_->makeFirstResponder(panel_.get());
}

// ---- The panel's delegate

void QVInspectorManager::windowWillClose(Notification*) {
    // A null document clears the document, page and selection references and hands the panel an
    // empty list, so a closed panel does not keep a document alive.
    updatePanelFromDocument(nullptr);
}

void QVInspectorManager::windowWillMiniaturize(Notification*) {
    updatePanelFromDocument(nullptr);
}

void QVInspectorManager::windowDidResize(Notification*) {
    if (panel_) panel_->didResize();
}

Object* QVInspectorManager::windowWillReturnFieldEditorToObject(Window* window, Object* object) {
    // Null lets the window use its standard field editor. That is the answer for another window
    // and when no inspector is attached.
    if (!panel_ || window != panel_.get()) return nullptr;
    QVInspector* attached = panel_->selectedInspector();
    return attached ? attached->fieldEditorForObject(object) : nullptr;
}
