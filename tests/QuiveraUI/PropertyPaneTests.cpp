// A pane made of bound properties, as docs/recipe-inspector-pane.md builds
// one: the whole pane is its three rows. Its order keeps the manager from
// finding it by itself, so only these tests offer it.
#include "InspectorFixture.h"

#include "QuiveraUI/inspection/inspectors/QVPropertyPane.h"

#include "QuiveraEngine/graphics/ZNROval.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "appkit/PopUpButton.h"
#include "appkit/TextField.h"
#include "foundation/runloop/UndoManager.h"

#include <algorithm>

namespace {

// Binds a measurement, a switch and a choice to properties of ZNRRectangle and checks the
// resulting pane through the inspector manager. The fixture hands the pane to the manager, and the
// tests attach it by name. They change a control, send its action, and compare the name of the
// undo step and the rectangles' values with what the row was bound to.
class CornerPane : public QVPropertyPane {
    NS_OBJECT(CornerPane, QVPropertyPane)
    static void describeClass(ns::ClassBuilder<CornerPane>&) {}

protected:
    CornerPane() : QVPropertyPane("Corner Inspector", "Corners", -1) {
        // The first string is the key by which the tests find the control. In the last one %@
        // stands for the graphic's name, so an edit on a rectangle is called "set Rectangle corner
        // radius".
        bind(QVMeasurementRow("radiusField", "Radius:", &ZNRRectangle::cornerRadius, &ZNRRectangle::setCornerRadius,
                              "set %@ corner radius"));
        bind(QVSwitchRow("maximumSwitch", "Largest radius", &ZNRRectangle::hasMaxCornerRadius,
                         &ZNRRectangle::setHasMaxCornerRadius, "set %@ maximum corner radius"));
        // Each number is both the property's value and the tag of its menu item: type 1 shows
        // "Bevel", and choosing tag 2 stores 2.
        bind(QVChoiceRow("cornerPopUp", "Corners:", &ZNRRectangle::cornerType, &ZNRRectangle::setCornerType,
                         "set %@ corner type", {{0, "Round"}, {1, "Bevel"}, {2, "Inset"}}));
    }
};
NS_DEFINE_CLASS(CornerPane)

struct PropertyPaneTest : InspectorPaneFixture {
    ns::Ref<CornerPane> pane = ns::make<CornerPane>();
    PropertyPaneTest() : InspectorPaneFixture({}) { manager->addInspector(pane.get()); }
    ~PropertyPaneTest() override { manager->removeInspector(pane.get()); }
    // Sends the control's action to its target without changing its value, so the new value has to
    // be set first. The result is the name of the undo step, or nothing when no step was made.
    std::optional<std::string> send(const char* key) {
        auto* control = outlet<ns::Control>(pane.get(), key);
        return step([&] { harness.app()->sendAction(control->action(), control->target(), control); });
    }
};

TEST_F(PropertyPaneTest, AnEditGoesToEverySelectedGraphicAsOneNamedStep) {
    auto first = place<ZNRRectangle>(ns::Rect{{10, 10}, {100, 80}});
    auto second = place<ZNRRectangle>(ns::Rect{{200, 10}, {100, 80}});
    // The two radii start out different, 0 and 4, so the single undo below has to bring back each
    // rectangle's own value.
    second->setCornerRadius(4);
    ASSERT_EQ(attach("Corner Inspector"), pane.get());
    EXPECT_EQ(text(pane.get(), "radiusField"), pane->stringFromScaledMeasurement(4)) << "the last selected shows";

    outlet<ns::TextField>(pane.get(), "radiusField")->setStringValue(pane->stringFromScaledMeasurement(36));
    EXPECT_EQ(send("radiusField"), "set Rectangle corner radius");
    EXPECT_EQ(first->cornerRadius(), 36);
    EXPECT_EQ(second->cornerRadius(), 36);
    document->undoManager()->undo();
    EXPECT_EQ(first->cornerRadius(), 0);
    EXPECT_EQ(second->cornerRadius(), 4);
}

TEST_F(PropertyPaneTest, SwitchesAndChoicesShowAndSetTheirProperty) {
    auto rectangle = place<ZNRRectangle>(ns::Rect{{10, 10}, {100, 80}});
    rectangle->setCornerRadius(10);
    rectangle->setCornerType(1);
    ASSERT_EQ(attach("Corner Inspector"), pane.get());
    EXPECT_EQ(type(pane.get(), "radiusField", pane->stringFromScaledMeasurement(10)), std::nullopt)
        << "the same radius again is no step";
    auto* popUp = outlet<ns::PopUpButton>(pane.get(), "cornerPopUp");
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->titleOfSelectedItem(), "Bevel");
    popUp->selectItemWithTag(2);
    EXPECT_EQ(send("cornerPopUp"), "set Rectangle corner type");
    EXPECT_EQ(rectangle->cornerType(), 2);

    EXPECT_EQ(click(pane.get(), "maximumSwitch"), "set Rectangle maximum corner radius");
    EXPECT_TRUE(rectangle->hasMaxCornerRadius());
}

TEST_F(PropertyPaneTest, OfferedOnlyWhenEverySelectedGraphicHasTheProperties) {
    place<ZNRRectangle>(ns::Rect{{10, 10}, {100, 80}});
    auto has = [&] {
        std::vector<std::string> names = offered();
        return std::find(names.begin(), names.end(), "Corner Inspector") != names.end();
    };
    EXPECT_TRUE(has());
    // An oval has no corner properties, so the pane is withdrawn although a rectangle is selected
    // too.
    place<ZNROval>(ns::Rect{{200, 10}, {100, 80}});
    EXPECT_FALSE(has());
}

} // namespace
