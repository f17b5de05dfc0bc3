// What a document saves besides its pages' graphics: the settings, system
// info, prototypes, user merge items, window state and resources, as one
// property list of archivable objects; and the user merge items' editing.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRUserMergeItemKeys.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/resources/ZNRResource.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/tokens/ZNRUserMergeItemMergeToken.h"
#include "QuiveraEngine/units/ZNRMeasurementUnit.h"

#include "appkit/Color.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"
#include "foundation/values/Value.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_set>

using namespace ns;

namespace {

// The one exception name for all refusals while loading: a wrong type, a missing or newer version,
// no pages, or something that is not a page.
const char* const invalidArchive = "NSInvalidUnarchiveOperationException";

// Tells two cases apart: a missing key gives null, which the caller answers with a default, while
// a value of another type raises. The static_cast needs no check of its own because a mismatch has
// already raised.
template <class T>
T* entry(Dictionary* contents, std::string_view key) {
    Object* value = contents->objectForKey(key);
    if (value && !dynamicCast<T>(value))
        raise(invalidArchive, "the document's \"%@\" is a %@", std::string(key), value->isa()->name());
    return static_cast<T*>(value);
}

// The fallback stands in only for a missing key; a value that is not a Number raises through
// entry.
bool flag(Dictionary* contents, std::string_view key, bool fallback) {
    auto* number = entry<Number>(contents, key);
    return number ? number->boolValue() : fallback;
}

} // namespace

// The keys written here are the ones loadContents reads, so a key renamed on one side must be
// renamed on the other, or the setting falls back to its default on loading.
Ref<Dictionary> ZNRDocument::contentsForArchiving() const {
    Ref<MutableDictionary> contents = make<MutableDictionary>();
    // loadContents refuses anything above 1. A format that present readers must not open needs a
    // higher number here and the same limit raised there.
    contents->setObjectForKey(Number::withInt(1).get(), "ZNRDocumentVersion");
    contents->setObjectForKey(Array::with(pages_).get(), "pages");
    contents->setObjectForKey(Number::withUnsigned(selectedPageNumber()).get(), "selectedPageNumber");
    contents->setObjectForKey(Number::withBool(locked_).get(), "locked");
    contents->setObjectForKey(Number::withBool(gridEnabled_).get(), "gridEnabled");
    contents->setObjectForKey(Number::withBool(gridVisible_).get(), "gridVisible");
    contents->setObjectForKey(Number::withBool(allowsAlpha_).get(), "allowsAlphaChannelColours");
    contents->setObjectForKey(String::with(measurementUnitName_).get(), "measurementUnitName");
    contents->setObjectForKey(systemInfo_.get(), "systemInfo");
    contents->setObjectForKey(userMergeItems_.get(), "userMergeItems");
    // Only the graphics are written, not the names they are filed under: loadContents rebuilds
    // each name from the graphic's class.
    Ref<MutableArray> prototypes = make<MutableArray>();
    for (const auto& [name, graphic] : prototypes_) prototypes->addObject(graphic.get());
    contents->setObjectForKey(prototypes.get(), "prototypes");
    Ref<MutableDictionary> window = make<MutableDictionary>();
    window->setObjectForKey(String::with(windowFrame_).get(), "frame");
    window->setObjectForKey(Number::withFloat(windowZoom_).get(), "zoom");
    window->setObjectForKey(Value::with(windowScroll_).get(), "scroll");
    window->setObjectForKey(Number::withBool(windowTileVertically_).get(), "tileVertically");
    contents->setObjectForKey(window.get(), "window");
    // The table by type and name is flattened to a plain list; loadContents hands each resource to
    // storeResource to be filed again.
    Ref<MutableArray> resources = make<MutableArray>();
    for (const auto& [type, named] : resources_)
        for (const auto& [name, resource] : named) resources->addObject(resource.get());
    contents->setObjectForKey(resources.get(), "resources");
    if (extensions_) contents->setObjectForKey(extensions_.get(), "extensions");
    contents->setObjectForKey(Number::withBool(presentationUseTimer_).get(), ZNRPresentationUseTimerKey);
    contents->setObjectForKey(Number::withFloat(presentationSecondsPerPage_).get(), ZNRPresentationSecondsPerPageKey);
    contents->setObjectForKey(Number::withBool(presentationRunInLoop_).get(), ZNRPresentationRunInLoopKey);
    contents->setObjectForKey(presentationBackgroundColor_.get(), ZNRPresentationBackgroundColorKey);
    contents->setObjectForKey(Number::withInt(presentationStartPage_).get(), ZNRPresentationStartPageKey);
    return contents;
}

