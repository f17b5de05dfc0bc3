#pragma once
// A document of two pages shown in a document view in a harness window, its
// page views page editors, and a tool box whose "Selection" tool records what
// reaches it.
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/tools/QVToolBox.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/Event.h"
#include "appkit/Window.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class RecordingTool : public ns::Object {
    NS_OBJECT(RecordingTool, ns::Object)
    static void describeClass(ns::ClassBuilder<RecordingTool>& b);

    std::vector<std::string> calls;
    ns::Object* lastView = nullptr;
    bool throwsOnMouseDown = false;

protected:
    RecordingTool() = default;
};

struct PageEditorFixture : ::testing::Test {
    AppHarness harness;
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ns::Window> window;
    ns::Ref<ZNRDocumentView> documentView;
    ns::Ref<RecordingTool> tool = ns::make<RecordingTool>();

    PageEditorFixture();
    ~PageEditorFixture() override;

    ZNRPageEditorView* view(std::size_t index) const;
    ZNRPage* page(std::size_t index) const { return document->pageAtIndex(index); }
    ns::UndoManager* undo() const { return document->undoManager(); }
    // A filled rectangle added to the selected layer of the page at `index`.
    ns::Ref<ZNRGraphic> add(std::size_t index, ns::Rect bounds);
    // A window point at `point` of the page view at `index`.
    ns::Point windowPoint(std::size_t index, ns::Point point) const;
    // Opens an undo step that only a name can tell apart, so commands that
    // record nothing themselves still show the name they set.
    void openStep();
    std::string closeStep();
};
