// The tool box's creation, its registry of tools and graphic classes, and
// the selected tool.
#include "QuiveraUI/documents/page-editor/QVPageWindowController.h"
#include "QuiveraUI/tools/QVTool.h"
#include "QuiveraUI/tools/QVToolBox.h"
#include "QuiveraUI/tools/QVToolBoxCell.h"
#include "QuiveraUI/tools/QVToolBoxMatrix.h"
#include "QuiveraUI/tools/QVToolBoxPanel.h"
#include "QuiveraUI/tools/QVToolQueries.h"

#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "QVKFoundation/appkit/Bundle+KLTNibLoading.h"
#include "QVKFoundation/appkit/Matrix+KLTMatrixAdditions.h"
#include "QVKPreferences/KLTPreferenceManager.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/Application.h"
#include "appkit/PanelPlacement.h"
#include "appkit/Window.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/SharedInstance.h"
#include "foundation/values/Array.h"

using namespace ns;
using namespace QVToolQueries;

// Posted with the tool box as its object; observers ask the tool box for the selection.
const char* const QVToolBoxDidSelectToolNotification = "QVToolBoxDidSelectToolNotification";

QVToolBox* QVToolBox::toolBox() {
    static SharedInstance<QVToolBox> shared;
    QVToolBox* box = shared.get();
    // Setting up asks for the tool box again (tools, documents): it answers
    // the one being set up.
    if (!box->setUp_) box->setUp();
    return box;
}

QVToolBox::~QVToolBox() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void QVToolBox::setUp() {
    // Stays set if the nib fails to load, so loading is not tried again at the next call of
    // toolBox.
    setUp_ = true;
    registerNib();
    // Without its nib the tool box has no observers and no tools. Methods that may still be called
    // check for the panel or matrix first.
    if (!KLTLoadWithAlertNibNamed("QVToolBox", this) || !panel_ || !toolMatrix_) return;
    // A floating panel would stay above the documents; at the normal level it can be ordered below
    // the one it follows.
    panel_->setFloatingPanel(false);
    panel_->setBecomesKeyOnlyIfNeeded(true);
    panel_->setHidesOnDeactivate(
        !UserDefaults::standardUserDefaults()->boolForKey("QVPanelDontHideOnDeactivate"));
    configureMatrix();
    NotificationCenter* center = NotificationCenter::defaultCenter();
    // A null object means every window. The handlers for miniaturizing and closing pick out the
    // palette's parent themselves.
    center->addObserver(this, SEL("windowDidBecomeMain:"), NSWindowDidBecomeMainNotification, nullptr);
    center->addObserver(this, SEL("applicationWillResignActive:"), NSApplicationDidResignActiveNotification,
                        nullptr);
    center->addObserver(this, SEL("windowWillMiniaturize:"), NSWindowWillMiniaturizeNotification, nullptr);
    center->addObserver(this, SEL("windowWillClose:"), NSWindowWillCloseNotification, nullptr);
    // Plug-ins loaded from now on bring their tools and graphic classes to the palette.
    center->addObserver(this, SEL("bundleDidLoad:"), NSBundleDidLoadNotification, nullptr);
    KLTPreferenceManager* preferences = KLTPreferenceManager::sharedPreferenceManager();
    if (KLTPreference* rows = preferences->preferenceNamed("toolBoxMaximumRows")) rows->setDelegate(this);
    KLTPreference* follows = preferences->preferenceNamed("toolBoxFollowsDocument");
    if (follows) follows->setDelegate(this);
    // Following is on when the preference isn't registered. The pass this asks for runs later from
    // the run loop, by which time finishSetup has filled and sized the palette.
    setFollowsDocument(follows ? follows->BOOLValue() : true);
    finishSetup();
    // Panels opening beside a document window leave the palette its place
    // at the window's edge, whether it shows yet or comes up after them.
    SetFramesFollowingRule([](Window* window) {
        const Rect place = QVToolBox::toolBox()->frameBesideWindow(window);
        return place.size.width > 0 ? std::vector<Rect>{place} : std::vector<Rect>{};
    });
    // A window that became main before the observer was added sends no further notification, so it
    // is picked up here.
    if (Application* app = Application::existing()) followDocumentWindow(app->mainWindow());
}

