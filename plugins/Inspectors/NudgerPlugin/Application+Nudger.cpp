// Group Nudger of the application: the Tools menu's "Printing Offset..."
// item sends showNudger: up the responder chain to here.
#include "QVNudgerPanel.h"
#include "QVNudgerPlugin.h"
#include "ZNRNudger.h"

#include "appkit/Application.h"
#include "appkit/CommandBinding.h"
#include "foundation/runtime/Category.h"

using namespace ns;

namespace {

void applicationShowNudger(Application*, Object*) {
    ZNRNudger* nudger = metaclassCast<ZNRNudger>(ZNRNudger::classObject())->sharedNudger();
    nudger->refreshPanel();
    if (QVNudgerPanel* panel = nudger->nudgerPanel()) panel->makeKeyAndOrderFront(nullptr);
}

} // namespace

NS_DEFINE_CATEGORY(ZNRRegisterApplicationNudger) {
    Category<Application> group;
    bindCommands(group).command(kShowNudger, &applicationShowNudger);
}
