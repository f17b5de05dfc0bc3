/*
 * Shows values by looking up their text in a table, and reads text back by searching the same
 * table in reverse. A single dictionary holds all of a formatter's settings, and the accessors
 * read them from it on each call. Tables are kept in a registry shared by the whole process,
 * grouped by formatter class and found by name. A table must be registered before
 * initWithDictionaryName can find it; the formatter then holds its own reference. Subclasses
 * decide what object a table key stands for by overriding valueForTableKey.
 */
#include "QVKFoundation/formatters/KLTDictionaryBasedFormatter.h"

#include "QVKFoundation/formatters/KLTFormatterSupport.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/values/Null.h"

#include <map>
#include <vector>

const char* const KLTDictionaryBasedFormatterNameKey = "name";
const char* const KLTDictionaryBasedFormatterValuesKey = "values";
const char* const KLTDictionaryBasedFormatterStringForNilKey = "stringForNil";
const char* const KLTDictionaryBasedFormatterFormatForUnknownKey = "formatForUnknown";

NS_DEFINE_CLASS(KLTDictionaryBasedFormatter)

namespace {

using Registry = std::map<ns::Class*, std::vector<ns::Ref<ns::Dictionary>>>;

Registry& registry() {
    // Allocated once and never deleted, so it stays usable while static objects are destroyed. A
    // process reset empties the map but keeps it in place, so the pointers held here and in the
    // reset callback stay valid.
    static Registry* tables = [] {
        auto* made = new Registry;
        ns::addProcessReset([made] { made->clear(); });
        return made;
    }();
    return *tables;
}

std::string textOf(ns::Object* value) {
    if (const std::string* text = value->textIfString()) return *text;
    return value->description();
}

} // namespace

void KLTDictionaryBasedFormatter::describeClass(ns::ClassBuilder<KLTDictionaryBasedFormatter>& b) {
    b.property("dictionary", &KLTDictionaryBasedFormatter::dictionary, &KLTDictionaryBasedFormatter::setDictionary);
    // These are entered as methods without setters, because they are read out of the dictionary;
    // to change them, set a new dictionary.
    NS_METHODS(b, dictionaryName, stringForNil, formatForUnknown);
}

KLTDictionaryBasedFormatter::KLTDictionaryBasedFormatter() : dictionary_(ns::make<ns::Dictionary>()) {}

// The copy shares the dictionary. Setting another one on either formatter replaces only that
// formatter's reference.
KLTDictionaryBasedFormatter::KLTDictionaryBasedFormatter(const KLTDictionaryBasedFormatter& other)
    : ns::Formatter(), dictionary_(other.dictionary_) {}

void KLTDictionaryBasedFormatter::setDictionary(ns::Dictionary* dictionary) {
    dictionary_ = dictionary ? ns::dynamicCast<ns::Dictionary>(dictionary->copy()) : ns::make<ns::Dictionary>();
}

// A missing entry and a null entry both give an empty string, so callers can't tell "not set" from
// "set to nothing".
std::string KLTDictionaryBasedFormatter::entry(const char* key) const {
    ns::Object* value = ns::nilIfNull(dictionary_->objectForKey(key));
    return value ? textOf(value) : std::string();
}

ns::Dictionary* KLTDictionaryBasedFormatter::values() const {
    // Gives null when the entry isn't a dictionary, which callers treat as a table without
    // entries.
    return ns::dynamicCast<ns::Dictionary>(dictionary_->objectForKey(KLTDictionaryBasedFormatterValuesKey));
}

std::optional<std::string> KLTDictionaryBasedFormatter::stringForObjectValue(ns::Object* value) const {
    value = ns::nilIfNull(value);
    if (!value) return stringForNil();
    // Lookup goes by text, so table keys must be strings: the number 1 finds the key "1". With "1"
    // set to "Open" and the unknown format "Other (%@)", 1 shows "Open" and 7 shows "Other (7)",
    // or just "7" when there is no format.
    std::string key = textOf(value);
    if (ns::Dictionary* table = values())
        if (ns::Object* string = ns::nilIfNull(table->objectForKey(key))) return textOf(string);
    std::string unknown = formatForUnknown();
    return unknown.empty() ? key : KLTReplacePlaceholder(unknown, key);
}