// The order matters. Cells must exist before they are sorted, the grid must be settled before the
// panel is fitted and tips are attached, and the Selection tool must be registered before it can
// be selected.
void QVToolBox::finishSetup() {
    discoverGraphics();
    discoverTools();
    orderTools();
    sizePanelToFit();
    setToolTips();
    selectSelectionTool();
}

// ---- Discovery

namespace {

bool debugging() {
    return UserDefaults::standardUserDefaults()->boolForKey("QVToolBoxDebug");
}

void logClasses(const char* what, const std::vector<Class*>& classes) {
    if (!debugging()) return;
    Log("%@: %d", what, int(classes.size()));
    for (std::size_t i = 0; i < classes.size(); ++i)
        Log("  %d: %@", int(i), classes[i]->name());
}

} // namespace

// Each graphic class names the classes it wants on the palette, which need not be itself. The list
// stays alive until processGraphicClassses returns.
void QVToolBox::discoverGraphics() {
    std::vector<Class*> classes = KLTSubclassesOfClass(ZNRGraphic::classObject());
    logClasses("Graphics", classes);
    for (Class* cls : classes)
        processGraphicClassses(metaclassCast<ZNRGraphic>(cls)->toolBoxClasses().get());
}

void QVToolBox::discoverTools() {
    std::vector<Class*> classes = KLTSubclassesOfClass(QVTool::classObject());
    logClasses("Tools", classes);
    for (Class* cls : classes) {
        // Caught class by class, so a tool that can't be created, for instance because its name is
        // taken, doesn't keep the others off the palette.
        try {
            createToolWithToolClass(cls);
        } catch (const Exception& exception) {
            Log("Skipping tool class %@ - %@ %@", cls->name(), exception.name(), exception.reason());
        }
    }
}

void QVToolBox::processGraphicClassses(Object* classes) {
    auto* list = dynamicCast<Array>(classes);
    if (!list) return;
    // Runs from the last entry to the first. The test comes before the decrement takes effect in
    // the body, so an empty list ends at once in spite of the unsigned index.
    for (std::size_t i = list->count(); i-- > 0;)
        if (auto* cls = dynamicCast<Class>(list->objectAtIndex(i))) registerGraphicClass(cls);
}

void QVToolBox::registerGraphicClass(Class* graphicClass) {
    auto* meta = metaclassCast<ZNRGraphic>(graphicClass);
    auto* cell = dynamicCast<QVToolBoxCell>(addToolCell());
    // A class that is no graphic leaves the cell without an object, so the next addToolCell hands
    // it out again.
    if (!meta || !cell) return;
    cell->setRepresentedObject(graphicClass);
    if (Ref<Image> image = meta->graphicImage())
        cell->setBaseImage(image.get());
    else
        cell->setTitle(meta->graphicName());
    cell->setCanStick(true);
    cell->setToolType(QVToolBoxCell::GraphicClassCell);
}

// A name already in use raises before an instance is made, whereas registerTool would replace the
// earlier tool. The pointer returned stays valid because the registry holds the tool.
Object* QVToolBox::createToolWithToolClass(Class* toolClass) {
    std::string name = toolName(toolClass);
    if (toolNamed(name))
        raise(NSInternalInconsistencyException, "Attempt to create duplicate tool named '%@' from class %@",
              name, toolClass->name());
    Ref<Object> tool = toolClass->createInstance();
    registerTool(name, tool.get());
    return tool.get();
}

void QVToolBox::registerTool(Object* tool) {
    if (tool) registerTool(toolName(tool), tool);
}

