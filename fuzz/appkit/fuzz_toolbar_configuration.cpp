// A toolbar's saved configuration in the preferences file ("NSToolbar
// Configuration <identifier>"): whatever it holds, the toolbar shows items
// its delegate knows, in modes that exist, and what it saves after a change
// a second toolbar reads back the same.
#include "appkit/Toolbar.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

#include "../FuzzFiles.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The toolbar's delegate, reached through the selectors registered in describeClass. "Print" is
// allowed but is not among the defaults, so a toolbar showing just the defaults lacks it.
class FuzzToolbarOwner : public ns::Object {
    NS_OBJECT(FuzzToolbarOwner, ns::Object)
    static void describeClass(ns::ClassBuilder<FuzzToolbarOwner>& b) {
        b.method("toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:", &FuzzToolbarOwner::itemFor)
            .method("toolbarDefaultItemIdentifiers:", &FuzzToolbarOwner::defaults)
            .method("toolbarAllowedItemIdentifiers:", &FuzzToolbarOwner::allowed);
    }
    ns::Ref<ns::ToolbarItem> itemFor(ns::Toolbar*, const std::string& identifier, bool) {
        // An identifier taken from a damaged configuration can be any text; null tells the toolbar
        // that this delegate has no such item.
        if (identifier != "Open" && identifier != "Zoom" && identifier != "Print") return nullptr;
        auto item = ns::ToolbarItem::itemWithItemIdentifier(identifier);
        item->setLabel(identifier);
        return item;
    }
    static ns::Ref<ns::Array> strings(std::initializer_list<const char*> texts) {
        auto array = ns::make<ns::MutableArray>();
        for (const char* t : texts) array->addObject(ns::String::with(t).get());
        return array;
    }
    ns::Ref<ns::Array> defaults(ns::Toolbar*) { return strings({"Open", "NSToolbarSeparatorItem", "Zoom"}); }
    ns::Ref<ns::Array> allowed(ns::Toolbar*) { return strings({"Open", "Zoom", "Print"}); }
};
NS_DEFINE_CLASS(FuzzToolbarOwner)

std::vector<std::string> identifiersOf(ns::Toolbar* toolbar) {
    std::vector<std::string> identifiers;
    for (const auto& item : toolbar->items()) identifiers.push_back(item->itemIdentifier());
    return identifiers;
}

// Both toolbars of a run come from here with the same identifier, so the second looks up the
// configuration that the first one saved.
ns::Ref<ns::Toolbar> savedToolbar(FuzzToolbarOwner* owner) {
    auto toolbar = ns::Toolbar::toolbarWithIdentifier("Fuzz");
    toolbar->setDelegate(owner);
    toolbar->setAutosavesConfiguration(true);
    return toolbar;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzfiles::Home home("toolbar-configuration");
    static const ns::Ref<FuzzToolbarOwner> owner = ns::make<FuzzToolbarOwner>();
    // Has to come before the toolbar is made: it replaces the defaults file and resets the process
    // state, so that what the previous input left in memory does not hide this one.
    home.writeDefaults(data, size);
    auto toolbar = savedToolbar(owner.get());
    // Taken before the change below, and also decides which change is made: with three items the
    // first is moved to index 2, with one or none "Print" is inserted at index 0.
    std::vector<std::string> shown = identifiersOf(toolbar.get());
    const std::vector<std::string> allowed = toolbar->allowedItemIdentifiers();
    for (const std::string& identifier : shown)
        if (std::find(allowed.begin(), allowed.end(), identifier) == allowed.end()) std::abort();
    // Compared as integers, since a number read from the file could lie outside the named modes: 0
    // to 3 for display, 0 to 2 for size.
    if (static_cast<int>(toolbar->displayMode()) < 0 || static_cast<int>(toolbar->displayMode()) > 3) std::abort();
    if (static_cast<int>(toolbar->sizeMode()) < 0 || static_cast<int>(toolbar->sizeMode()) > 2) std::abort();
    (void)toolbar->visibleItems();

    // A change saves the whole configuration; the next toolbar starts from it.
    if (shown.size() > 1) toolbar->moveItem(0, static_cast<long>(shown.size()) - 1);
    else toolbar->insertItemWithItemIdentifier("Print", 0);
    auto again = savedToolbar(owner.get());
    // Order counts as well as content: if the first toolbar ends as Zoom, Open, a second one
    // showing Open, Zoom aborts.
    if (identifiersOf(again.get()) != identifiersOf(toolbar.get())) std::abort();
    if (again->displayMode() != toolbar->displayMode() || again->sizeMode() != toolbar->sizeMode() ||
        again->isVisible() != toolbar->isVisible())
        std::abort();
    return 0;
}
