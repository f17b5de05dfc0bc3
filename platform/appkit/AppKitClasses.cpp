// Adds the appkit's operations to other classes when the library loads (its
// own classes register themselves).
#include "appkit/Color+Pasteboard.h"
#include "appkit/DragSession.h"
#include "appkit/Formatter+AttributedString.h"
#include "appkit/Nib.h"
#include "appkit/TextView.h"
#include "appkit/URL+Pasteboard.h"
#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(nsappkit) {
    ns::RegisterBundleNibLoading();
    ns::RegisterColorPasteboardAdditions();
    ns::RegisterFormatterAttributedStrings();
    ns::RegisterDraggingAdditions();
    ns::RegisterTextViewDragging();
    ns::RegisterURLPasteboardAdditions();
}
