/*
 * Keeps two colour-change settings in a document's system info: the mode and the colour target.
 * Setters raise on an illegal value before anything is stored, while getters tolerate one and fall
 * back. The mode falls back further than the target: a document without its own mode takes the one
 * in the user defaults, then the built-in default. A menu choice ends in the same checked setter
 * as a direct call.
 */
#include "QuiveraUI/documents/page-editor/ZNRDocument+ZNRChangeColorBehaviour.h"

#include "QuiveraEngine/documents/ZNRDocument.h"

#include "appkit/MenuItem.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/values/Number.h"

using namespace ns;

const char* const ZNRChangeColorBehaviourKey = "ZNRChangeColorBehaviour";
// Looked up in the user defaults; the other two keys name entries in the document's system info.
const char* const ZNRDocumentChangeColourBehaviourKey = "ZNRDocumentChangeColourBehaviour";
const char* const ZNRChangeTextColorBehaviourKey = "ZNRChangeTextColorBehaviour";

namespace {
namespace changeColorBehaviour {

bool isChangeColorValue(long long value) {
    // The cast turns a negative number into a huge one, so a single comparison rejects both ends:
    // -1 becomes 18446744073709551615.
    return static_cast<unsigned long long>(value) <= ZNRChangeColorModeLast;
}

// A stored value, or `fallback` when there is none; a value out of range
// came from a file and is read as `fallback`, said once per key.
int storedChangeColorValue(const ZNRDocument* document, const char* key, int fallback, bool& warned) {
    Object* stored = document->systemInfoObjectForKey(key);
    // Absence is reported as -1, which no legal value equals, so that callers can tell it from an
    // unusable value and choose their own next step.
    if (!stored) return -1;
    long long value = fromObject<long long>(stored);
    if (isChangeColorValue(value)) return static_cast<int>(value);
    if (!warned) {
        warned = true;
        Log("The document's %@ of %@ is out of range; %@ is used", key, value, fallback);
    }
    return fallback;
}

// Shared by all documents in the process: after one document has caused a warning for a key,
// others with a bad value for it are read silently.
bool modeWarned = false;
bool targetWarned = false;

} // namespace changeColorBehaviour
} // namespace

void ZNRDocumentSetChangeColorChanges(ZNRDocument* document, int mode) {
    using namespace changeColorBehaviour;
    if (!isChangeColorValue(mode))
        raise(NSInvalidArgumentException, "Illegal ZNRChangeColorMode %d during %@", mode, "setChangeColorChanges:");
    document->setSystemInfoValueForKey(Number::withInt(mode).get(), ZNRChangeColorBehaviourKey);
}

int ZNRDocumentChangeColorChanges(const ZNRDocument* document) {
    using namespace changeColorBehaviour;
    // An out-of-range value in the document gives the built-in default directly; the user defaults
    // are consulted just when the document has no value.
    int stored = storedChangeColorValue(document, ZNRChangeColorBehaviourKey, ZNRChangeColorModeDefault, modeWarned);
    if (stored >= 0) return stored;
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    // integerForKey gives 0 for a missing key, which would pass as a legal mode, so presence is
    // tested first.
    if (!defaults->objectForKey(ZNRDocumentChangeColourBehaviourKey)) return ZNRChangeColorModeDefault;
    long long value = defaults->integerForKey(ZNRDocumentChangeColourBehaviourKey);
    return isChangeColorValue(value) ? static_cast<int>(value) : ZNRChangeColorModeDefault;
}

void ZNRDocumentSetChangeColorMode(ZNRDocument* document, Object* sender) {
    static const SEL selectedItem("selectedItem");
    Ref<Object> item(sender);
    // A control that answers selectedItem, such as a pop-up button, is replaced by its chosen
    // item; a menu item sent directly is used as it is. Anything that does not lead to a menu item
    // is ignored.
    if (sender && sender->respondsToSelector(selectedItem)) item = sender->performSelector(selectedItem);
    auto* menuItem = dynamicCast<MenuItem>(item.get());
    if (!menuItem) return;
    // The represented object wins over the tag: an item with represented object 1 and tag 3 sets
    // mode 1. An illegal number from either raises in the setter.
    int mode = menuItem->representedObject() ? fromObject<int>(menuItem->representedObject())
                                             : static_cast<int>(menuItem->tag());
    ZNRDocumentSetChangeColorChanges(document, mode);
}

void ZNRDocumentSetColorToChange(ZNRDocument* document, int target) {
    using namespace changeColorBehaviour;
    if (!isChangeColorValue(target))
        raise(NSInvalidArgumentException, "Illegal ZNRChangeColorTextMode %d during %@", target, "_setColorToChange:");
    document->setSystemInfoValueForKey(Number::withInt(target).get(), ZNRChangeTextColorBehaviourKey);
}

int ZNRDocumentColorToChange(const ZNRDocument* document) {
    using namespace changeColorBehaviour;
    int stored = storedChangeColorValue(document, ZNRChangeTextColorBehaviourKey, 0, targetWarned);
    // A missing target reads as 0, the same as one out of range; no user default is consulted
    // here.
    return stored >= 0 ? stored : 0;
}

NS_DEFINE_CATEGORY(ZNRRegisterDocumentChangeColorBehaviour) {
    Category<ZNRDocument>()
        .method("setChangeColorChanges:", &ZNRDocumentSetChangeColorChanges)
        .method("changeColorChanges", &ZNRDocumentChangeColorChanges)
        .method("setChangeColorMode:", &ZNRDocumentSetChangeColorMode)
        .method("_setColorToChange:", &ZNRDocumentSetColorToChange)
        .method("_colorToChange", &ZNRDocumentColorToChange);
}
