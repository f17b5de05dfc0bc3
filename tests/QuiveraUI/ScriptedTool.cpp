/*
 * Runs a mouse-down as a tracking loop between beginEventLoop and endEventLoop, recording each
 * event in `passes`, with the one that ended the loop as the last entry.
 */
#include "ScriptedTool.h"

#include "foundation/runtime/Exception.h"

NS_DEFINE_CLASS(ScriptedTool)

using namespace ns;

void ScriptedTool::mouseDownInPageView(Event* event, ZNRPageView* view) {
    beginEventLoop(event, mask, view);
    setCoalesceDrags(coalesce);
    while (continueEventLoop()) {
        QVEventLoopInfo* info = currentEventInfo();
        passes.push_back({EventType(info->type()), info->modifierFlags(), info->locationInPageView(),
                          Clock::current().now()});
        // The pass is recorded already, so size less one is its index from 0; -1 never matches.
        if (int(passes.size()) - 1 == failAtPass) raise(NSInvalidArgumentException, "the drag failed");
        if (duringPass) duringPass(this, passes.size() - 1);
        if (autoscroll) updateInEventLoop();
        getNextLoopEvent();
    }
    passes.push_back({EventType(currentEventInfo()->type()), currentEventModifierFlags(),
                      currentEventInfo()->locationInPageView(), Clock::current().now()});
    endEventLoop();
}
