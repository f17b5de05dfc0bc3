// Group iTunesBrowser of the application: the Tools menu's "iTunes
// Browser..." item sends showiTunesBrowser: up the responder chain to here.
#include "QViTunesBrowserPlugin.h"
#include "QViTunesController.h"

#include "QuiveraUI/Support/KLTApplication.h"

#include "appkit/CommandBinding.h"
#include "foundation/runtime/Category.h"

namespace {

void applicationShowiTunesBrowser(KLTApplication*, ns::Object*) {
    QViTunesController::sharediTunesController()->orderFrontTunesPanel(nullptr);
}

QViTunesController* applicationSharediTunesController(KLTApplication*) {
    return QViTunesController::sharediTunesController();
}

} // namespace

NS_DEFINE_CATEGORY(QVRegisterApplicationiTunesBrowser) {
    ns::Category<KLTApplication> group;
    group.method("sharediTunesController", &applicationSharediTunesController);
    ns::bindCommands(group).command(kShowiTunesBrowser, &applicationShowiTunesBrowser);
}