// Adds, replaces or removes the tool of a name. Null removes it and empties its cell; a new tool
// for a name that has a cell takes over that cell; any other tool gets a new cell if it belongs on
// the palette.
void QVToolBox::registerTool(const std::string& name, Object* tool) {
    Ref<Object> keep(tool);
    auto found = tools_.find(name);
    // Keeps the old tool alive after it leaves the registry, as it is still compared with the
    // current tool and told that it resigns.
    Ref<Object> old = found == tools_.end() ? nullptr : found->second;
    Cell* cell = old && toolMatrix_ ? KLTCellWithRepresentedObject(toolMatrix_.get(), old.get()) : nullptr;
    if (!tool) {
        if (found != tools_.end()) tools_.erase(found);
        if (cell) {
            // The cell stays in the grid as a gap. addToolCell uses it again only if no occupied
            // cell comes after it.
            cell->setRepresentedObject(nullptr);
            cell->setEnabled(false);
        }
        if (old && currentTool_ == old) setCurrentTool(nullptr);
        return;
    }
    tools_[name] = Ref<Object>(tool);
    if (cell) {
        cell->setRepresentedObject(tool);
        // If the replaced tool was current, its successor becomes current too, and both are told.
        if (currentTool_ == old) setCurrentTool(tool);
        return;
    }
    // A tool kept off the palette can still be found through toolNamed and toolForGraphic.
    if (!isToolBoxTool(tool)) return;
    auto* toolCell = dynamicCast<QVToolBoxCell>(addToolCell());
    if (!toolCell) return;
    toolCell->setRepresentedObject(tool);
    if (Ref<Image> image = toolImage(tool))
        toolCell->setBaseImage(image.get());
    else
        toolCell->setTitle(toolDisplayName(tool));
    // Selection is what the palette returns to after a single use, so it has no need to stick.
    toolCell->setCanStick(name != "Selection");
    toolCell->setToolType(QVToolBoxCell::ToolCell);
}

// The registry owns the tool, so the pointer lasts until the name is removed or given to another
// tool, unless the caller keeps a reference. An unknown name gives null.
Object* QVToolBox::toolNamed(std::string_view name) const {
    auto found = tools_.find(name);
    return found == tools_.end() ? nullptr : found->second.get();
}

QVTool* QVToolBox::toolForGraphic(ZNRGraphic* graphic) const {
    auto* meta = graphic ? metaclassCast<ZNRGraphic>(graphic->isa()) : nullptr;
    return meta ? dynamicCast<QVTool>(toolNamed(meta->toolName())) : nullptr;
}

// Graphic classes and tool classes are handled as in setUp, except that an exception from a
// duplicate tool name passes on to the caller. Other classes are ignored.
void QVToolBox::bundleDidLoadClass(Bundle*, Class* cls) {
    if (!cls) return;
    if (auto* meta = metaclassCast<ZNRGraphic>(cls)) {
        processGraphicClassses(meta->toolBoxClasses().get());
    } else if (cls->isSubclassOfClass(QVTool::classObject())) {
        createToolWithToolClass(cls);
    }
}

void QVToolBox::bundleDidLoad(Notification* notification) {
    QVPanelManager::bundleDidLoad(notification);
    // New cells may have added rows or a column, so the panel is fitted again.
    sizePanelToFit();
}

// ---- The selection

Object* QVToolBox::toolFromToolMatrix() const {
    // Null means that a graphic class or nothing is selected. A tool cell without an object is
    // looked up by its title.
    auto* cell = toolMatrix_ ? dynamicCast<QVToolBoxCell>(toolMatrix_->selectedCell()) : nullptr;
    if (!cell || cell->toolType() != QVToolBoxCell::ToolCell) return nullptr;
    if (Object* tool = cell->representedObject()) return tool;
    Log("Tool cell %@ in the toolMatrix doesn't have a representedObject", cell->title());
    return toolNamed(cell->title());
}

// Choosing the current tool again sends no messages. Otherwise the old tool, held by a local
// reference, is told first, and the new one only once it is in place, so it finds itself current
// when it asks.
void QVToolBox::setCurrentTool(Object* tool) {
    if (tool == currentTool_.get()) return;
    Ref<Object> old = std::move(currentTool_);
    tell(old.get(), "toolWillResignCurrent");
    currentTool_ = Ref<Object>(tool);
    tell(tool, "toolDidBecomeCurrent");
}

void QVToolBox::selectToolAction(Object*) {
    Object* tool = toolFromToolMatrix();
    // For a graphic class cell the tool is null, which clears the current tool and makes
    // selectedTool go by the cell. This comes before the view and observers are told, so they read
    // the new state.
    setCurrentTool(tool);
    if (ZNRDocument* document = ZNRDocumentController::sharedDocumentController()->currentDocument())
        if (QVPageWindowController* controller =
                QVPageWindowController::of(document->mainDocumentWindowController()))
            if (ZNRDocumentView* view = controller->documentView())
                tell(view, "documentDidSelectTool:", tool);
    if (postsToolSelectionNotifications_) postToolSelectionNotification();
}