Object* ZNRDocument::archivedExtensionForKey(std::string_view key) const {
    return extensions_ ? extensions_->objectForKey(key) : nullptr;
}

// A null object removes the entry. The table is made on first use, even by a removal, and from
// then on it is archived although it may be empty.
void ZNRDocument::setArchivedExtensionForKey(Object* object, std::string_view key) {
    if (!extensions_) extensions_ = make<MutableDictionary>();
    if (object)
        extensions_->setObjectForKey(object, key);
    else
        extensions_->removeObjectForKey(key);
}

// Version and pages are checked in full before the document is touched, so a refusal at that stage
// leaves the present pages in place. Entries after the pages are mostly optional, with a default
// or the current value standing in for a missing one.
void ZNRDocument::loadContents(Dictionary* contents) {
    if (!contents) raise(invalidArchive, "the archive holds no document");
    // A missing version is refused just like a missing dictionary. The limit below is written as a
    // negated comparison so that NaN, which fails every comparison, is refused too.
    auto* version = entry<Number>(contents, "ZNRDocumentVersion");
    if (!version) raise(invalidArchive, "the archive holds no document");
    // The whole number counts: 2^32 + 1 is not version 1 however an int sees it.
    if (!(version->doubleValue() <= 1))
        raise(invalidArchive, "the document was written by a newer version (%@)", version->description());
    // At least one page is required because the selection further down falls back to the first
    // page without checking that there is one.
    auto* pages = entry<Array>(contents, "pages");
    if (!pages || pages->empty()) raise(invalidArchive, "the document has no pages");
    // Pages are gathered here first, so that a foreign object halfway through the list raises
    // before pages_ has changed.
    std::vector<Ref<ZNRPage>> loaded;
    for (const auto& element : pages->items()) {
        auto* page = dynamicCast<ZNRPage>(element.get());
        if (!page) raise(invalidArchive, "the document holds a %@ among its pages",
                         element ? element->isa()->name() : std::string("nil"));
        loaded.emplace_back(page);
    }
    // The old pages are detached before the move drops them; one still held elsewhere would
    // otherwise go on pointing to this document.
    for (const auto& page : pages_) page->setDocument(nullptr);
    pages_ = std::move(loaded);
    for (const auto& page : pages_) adoptPage(page.get());
    // Must follow the replacement of pages_, since the number refers to the loaded pages. A number
    // that matches no page selects the first one.
    auto* selected = entry<Number>(contents, "selectedPageNumber");
    selectedPage_ = pageWithNumber(selected ? selected->unsignedIntValue() : 1);
    if (!selectedPage_.get()) selectedPage_ = pages_.front().get();
    locked_ = flag(contents, "locked", false);
    gridEnabled_ = flag(contents, "gridEnabled", false);
    gridVisible_ = flag(contents, "gridVisible", false);
    // Unlike the flags above, this one is on when the entry is missing.
    allowsAlpha_ = flag(contents, "allowsAlphaChannelColours", true);
    // A name that matches no known unit leaves the current unit alone. For a known one, the unit's
    // own name is stored rather than the string from the file.
    if (auto* unit = entry<String>(contents, "measurementUnitName");
        unit && ZNRMeasurementUnit::measurementUnitWithName(unit->string()))
        measurementUnitName_ = ZNRMeasurementUnit::measurementUnitWithName(unit->string())->name();
    if (auto* info = entry<Dictionary>(contents, "systemInfo"))
        systemInfo_ = dynamicCast<MutableDictionary>(info->mutableCopy());
    // Each item is copied as a mutable dictionary because userMergeItemWithName casts to that type
    // and would return null for any other. The list is filled directly, not through
    // setUserMergeItems, so loading records no undo step.
    if (auto* items = entry<Array>(contents, "userMergeItems")) {
        userMergeItems_ = make<MutableArray>();
        for (const auto& item : items->items())
            if (auto* dictionary = dynamicCast<Dictionary>(item.get()))
                userMergeItems_->addObject(dictionary->mutableCopy().get());
    }
    // Cleared even if the file has no prototypes, so none remain from before. The key is the class
    // name, so of two graphics of one class the later wins.
    prototypes_.clear();
    if (auto* prototypes = entry<Array>(contents, "prototypes")) {
        for (const auto& element : prototypes->items())
            if (auto* graphic = dynamicCast<ZNRGraphic>(element.get())) prototypes_[graphic->isa()->name()] = graphic;
    }
    if (auto* resources = entry<Array>(contents, "resources")) {
        for (const auto& element : resources->items())
            if (auto* resource = dynamicCast<ZNRResource>(element.get())) storeResource(resource);
    }
    // Reset first, so a file without extensions does not inherit those the document held before.
    extensions_ = nullptr;
    if (auto* extensions = entry<Dictionary>(contents, "extensions"))
        extensions_ = dynamicCast<MutableDictionary>(extensions->mutableCopy());
    // The fields inside are read with dynamicCast, not entry: a missing or mistyped one keeps its
    // current value instead of raising. Only the window entry itself must be a dictionary.
    if (auto* window = entry<Dictionary>(contents, "window")) {
        if (auto* frame = dynamicCast<String>(window->objectForKey("frame"))) windowFrame_ = frame->string();
        if (auto* zoom = dynamicCast<Number>(window->objectForKey("zoom"))) windowZoom_ = zoom->floatValue();
        if (auto* scroll = dynamicCast<Value>(window->objectForKey("scroll"))) windowScroll_ = scroll->pointValue();
        if (auto* tile = dynamicCast<Number>(window->objectForKey("tileVertically")))
            windowTileVertically_ = tile->boolValue();
    }
    // Documents saved before presentations existed open with the defaults.
    presentationUseTimer_ = flag(contents, ZNRPresentationUseTimerKey, false);
    presentationRunInLoop_ = flag(contents, ZNRPresentationRunInLoopKey, false);
    auto* seconds = entry<Number>(contents, ZNRPresentationSecondsPerPageKey);
    const float stored = seconds ? seconds->floatValue() : defaultPresentationSecondsPerPage;
    // Whole seconds only, and never negative: 2.9 becomes 2 and -3 becomes 0. NaN and infinity
    // would pass through trunc, so they are caught first and give the default.
    presentationSecondsPerPage_ = std::isfinite(stored) ? std::max(0.0f, std::trunc(stored))
                                                        : defaultPresentationSecondsPerPage;
    auto* colour = entry<Color>(contents, ZNRPresentationBackgroundColorKey);
    presentationBackgroundColor_ = colour ? Ref<Color>(colour) : Color::blackColor();
    auto* start = entry<Number>(contents, ZNRPresentationStartPageKey);
    // Clamped in 64 bits before narrowing to int: 0 becomes 1, and 2^32 + 1 becomes 2147483647
    // rather than wrapping round to 1. The upper bound is that of the integer type, not the page
    // count.
    presentationStartPage_ = start ? int(std::clamp<std::int64_t>(start->longLongValue(), 1, INT32_MAX)) : 1;
}

