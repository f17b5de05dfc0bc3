// Selecting an inspector by name: at once the caller goes on, a moment later
// the inspector becomes the panel's preferred one; an unknown name selects
// nothing and is logged.
#include "QuiveraUI/inspection/QVInspectorManager.h"
#include "QuiveraUI/inspection/QVInspectorPanel.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace ns;

namespace {

class NamedInspector : public Object {
    NS_OBJECT(NamedInspector, Object)
    static void describeClass(ClassBuilder<NamedInspector>& b) { NS_METHODS(b, inspectorName); }
    std::string inspectorName() const { return name; }
    std::string name;

protected:
    explicit NamedInspector(std::string n) : name(std::move(n)) {}
};

} // namespace

NS_DEFINE_CLASS(NamedInspector)

TEST(QVInspectorManager, SelectsTheNamedInspectorAMomentLaterAndLogsAnUnknownName) {
    AppHarness harness;
    QVInspectorManager* manager = QVInspectorManager::sharedInspectorManager();
    auto older = make<NamedInspector>("Layer Inspector");
    auto layer = make<NamedInspector>("Layer Inspector");
    auto matrix = make<NamedInspector>("Matrix Inspector");
    for (Object* inspector : {static_cast<Object*>(older.get()), static_cast<Object*>(layer.get()),
                              static_cast<Object*>(matrix.get())})
        manager->registerInspector(inspector);
    EXPECT_EQ(manager->inspectorNamed("Layer Inspector"), layer.get()) << "the last registered first";

    manager->selectInspectorNamed("Matrix Inspector");
    EXPECT_TRUE(manager->inspectorPanel()->preferredInspectors().empty()) << "not at once";
    harness.clock().advance(0.02);
    harness.runUntilIdle();
    ASSERT_FALSE(manager->inspectorPanel()->preferredInspectors().empty());
    EXPECT_EQ(manager->inspectorPanel()->preferredInspectors()[0], matrix);

    try {
        manager->inspectorNamed("Grid Inspector");
        ADD_FAILURE() << "an unknown name raises";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), NSInternalInconsistencyException);
        EXPECT_EQ(e.reason(), "Can't find inspectorNamed: 'Grid Inspector'");
    }
    LogCapture log;
    manager->selectInspectorNamed("Grid Inspector");
    harness.clock().advance(0.02);
    harness.runUntilIdle();
    EXPECT_TRUE(log.contains("Can't find inspectorNamed: 'Grid Inspector'"));
    EXPECT_EQ(manager->inspectorPanel()->preferredInspectors()[0], matrix) << "nothing else was selected";
}
