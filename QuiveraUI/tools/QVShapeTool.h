#pragma once
// The tool "Shape": rectangles, ovals and every other shape are made and
// moved as any graphic is; a plain double-click on a shape or its "Edit
// Text" command edits the shape's text in place.
#include "QuiveraUI/tools/QVGraphicTool.h"

class NS_EXPORT QVShapeTool : public QVGraphicTool {
    NS_OBJECT(QVShapeTool, QVGraphicTool)
public:
    struct NS_EXPORT Meta : QVGraphicTool::Meta {
        std::string toolName() const override { return "Shape"; }
    };
    static void describeClass(ns::ClassBuilder<QVShapeTool>& b);

    bool mouseDownGraphicShouldEditText(ns::Event*, ZNRGraphic*, ZNRPageView*) override { return true; }
    // "Edit Text": the shape's whole text, selected.
    void editTextActionInPageView(ZNRGraphic* graphic, ZNRPageView* view);

protected:
    QVShapeTool() = default;
};