// User merge items.

namespace {

// Anything other than a dictionary with a string under the name key gives an empty string, which
// the add methods take as unnamed and refuse.
std::string itemName(Object* item) {
    auto* dictionary = dynamicCast<Dictionary>(item);
    auto* name = dictionary ? dynamicCast<String>(dictionary->objectForKey(ZNRUserMergeItemNameKey)) : nullptr;
    return name ? name->string() : std::string();
}

} // namespace

std::vector<std::string> ZNRDocument::userMergeItemClassNames() {
    return {ZNRValueClassNameString, ZNRValueClassNameNumber, ZNRValueClassNameDecimalNumber, ZNRValueClassNameDate,
            ZNRValueClassNameBoolean};
}

// An unknown name gives null; an item that has no value class is treated as a string.
Ref<ZNRMergeToken> ZNRDocument::mergeTokenForUserMergeItemWithName(std::string_view name) const {
    MutableDictionary* item = userMergeItemWithName(name);
    if (!item) return nullptr;
    auto* valueClass = dynamicCast<String>(item->objectForKey(ZNRUserMergeItemValueClassNameKey));
    return ZNRUserMergeItemMergeToken::userMergeItemMergeToken(std::string(name),
                                                               valueClass ? valueClass->string() : ZNRValueClassNameString);
}