void QVToolBox::selectToolNamedStick(std::string_view name, bool stick) {
    static const char* const operation = "selectToolNamed:stick:";
    if (!toolMatrix_)
        raise(NSInvalidArgumentException, "%@ can't %@%@ - No toolMatrix", className(), operation, name);
    Object* tool = toolNamed(name);
    Cell* cell = tool ? KLTCellWithRepresentedObject(toolMatrix_.get(), tool) : nullptr;
    // A cell can also be chosen by its title, which reaches cells whose name belongs to no
    // registered tool.
    if (!cell) cell = KLTCellWithTitle(toolMatrix_.get(), std::string(name));
    if (!cell)
        raise(NSInvalidArgumentException, "%@ can't %@ '%@' - No such tool in the toolBox", className(),
              operation, name);
    toolMatrix_->selectCell(cell);
    // The stick is set before the action runs, so observers of the notification see the right
    // state.
    if (auto* toolCell = dynamicCast<QVToolBoxCell>(cell)) toolCell->setIsStuck(stick);
    // Selecting a cell from code doesn't send the matrix's action, so it is called here.
    selectToolAction(toolMatrix_.get());
}

void QVToolBox::selectSelectionTool() {
    // Does nothing if there is no matrix or Selection tool, where selectToolNamedStick could
    // raise. Cell updates and setup can therefore call it freely.
    if (toolMatrix_ && selectionTool()) selectToolNamedStick("Selection", false);
}

bool QVToolBox::isSelectionToolSelected() const {
    // The first test keeps a missing current tool from matching a missing Selection tool.
    return currentTool_ && currentTool_.get() == selectionTool();
}

std::string QVToolBox::selectedToolName() const {
    return toolName(selectedTool());
}

void QVToolBox::selectGraphicClassNamed(const std::string& name) {
    setCurrentGraphicClass(Class::named(name));
}

void QVToolBox::setCurrentGraphicClass(Class* graphicClass) {
    Cell* cell =
        graphicClass && toolMatrix_ ? KLTCellWithRepresentedObject(toolMatrix_.get(), graphicClass) : nullptr;
    // Raises before anything is changed, so a failed call leaves the selection as it was.
    if (!cell)
        raise(NSInvalidArgumentException, "attempt to %@ with a graphicClass (%@) not in the toolBox",
              "_setCurrentGraphicClass:", graphicClass ? graphicClass->name() : std::string("<Nil>"));
    // Cleared so that selectedTool goes by the selected cell and not by the tool used before.
    setCurrentTool(nullptr);
    toolMatrix_->selectCell(cell);
    if (postsToolSelectionNotifications_) postToolSelectionNotification();
}

Class* QVToolBox::currentGraphicClass() const {
    auto* cell = toolMatrix_ ? dynamicCast<QVToolBoxCell>(toolMatrix_->selectedCell()) : nullptr;
    if (!cell || cell->toolType() == QVToolBoxCell::ToolCell) return nullptr;
    if (auto* cls = dynamicCast<Class>(cell->representedObject())) return cls;
    Log("%@ from cell title", "currentGraphicClass");
    return Class::named(cell->title());
}

// The current tool comes first; for a graphic class it is the tool that class names. That tool is
// told the class at each call, so one tool can serve several classes and still make the kind
// selected.
Object* QVToolBox::selectedTool() const {
    if (currentTool_) return currentTool_.get();
    Class* graphicClass = currentGraphicClass();
    auto* meta = metaclassCast<ZNRGraphic>(graphicClass);
    Object* tool = meta ? toolNamed(meta->toolName()) : nullptr;
    tell(tool, "setGraphicClass:", graphicClass);
    return tool;
}

bool QVToolBox::selectedToolIsStuck() const {
    auto* cell = toolMatrix_ ? dynamicCast<QVToolBoxCell>(toolMatrix_->selectedCell()) : nullptr;
    return cell && cell->isStuck();
}

// A tool that isn't stuck serves once, then the palette returns to Selection.
void QVToolBox::toolWasUsed(QVTool*) {
    if (!selectedToolIsStuck()) selectSelectionTool();
}

void QVToolBox::setPostsToolSelectionNotifications(bool flag) {
    postsToolSelectionNotifications_ = flag;
    // Posts at once, so observers catch up with selections made while notifications were off.
    if (flag) postToolSelectionNotification();
}

void QVToolBox::postToolSelectionNotification() {
    NotificationCenter::defaultCenter()->postNotificationName(QVToolBoxDidSelectToolNotification, this);
}
