/*
 * Keeps a yes-or-no mark in a document's system information, with free functions that double as
 * the document's selector methods. A null document reads as unmarked and ignores being marked.
 */
#include "ZNRDocument+SelectedByiTunesBrowser.h"

#include "QuiveraEngine/documents/ZNRDocument.h"

#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"
#include "foundation/values/Number.h"

namespace {
constexpr const char* selectedByBrowserKey = "selectedByiTunesBrowser";
}

bool ZNRDocumentSelectedByiTunesBrowser(const ZNRDocument* document) {
    // A document that was never marked has no entry, which reads as false.
    ns::Object* stored = document ? document->systemInfoObjectForKey(selectedByBrowserKey) : nullptr;
    return stored && ns::fromObject<bool>(stored);
}

void ZNRDocumentSetSelectedByiTunesBrowser(ZNRDocument* document, bool selected) {
    if (document) document->setSystemInfoValueForKey(ns::Number::withBool(selected).get(), selectedByBrowserKey);
}

NS_DEFINE_CATEGORY(QVRegisterDocumentSelectedByiTunesBrowser) {
    ns::Category<ZNRDocument>()
        .method("selectedByiTunesBrowser", &ZNRDocumentSelectedByiTunesBrowser)
        .method("setSelectedByiTunesBrowser:", &ZNRDocumentSetSelectedByiTunesBrowser);
}
