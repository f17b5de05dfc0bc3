#pragma once
// Inspectors whose answers a test sets, and a document of one page followed
// by a fresh inspector manager that holds only the inspectors a test adds;
// and the panes of built plug-in bundles, driven through their outlets.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorPanel.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "appkit/Application.h"
#include "foundation/runtime/ClassBuilder.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class TestInspector : public QVInspector {
    NS_OBJECT(TestInspector, QVInspector)
    static void describeClass(ns::ClassBuilder<TestInspector>&) {}

    std::string name = "Test Inspector";
    float order = 0;
    bool buttons = true;
    // Valid for any document unless told otherwise.
    std::function<bool(const QVInspectorSelection&)> valid;
    std::vector<ns::Class*> supersedes;
    // The hooks and reverts, in order.
    std::vector<std::string> calls;
    bool revertRaises = false;

    std::string inspectorName() const override { return name; }
    float displayOrder() const override { return order; }
    bool wantsButtons() const override { return buttons; }
    std::vector<ns::Class*> inspectorsClassesSuperceeded() const override { return supersedes; }
    bool isValidInspectorForDocumentPageSelection(ZNRDocument* document, ZNRPage*,
                                                  const QVInspectorSelection& selection) override;
    void revert(ns::Object*) override;
    void willAttach() override { calls.emplace_back("willAttach"); }
    void didAttach() override { calls.emplace_back("didAttach"); }
    void willDetach() override { calls.emplace_back("willDetach"); }
    void didDetach() override {
        QVInspector::didDetach();
        calls.emplace_back("didDetach");
    }
    std::string titleForInspectorWindow() override { return name + " Title"; }
    // Gives the inspector a window whose one view has `size`.
    void setViewSize(ns::Size size);
    int reverts() const;

protected:
    TestInspector() = default;
};

// Two more classes, for superseding by class.
class OtherTestInspector : public TestInspector {
    NS_OBJECT(OtherTestInspector, TestInspector)
    static void describeClass(ns::ClassBuilder<OtherTestInspector>&) {}

protected:
    OtherTestInspector() = default;
};

struct InspectorPanelFixture : ::testing::Test {
    AppHarness harness;
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    QVInspectorManager* manager = nullptr;
    QVInspectorPanel* panel = nullptr;

    InspectorPanelFixture();
    ZNRPage* page() const { return document->pageAtIndex(0); }
    template <class T = TestInspector>
    ns::Ref<T> add(const std::string& name, float order) {
        ns::Ref<T> inspector = ns::make<T>();
        inspector->name = name;
        inspector->order = order;
        inspector->setViewSize({100, 80});
        manager->addInspector(inspector.get());
        return inspector;
    }
    // A rectangle on the page, selected when asked.
    ns::Ref<ZNRGraphic> rectangle(bool selected);
    // The names on the panel's buttons, in order.
    std::vector<std::string> buttonNames() const;
    void update() { manager->updateInspectorPanelFromDocument(document.get()); }
};

// The panes of plug-in bundles (paths given to the test program as compile
// definitions) in the inspector panel, for a one-page document. The bundles
// load before the manager is first asked for its inspectors, since it looks
// for them once.
struct InspectorPaneFixture : ::testing::Test {
    AppHarness harness;
    ns::Ref<ZNRDocument> document;
    QVInspectorManager* manager = nullptr;

    explicit InspectorPaneFixture(std::initializer_list<const char*> bundlePaths);
    ZNRPage* page() const { return document->pageAtIndex(0); }
    // `graphic` on the page at `bounds`, added to the selection when asked.
    template <class T>
    ns::Ref<T> place(ns::Rect bounds, bool selected = true) {
        ns::Ref<T> graphic = ns::make<T>();
        graphic->setBounds(bounds);
        addToPage(graphic.get(), selected);
        return graphic;
    }
    void addToPage(ZNRGraphic* graphic, bool selected);
    // The inspectors the panel offers now, by name.
    std::vector<std::string> offered();
    // The named pane shown (attached and reverted) in the panel; nil when not offered.
    QVInspector* attach(const std::string& name);
    template <class T>
    T* outlet(QVInspector* inspector, const std::string& key) const {
        return ns::dynamicCast<T>(inspector->valueForKey(key).get());
    }
    // Each answers the name of the one undo step the edit recorded, or
    // nothing when it recorded none.
    // Types `text` into a field outlet and commits it as Return does.
    std::optional<std::string> type(QVInspector* inspector, const std::string& key, const std::string& text);
    // Clicks a button outlet: a switch changes state first.
    std::optional<std::string> click(QVInspector* inspector, const std::string& key);
    // Chooses the cell tagged `tag` in a matrix outlet.
    std::optional<std::string> choose(QVInspector* inspector, const std::string& key, long tag);
    // Sets a slider outlet's value and sends its action.
    std::optional<std::string> slide(QVInspector* inspector, const std::string& key, double value);
    // Runs `edit` as one undo step, then updates the panel as the document's
    // change would.
    std::optional<std::string> step(const std::function<void()>& edit);
    // The text a field outlet shows.
    std::string text(QVInspector* inspector, const std::string& key) const;
    bool enabled(QVInspector* inspector, const std::string& key) const;
    int beeps() const { return ns::BeepCount() - beepsAtStart_; }

private:
    int beepsAtStart_ = 0;
};
