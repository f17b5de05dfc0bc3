// A merge items file the user-defined tokens page loads or merges (a
// property list of items by name, any of its forms): whatever it holds, the
// page answers nothing or items of exactly a name, a value class it offers
// and a default value, all text, each name once and never blank; and what
// it saves of a document holding those items it reads back the same.
//
// The page comes from the built plug-in, loaded as the program loads it.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRUserMergeItemKeys.h"
#include "appkit/Application.h"
#include "appkit/SavePanel.h"
#include "appkit/SelectorCall.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Class.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include "../FuzzFiles.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace {

ns::Ref<ns::Object> userDefinedTokensPage() {
    ns::Application::sharedApplication();
    std::string error;
    ns::Bundle* bundle = ns::Bundle::bundleWithPath(QUIVERA_USER_DEFINED_TOKENS_PLUGIN);
    ns::Class* page = bundle && bundle->load(&error) ? ns::Class::named("QVUserDefinedMergeTokenSource") : nullptr;
    if (!page) {
        std::fprintf(stderr, "cannot load the user-defined tokens page from %s: %s\n",
                     QUIVERA_USER_DEFINED_TOKENS_PLUGIN, error.c_str());
        std::abort();
    }
    return page->createInstance();
}

ns::Ref<ns::Array> itemsOfFile(ns::Object* page, const std::string& path) {
    ns::Ref<ns::Object> answer;
    ns::sendWithArguments(page, ns::SEL("tokensWithContentsOfFile:"), {ns::String::with(path).get()}, &answer);
    return ns::dynamicCast<ns::Array>(answer);
}

std::string textOf(ns::Dictionary* item, const char* key) {
    auto* text = ns::dynamicCast<ns::String>(item->objectForKey(key));
    if (!text) std::abort();
    return text->string();
}

// The items by name, checked as the page promises them.
std::map<std::string, std::pair<std::string, std::string>> itemsByName(ns::Array* items) {
    std::map<std::string, std::pair<std::string, std::string>> byName;
    for (ns::Object* each : *items) {
        auto* item = ns::dynamicCast<ns::Dictionary>(each);
        if (!item || item->count() != 3) std::abort();
        std::string name = textOf(item, ZNRUserMergeItemNameKey);
        if (name.find_first_not_of(" \t\r\n") == std::string::npos) std::abort();
        auto entry = std::make_pair(textOf(item, ZNRUserMergeItemValueClassNameKey),
                                    textOf(item, ZNRUserMergeItemDefaultValueKey));
        if (!byName.emplace(name, entry).second) std::abort();
    }
    return byName;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzfiles::Folder folder("user-merge-items");
    static const ns::Ref<ns::Object> page = userDefinedTokensPage();
    static const ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ns::Array> items = itemsOfFile(page.get(), folder.write("read.plist", data, size));
    if (!items) return 0;
    const auto read = itemsByName(items.get());

    document->setUserMergeItems(items.get());
    document->undoManager()->removeAllActions();
    ns::Ref<ns::SavePanel> panel = ns::SavePanel::savePanel();
    panel->setDirectory(folder.path());
    panel->setNameFieldStringValue("saved.plist");
    ns::sendWithArguments(page.get(), ns::SEL("saveUserMergeItemsPanelDidEnd:returnCode:contextInfo:"),
                          {panel.get(), ns::toObject(ns::FileHandlingPanelOKButton).get(), document.get()});
    ns::Ref<ns::Array> again = itemsOfFile(page.get(), panel->filename());
    if (!again || itemsByName(again.get()) != read) std::abort();
    return 0;
}
