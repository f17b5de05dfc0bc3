// Group iTunesBrowser of the application: the Tools menu's "iTunes
// Browser..." item sends showiTunesBrowser: up the responder chain to here.
#include "QViTunesController.h"

#include "QuiveraUI/Support/KLTApplication.h"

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
    ns::Category<KLTApplication>()
        .method("showiTunesBrowser:", &applicationShowiTunesBrowser)
        .method("sharediTunesController", &applicationSharediTunesController);
}
