#pragma once
// Inspectors whose answers a test sets, and a document of one page followed
// by a fresh inspector manager that holds only the inspectors a test adds.
#include "QuiveraUI/inspection/QVInspector.h"
#include "QuiveraUI/inspection/QVInspectorManager.h"
#include "QuiveraUI/inspection/QVInspectorPanel.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "foundation/runtime/ClassBuilder.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>
#include <functional>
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
