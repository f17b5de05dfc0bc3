#pragma once
// The tool "Line": dragging an end of a line with Command held keeps the
// line's length, the end sliding along the pointer's direction from the
// other end; Command pressed mid-drag keeps the length the line has then.
#include "QuiveraUI/tools/QVGraphicTool.h"

class NS_EXPORT QVLineTool : public QVGraphicTool {
    NS_OBJECT(QVLineTool, QVGraphicTool)
public:
    struct NS_EXPORT Meta : QVGraphicTool::Meta {
        std::string toolName() const override { return "Line"; }
    };
    static void describeClass(ns::ClassBuilder<QVLineTool>& b);

    void willMoveControlPoint(ns::Event* event, ZNRControlPoint* point, ZNRPageView* view) override;
    void didMoveControlPoint(ns::Event* event, ZNRControlPoint* point, ZNRPageView* view) override;

protected:
    QVLineTool() = default;

private:
    float originalLength_ = 0;
    bool maintainLength_ = false;
};
