// The fixture plug-in's three inspectors, found by discovery once the bundle
// is loaded, shown for a selected rectangle and editing it through the panel.
#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorPanel.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorWithEditors.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "appkit/Matrix.h"
#include "appkit/TextField.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/Boxing.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace ns;

// Loads a plug-in bundle and drives the inspectors it brings through the shared manager and its
// panel. They are looked up by name, then read back as the list the panel offers for a document
// without and with a selected rectangle, then chosen through the mode matrix. The order matters:
// the bundle is loaded before the lookup by name, and the manager is handed the document again
// after the selection changes, before the panel's list is read.
TEST(QVInspectorPlugin, ItsInspectorsFollowASelectedRectangleAndEditIt) {
    AppHarness harness;
    Bundle* plugin = Bundle::bundleWithPath(QUIVERA_INSPECTORS_PLUGIN);
    ASSERT_NE(plugin, nullptr);
    std::string error;
    ASSERT_TRUE(plugin->load(&error)) << error;

    QVInspectorManager* manager = QVInspectorManager::sharedInspectorManager();
    QVInspector* shape = manager->inspectorNamed("Shape Fixture Inspector");
    auto* format = dynamicCast<QVInspectorWithEditors>(manager->inspectorNamed("Formatter Fixture Inspector"));
    ASSERT_NE(format, nullptr);
    EXPECT_NE(shape->inspectorImage(), nullptr) << "its icon comes from the plug-in's resources";

    Ref<ZNRDocument> document = make<ZNRDocument>();
    document->addPage();
    document->setSelectedPage(document->pageAtIndex(0));
    Ref<ZNRGraphic> rectangle = make<ZNRRectangle>();
    rectangle->setBounds(Rect{{10, 10}, {40, 30}});
    document->pageAtIndex(0)->addGraphic(rectangle.get());
    manager->updateInspectorPanelFromDocument(document.get());
    QVInspectorPanel* panel = manager->inspectorPanel();
    std::vector<std::string> names;
    for (const auto& inspector : panel->inspectors()) names.push_back(inspector->inspectorDisplayName());
    ASSERT_EQ(names, (std::vector<std::string>{"Document", "Wells"})) << "only the document's inspectors without a selection";

    // Selecting changes the document; the panel's list is compared after the next update from it.
    // The same rectangle is edited further down.
    document->pageAtIndex(0)->addGraphicToSelection(rectangle.get());
    manager->updateInspectorPanelFromDocument(document.get());
    names.clear();
    for (const auto& inspector : panel->inspectors()) names.push_back(inspector->inspectorDisplayName());
    EXPECT_EQ(names, (std::vector<std::string>{"Document", "Shape", "Format", "Wells", "Style"}));

    // The column follows the order of the names compared above, counted from 0: column 1 is
    // "Shape" and column 2, used later, is "Format".
    panel->modeMatrix()->selectCellAtRow(0, 1);
    panel->chooseInspector(panel->modeMatrix());
    ASSERT_EQ(panel->selectedInspector(), shape);
    auto* width = dynamicCast<TextField>(shape->valueForKey("widthField").get());
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->stringValue(), shape->stringFromScaledMeasurement(40));
    // Setting a control's text in code sends no action, so the field's own action goes to its own
    // target by hand, as the end of typing would do. The width then goes from 40 to 72.
    width->setStringValue("72 pt");
    harness.app()->sendAction(width->action(), width->target(), width);
    EXPECT_FLOAT_EQ(rectangle->bounds().size.width, 72);

    panel->modeMatrix()->selectCellAtRow(0, 2);
    panel->chooseInspector(panel->modeMatrix());
    EXPECT_EQ(format->currentEditor(), QVFormatterEditor::formatterEditorForFormatterIsMultiple(nullptr, false));
    EXPECT_EQ(panel->preferredInspector(), format);
}
