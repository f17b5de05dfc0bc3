#pragma once
// The tool "Shape": rectangles, ovals and every other shape are made and
// edited as any graphic is; the text tools build on it.
#include "QuiveraUI/tools/QVGraphicTool.h"

class NS_EXPORT QVShapeTool : public QVGraphicTool {
    NS_OBJECT(QVShapeTool, QVGraphicTool)
public:
    struct NS_EXPORT Meta : QVGraphicTool::Meta {
        std::string toolName() const override { return "Shape"; }
    };
    static void describeClass(ns::ClassBuilder<QVShapeTool>&) {}

protected:
    QVShapeTool() = default;
};
