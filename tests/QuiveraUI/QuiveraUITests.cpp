// The framework's pieces that stand alone: the backup filter of sample
// documents, the panel managers' class lists, the inspector panel's
// preferred inspectors and the pop-up window routing of the application class.
#include "QuiveraUI/QuiveraUIFramework.h"
#include "QuiveraUI/Support/QVPanelManager.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorPanel.h"
#include "QuiveraUI/Support/KLTApplication.h"

#include "appkit/Event.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace ns;

namespace {

class RecordingManager : public QVPanelManager {
    NS_OBJECT(RecordingManager, QVPanelManager)
    static void describeClass(ClassBuilder<RecordingManager>&) {}
    void bundleDidLoadClass(Bundle* bundle, Class* cls) override { calls.emplace_back(bundle, cls); }
    std::vector<std::pair<Bundle*, Class*>> calls;

protected:
    RecordingManager() = default;
};

class PopUpOwner : public Object {
    NS_OBJECT(PopUpOwner, Object)
    static void describeClass(ClassBuilder<PopUpOwner>& b) {
        b.method("window:eventForOtherWindow:", &PopUpOwner::eventForOtherWindow);
    }
    // Bare pointers are kept because the test counts the events and does not look inside them.
    void eventForOtherWindow(Window*, Event* event) { events.push_back(event); }
    std::vector<Event*> events;

protected:
    PopUpOwner() = default;
};

} // namespace

NS_DEFINE_CLASS(RecordingManager)
NS_DEFINE_CLASS(PopUpOwner)

TEST(QuiveraUIFramework, BackupDocumentsAreNeverOffered) {
    auto* framework = metaclassCast<QuiveraUIFramework>(QuiveraUIFramework::classObject());
    // Two of the five go: One~ with its tilde at the end of the name, and ._Two with its ._
    // prefix. A~b stays, since a tilde inside the name marks no backup.
    std::vector<std::string> paths = {"/s/One.qvdoc", "/s/One~.qvdoc", "/s/._Two.qvdoc", "/s/A~b.qvdoc", "/s/Two.qvdoc"};
    EXPECT_EQ(framework->arrayByFilteringBackupDocumentPaths(paths),
              (std::vector<std::string>{"/s/One.qvdoc", "/s/A~b.qvdoc", "/s/Two.qvdoc"}));
}

TEST(QVPanelManager, FrameworkMarkersAreSkippedAndTheBundleComesFromTheFirstClass) {
    auto manager = make<RecordingManager>();
    // Of the four names two are reported: the NSFramework_ marker is passed over and NoSuchClass,
    // for which there is no class, is left out. The bundle given for both is that of the first
    // real class, QVInspectorPanel.
    manager->bundleDidLoadClasses({"NSFramework_QuiveraUI", "QVInspectorPanel", "NoSuchClass", "QVPlugin"});
    ASSERT_EQ(manager->calls.size(), 2u);
    EXPECT_EQ(manager->calls[0].second, QVInspectorPanel::classObject());
    EXPECT_EQ(manager->calls[0].first, Bundle::bundleForClass(QVInspectorPanel::classObject()));
    EXPECT_EQ(manager->calls[1].first, manager->calls[0].first);

    manager->calls.clear();
    manager->bundleDidLoadClasses({"NSFramework_A", "NSFramework_B"});
    EXPECT_TRUE(manager->calls.empty());
}

TEST(KLTApplication, EventsOfOtherWindowsGoFirstToThePopUpWindow) {
    // The shared application is made once, so its class has to be asked for before AppHarness uses
    // it; otherwise the cast below might not find a KLTApplication.
    Application::sharedApplicationOfClass(KLTApplication::classObject());
    AppHarness harness;
    auto* app = dynamicCast<KLTApplication>(harness.app());
    ASSERT_NE(app, nullptr);
    Ref<Window> other = harness.showWindow(Rect{{0, 0}, {100, 100}});
    Ref<Window> popUp = Window::withContentRect(Rect{{200, 200}, {50, 50}}, BorderlessWindowMask);
    auto owner = make<PopUpOwner>();
    popUp->setDelegate(owner.get());
    app->setPopUpWindow(popUp.get());

    harness.click(other.get(), Point{10, 10});
    // One click is a press and a release, both aimed at `other` and both passed to the pop-up
    // window's delegate.
    EXPECT_EQ(owner->events.size(), 2u);

    // Neither the window nor its delegate takes the events: a programming error.
    popUp->setDelegate(nullptr);
    Ref<Event> press = Event::mouseEvent(EventType::LeftMouseDown, Point{10, 10}, 0, other.get());
    EXPECT_THROW(app->sendEvent(press.get()), Exception);
    // The application is shared and must not keep pointing at a window that is released when this
    // test ends.
    app->setPopUpWindow(nullptr);
}