// Searches the list in order and returns the stored item itself, not a copy. Changes made through
// the pointer bypass undo, which is why the setters at the end go through changeItem.
MutableDictionary* ZNRDocument::userMergeItemWithName(std::string_view name) const {
    for (const auto& item : userMergeItems_->items())
        if (itemName(item.get()) == name) return dynamicCast<MutableDictionary>(item.get());
    return nullptr;
}

MutableDictionary* ZNRDocument::newUserMergeItemForName(std::string_view name, Object* defaultValue) {
    // A taken name gets the first free " n" suffix.
    std::string unique(name);
    // The suffix is always put on the original name, never on the last attempt: with "Price" and
    // "Price 2" taken, the result is "Price 3".
    for (int n = 2; userMergeItemWithName(unique); ++n) unique = format("%@ %d", std::string(name), n);
    Ref<MutableDictionary> item = make<MutableDictionary>();
    item->setObjectForKey(String::with(unique).get(), ZNRUserMergeItemNameKey);
    // Only a Number default makes a number item; any other default, or none, makes a string item.
    item->setObjectForKey(String::with(dynamicCast<Number>(defaultValue) ? ZNRValueClassNameNumber
                                                                         : ZNRValueClassNameString)
                              .get(),
                          ZNRUserMergeItemValueClassNameKey);
    if (defaultValue) item->setObjectForKey(defaultValue, ZNRUserMergeItemDefaultValueKey);
    addUserMergeItem(item.get());
    // addUserMergeItem stores a copy, so the item is looked up again to return the one in the list
    // instead of the local one.
    return userMergeItemWithName(unique);
}

// An unnamed item or a taken name gives false before anything is recorded, so a refused call
// leaves no undo step.
bool ZNRDocument::addUserMergeItem(Dictionary* item) {
    std::string name = itemName(item);
    if (name.empty() || userMergeItemWithName(name)) return false;
    // The list is changed in place below, so undo needs its own copy of it as it was.
    Ref<MutableArray> old = dynamicCast<MutableArray>(userMergeItems_->mutableCopy());
    recordUndo([this, old] { setUserMergeItems(old.get()); });
    userMergeItems_->addObject(item->mutableCopy().get());
    return true;
}

void ZNRDocument::addUserMergeItems(Array* items) {
    if (!items) return;
    // A merged file may hold many thousands of items: the names are looked up
    // in one table, and the whole merge is one undo step holding the list as
    // it was (item by item, each would search the list and keep a copy of it).
    std::unordered_set<std::string> names;
    for (const auto& item : userMergeItems_->items()) names.insert(itemName(item.get()));
    Ref<MutableArray> merged;
    for (const auto& item : items->items()) {
        auto* dictionary = dynamicCast<Dictionary>(item.get());
        std::string name = dictionary ? itemName(dictionary) : std::string();
        // Inserting each accepted name also catches repeats within the incoming list: the first
        // item of a name is kept and later ones are skipped, as are unnamed ones.
        if (name.empty() || !names.insert(name).second) continue;
        // Copied only once a new item turns up, so a merge that adds nothing returns below without
        // an undo step.
        if (!merged) merged = dynamicCast<MutableArray>(userMergeItems_->mutableCopy());
        merged->addObject(dictionary->mutableCopy().get());
    }
    if (!merged) return;
    // No copy is needed here: userMergeItems_ is pointed at the merged list and the old one is
    // left unchanged.
    Ref<MutableArray> old = userMergeItems_;
    recordUndo([this, old] { setUserMergeItems(old.get()); });
    userMergeItems_ = merged;
}

