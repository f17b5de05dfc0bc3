#pragma once
// A tool whose mouse-down runs the tracking loop the way every tool does and
// records each pass: the record's type, flags, page location and the time.
// A test sets the mask, coalescing and autoscroll, can act during a pass (post
// the user's next events) and can make the tool fail at a pass.
#include "QuiveraUI/tools/QVTool.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/time/Clock.h"

#include <functional>
#include <string>
#include <vector>

class ScriptedTool : public QVTool {
    NS_OBJECT(ScriptedTool, QVTool)
    struct Meta : QVTool::Meta {
        std::string toolName() const override { return "Scripted"; }
        std::string toolDisplayName() const override { return "Scripted"; }
    };
    static void describeClass(ns::ClassBuilder<ScriptedTool>&) {}

    struct Pass {
        ns::EventType type;
        unsigned modifierFlags;
        ns::Point location;
        ns::TimeInterval time;
    };
    std::vector<Pass> passes;
    unsigned mask = ns::LeftMouseDraggedMask;
    bool coalesce = false;
    bool autoscroll = false;
    int failAtPass = -1;
    std::function<void(ScriptedTool*, std::size_t pass)> duringPass;

    bool isToolBoxTool() const override { return true; }
    void mouseDownInPageView(ns::Event* event, ZNRPageView* view) override;

protected:
    ScriptedTool() = default;
};
