/*
 * Checks a part number's range before the scroller gets it, and registers the same function under
 * a selector, so runtime and C++ callers meet one check.
 */
#include "QuiveraUI/documents/window/Scroller+KLTHitPart.h"

#include "appkit/Scroller.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/Exception.h"

void KLTScrollerSetHitPart(ns::Scroller* scroller, int part) {
    // Both end values are themselves accepted.
    if (part < ns::ScrollerNoPart || part > ns::ScrollerKnobSlot)
        ns::raise(ns::NSInvalidArgumentException, "unknown scroller part %d in %@", part, "_klt_setHitPart:");
    scroller->setHitPart(part);
}

NS_DEFINE_CATEGORY(KLTRegisterScrollerHitPart) {
    ns::Category<ns::Scroller>().method("_klt_setHitPart:", &KLTScrollerSetHitPart);
}
