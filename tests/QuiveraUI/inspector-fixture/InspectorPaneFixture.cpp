/*
 * Drives the inspectors of loaded bundles the way a user would, on a one-page document registered
 * with the shared controller. A test calls attach() to bring an inspector up by name, then type(),
 * click(), choose() or slide() to work one of its outlets. Those four run their edit through
 * step(), which wraps it in one undo group, refreshes the panel and returns the undo name.
 */
#include "InspectorFixture.h"

#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "appkit/Button.h"
#include "appkit/Matrix.h"
#include "appkit/TextField.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/UndoManager.h"

using namespace ns;

InspectorPaneFixture::InspectorPaneFixture(std::initializer_list<const char*> bundlePaths) {
    for (const char* path : bundlePaths) {
        Bundle* bundle = Bundle::bundleWithPath(path);
        std::string error;
        // A bundle that fails to load is reported without stopping the loop, so one run names each
        // bad path.
        if (!bundle || !bundle->load(&error)) ADD_FAILURE() << "cannot load " << path << ": " << error;
    }
    document = make<ZNRDocument>();
    document->addPage();
    document->setSelectedPage(document->pageAtIndex(0));
    ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
    manager = QVInspectorManager::sharedInspectorManager();
    // With grouping by event the undo manager would open a group of its own around the one step()
    // opens. Turned off, the group is complete as soon as step() ends it.
    document->undoManager()->setGroupsByEvent(false);
    beepsAtStart_ = BeepCount();
}

void InspectorPaneFixture::addToPage(ZNRGraphic* graphic, bool selected) {
    page()->addGraphic(graphic);
    if (selected) page()->addGraphicToSelection(graphic);
}

std::vector<std::string> InspectorPaneFixture::offered() {
    // The panel is refreshed first, so the names follow the selection as it is now and not as it
    // was at the last update.
    manager->updateInspectorPanelFromDocument(document.get());
    std::vector<std::string> names;
    for (const Ref<QVInspector>& inspector : manager->inspectorPanel()->inspectors())
        names.push_back(inspector->inspectorName());
    return names;
}

QVInspector* InspectorPaneFixture::attach(const std::string& name) {
    std::vector<std::string> names = offered();
    QVInspectorPanel* panel = manager->inspectorPanel();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] != name) continue;
        // The index in the offered names doubles as the column in the matrix's single row.
        // Selecting a cell sends no action, so chooseInspector is called by hand.
        panel->modeMatrix()->selectCellAtRow(0, long(i));
        panel->chooseInspector(panel->modeMatrix());
        QVInspector* shown = panel->selectedInspector();
        // Null also when the panel ended up showing another inspector, so a caller never works on
        // the wrong one.
        return shown && shown->inspectorName() == name ? shown : nullptr;
    }
    return nullptr;
}

std::optional<std::string> InspectorPaneFixture::step(const std::function<void()>& edit) {
    UndoManager* undo = document->undoManager();
    // Earlier actions are dropped so that canUndo() and the name below can only speak of this
    // edit.
    undo->removeAllActions();
    undo->beginUndoGrouping();
    edit();
    undo->endUndoGrouping();
    // As the manager does on the document's change while the panel is shown.
    manager->updateInspectorPanelFromDocument(document.get());
    // No value means the edit left nothing to undo, which differs from a step whose name is empty.
    if (!undo->canUndo()) return std::nullopt;
    return undo->undoActionName();
}

namespace {

// Setting a control's value in code sends no action, so the helpers that do so send it themselves
// afterwards. click() has no need of this, as performClick sends it.
void sendActionOf(AppHarness& harness, Control* control) {
    harness.app()->sendAction(control->action(), control->target(), control);
}

} // namespace

std::optional<std::string> InspectorPaneFixture::type(QVInspector* inspector, const std::string& key,
                                                      const std::string& typed) {
    auto* field = outlet<TextField>(inspector, key);
    if (!field) {
        ADD_FAILURE() << key << " is no text field";
        return std::nullopt;
    }
    return step([&] {
        field->setStringValue(typed);
        sendActionOf(harness, field);
    });
}

std::optional<std::string> InspectorPaneFixture::click(QVInspector* inspector, const std::string& key) {
    auto* button = outlet<Button>(inspector, key);
    if (!button) {
        ADD_FAILURE() << key << " is no button";
        return std::nullopt;
    }
    return step([&] {
        button->performClick(nullptr);
    });
}

std::optional<std::string> InspectorPaneFixture::choose(QVInspector* inspector, const std::string& key, long tag) {
    auto* matrix = outlet<Matrix>(inspector, key);
    // The tag is checked before the step starts, so a wrong tag fails here and leaves the undo
    // stack untouched.
    if (!matrix || !matrix->cellWithTag(tag)) {
        ADD_FAILURE() << key << " is no matrix with a cell tagged " << tag;
        return std::nullopt;
    }
    return step([&] {
        matrix->selectCellWithTag(tag);
        sendActionOf(harness, matrix);
    });
}

std::optional<std::string> InspectorPaneFixture::slide(QVInspector* inspector, const std::string& key, double value) {
    auto* slider = outlet<Control>(inspector, key);
    if (!slider) {
        ADD_FAILURE() << key << " is no control";
        return std::nullopt;
    }
    return step([&] {
        slider->setDoubleValue(value);
        sendActionOf(harness, slider);
    });
}

std::string InspectorPaneFixture::text(QVInspector* inspector, const std::string& key) const {
    auto* control = outlet<Control>(inspector, key);
    // A missing control yields a marker naming the key, which makes the failed comparison in a
    // test explain itself.
    return control ? control->stringValue() : "<no control " + key + ">";
}

bool InspectorPaneFixture::enabled(QVInspector* inspector, const std::string& key) const {
    auto* control = outlet<Control>(inspector, key);
    return control && control->isEnabled();
}