ns::Ref<ns::Object> KLTDictionaryBasedFormatter::objectValueForString(const std::string& text, std::string* error) const {
    if (ns::Dictionary* table = values()) {
        ns::Ref<ns::Array> keys = table->allKeys();
        // If several keys share a string, the first in the order of allKeys wins. Text made by the
        // unknown format or for nil is refused, unless an entry happens to have the same string.
        for (const auto& key : *keys) {
            ns::Object* string = ns::nilIfNull(table->objectForKey(key.get()));
            if (string && textOf(string) == text) return valueForTableKey(textOf(key.get()));
        }
    }
    if (error) *error = ns::format("\"%@\" is not one of the values of %@", text, dictionaryName());
    return nullptr;
}

ns::Ref<ns::Object> KLTDictionaryBasedFormatter::valueForTableKey(const std::string& key) const {
    return ns::String::with(key);
}

void KLTDictionaryBasedFormatter::registerNamedDictionary(ns::Class* cls, ns::Dictionary* dictionary) {
    // Every table in the registry therefore has a name, which the searches below count on when
    // they pass it to textOf unchecked.
    if (!dictionary || !ns::nilIfNull(dictionary->objectForKey(KLTDictionaryBasedFormatterNameKey)))
        ns::raise(ns::NSInvalidArgumentException, "%@: a table needs a name", cls->name());
    std::string name = textOf(dictionary->objectForKey(KLTDictionaryBasedFormatterNameKey));
    auto& tables = registry()[cls];
    // Copied so that later changes to the caller's dictionary don't reach the registry.
    auto copy = ns::dynamicCast<ns::Dictionary>(dictionary->copy());
    // Replacement happens in place, so the table keeps its position in the list of names.
    // Formatters already made go on using the old table through their own reference.
    for (auto& table : tables)
        if (textOf(table->objectForKey(KLTDictionaryBasedFormatterNameKey)) == name) {
            table = copy; // a table registered again replaces the old one
            return;
        }
    tables.push_back(copy);
}

ns::Ref<ns::Array> KLTDictionaryBasedFormatter::namedDictionaryNames(ns::Class* cls) {
    auto names = ns::make<ns::MutableArray>();
    // Lists only the tables registered for this very class, not those of its bases. Indexing adds
    // an empty list for a class not seen before.
    for (const auto& table : registry()[cls])
        names->addObject(ns::String::with(textOf(table->objectForKey(KLTDictionaryBasedFormatterNameKey))).get());
    return names;
}

// The pointer returned is borrowed from the registry: keep a Ref to the table if it must outlive a
// replacement or a reset.
ns::Dictionary* KLTDictionaryBasedFormatter::namedDictionary(ns::Class* cls, const std::string& name) {
    auto found = registry().find(cls);
    if (found == registry().end()) return nullptr;
    for (const auto& table : found->second)
        if (textOf(table->objectForKey(KLTDictionaryBasedFormatterNameKey)) == name) return table.get();
    return nullptr;
}

ns::Ref<ns::Object> KLTDictionaryBasedFormatter::initWithDictionaryName(const std::string& name) {
    // A subclass without tables of its own takes its base's.
    ns::Dictionary* table = nullptr;
    // The search goes by name, so it also climbs when the class has tables but none of this name.
    // A table of the subclass hides one of the same name in a base.
    for (ns::Class* cls = isa(); cls && !table; cls = cls->superclass()) table = namedDictionary(cls, name);
    if (!table) return nullptr;
    dictionary_ = ns::Ref<ns::Dictionary>(table);
    return ns::Ref<ns::Object>(this);
}

void KLTDictionaryBasedFormatter::encodeWithCoder(ns::Coder* coder) const {
    // The whole table is archived, not just its name, so reading it back does not require the
    // table to be registered.
    KLTEncodeFormatterProperties(coder, this, {"dictionary"});
}

ns::Ref<ns::Object> KLTDictionaryBasedFormatter::initWithCoder(ns::Coder* coder) {
    KLTDecodeFormatterProperties(coder, this, {"dictionary"});
    return ns::Ref<ns::Object>(this);
}
