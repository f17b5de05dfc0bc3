// Adds the drawing kit's pasteboard operations to other libraries' classes
// when the library loads (its own classes register themselves).
#include "QVKBasicApplication/AttributedString+KLTPasteboard.h"
#include "QVKBasicApplication/Font+KLTPasteboard.h"
#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QVKBasicApplication) {
    KLTRegisterFontPasteboardAdditions();
    KLTRegisterAttributedStringPasteboardAdditions();
}