// Replaces the whole list, and is also what the undo steps in this section call. Since it records
// the list it replaces, undoing through it records the opposite step. Null empties the list. Names
// are not compared here, so callers must keep them unique.
void ZNRDocument::setUserMergeItems(Array* items) {
    Ref<MutableArray> old = userMergeItems_;
    recordUndo([this, old] { setUserMergeItems(old.get()); });
    // A new list is made rather than the old one emptied, because the undo step holds the old one.
    // That reference also keeps it alive through the loop if it was passed in as the argument.
    userMergeItems_ = make<MutableArray>();
    if (!items) return;
    for (const auto& item : items->items())
        if (auto* dictionary = dynamicCast<Dictionary>(item.get())) userMergeItems_->addObject(dictionary->mutableCopy().get());
}

bool ZNRDocument::removeUserMergeItemWithName(std::string_view name) {
    MutableDictionary* item = userMergeItemWithName(name);
    if (!item) return false;
    Ref<MutableArray> old = dynamicCast<MutableArray>(userMergeItems_->mutableCopy());
    recordUndo([this, old] { setUserMergeItems(old.get()); });
    // Removal goes by identity, so exactly the object found above is taken out, not another that
    // compares equal.
    userMergeItems_->removeObjectAtIndex(userMergeItems_->indexOfObjectIdenticalTo(item));
    return true;
}

void ZNRDocument::removeAllUserMergeItems() {
    // Clearing an empty list would otherwise add an undo step that changes nothing.
    if (userMergeItems_->empty()) return;
    setUserMergeItems(nullptr);
}

MutableDictionary* ZNRDocument::duplicateUserMergeItemWithName(std::string_view name) {
    MutableDictionary* item = userMergeItemWithName(name);
    if (!item) return nullptr;
    Ref<MutableDictionary> copy = dynamicCast<MutableDictionary>(item->mutableCopy());
    // Copying "Price" gives "Price copy", then "Price copy 2" and "Price copy 3", since the number
    // is added to the base and not to the last attempt.
    std::string base = format("%@ %@", std::string(name), std::string("copy"));
    std::string unique = base;
    for (int n = 2; userMergeItemWithName(unique); ++n) unique = format("%@ %d", base, n);
    // The new name must be set before adding, as addUserMergeItem refuses a name already in the
    // list. The other fields carry over from the copy.
    copy->setObjectForKey(String::with(unique).get(), ZNRUserMergeItemNameKey);
    addUserMergeItem(copy.get());
    return userMergeItemWithName(unique);
}

namespace {

// Changes one field of a named item as an undoable step on the whole list.
bool changeItem(ZNRDocument* document, std::string_view name, std::string_view key, Object* value) {
    MutableDictionary* item = document->userMergeItemWithName(name);
    if (!item) return false;
    Ref<MutableArray> items = dynamicCast<MutableArray>(document->userMergeItems()->mutableCopy());
    // Finding the item by identity relies on the copied list holding the same item objects as the
    // original.
    std::size_t index = items->indexOfObjectIdenticalTo(item);
    // The edit goes to a copy because the undo step keeps the old list, which shares this item;
    // changing it in place would change the undo state as well.
    Ref<MutableDictionary> changed = dynamicCast<MutableDictionary>(item->mutableCopy());
    if (value) changed->setObjectForKey(value, key);
    else changed->removeObjectForKey(key);
    // Replacing at the same index keeps the item's place in the list.
    items->replaceObjectAtIndex(index, changed.get());
    document->setUserMergeItems(items.get());
    return true;
}

} // namespace

// Names are how items are found, so an empty name or one held by another item is refused. Renaming
// an item to its own name is let through and still records an undo step.
bool ZNRDocument::setUserMergeItemName(std::string_view name, std::string_view newName) {
    if (newName.empty() || (name != newName && userMergeItemWithName(newName))) return false;
    return changeItem(this, name, ZNRUserMergeItemNameKey, String::with(newName).get());
}

bool ZNRDocument::setUserMergeItemValueClassName(std::string_view name, std::string_view valueClassName) {
    return changeItem(this, name, ZNRUserMergeItemValueClassNameKey, String::with(valueClassName).get());
}

// A null value removes the default from the item instead of storing an empty one.
bool ZNRDocument::setUserMergeItemDefaultValue(std::string_view name, Object* value) {
    return changeItem(this, name, ZNRUserMergeItemDefaultValueKey, value);
}
