#pragma once
// The graphic-tool fixture shown in a document window, whose field editor
// the text tools edit with, with the text and table tools registered.
#include "GraphicToolFixture.h"

#include "QuiveraUI/documents/window/QVDocumentWindow.h"
#include "QuiveraUI/tools/QVParagraphTextTool.h"
#include "QuiveraUI/tools/QVTableTool.h"

#include "QuiveraEngine/graphics/ZNRShape.h"

#include "appkit/TextView.h"

struct TextToolFixture : GraphicToolFixture {
    ns::Ref<QVParagraphTextTool> textTool = use<QVParagraphTextTool>("ParagraphText");
    ns::Ref<QVTableTool> tableTool = use<QVTableTool>("Table");
    QVDocumentWindow* documentWindow = nullptr;

    TextToolFixture();
    ns::TextView* fieldEditor() const { return documentWindow->editTextView(); }
    bool isEditing() const { return document->editingGraphic() != nullptr; }
    // The text of a graphic ("" for none).
    static std::string textOf(ZNRGraphic* graphic);
    // Ends editing as a click elsewhere on the page does.
    void endEditing() {
        window->makeFirstResponder(view(0));
        harness.runUntilIdle();
    }
    // The graphics of the page's selected layer.
    std::size_t graphicCount() const;
};
