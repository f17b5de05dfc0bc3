/*
 * Reads an EOModel's property lists in two passes. The first turns the index and its entities into
 * objects, taking each entity either from a file of its own or from the index itself, and adds
 * them to the model. The second runs once the entities are all present, because parents and
 * prototypes are found by name and may come later in the list. The small field readers share one
 * rule: an absent key is allowed, a value of the wrong kind raises. Messages take their file from
 * where_, which therefore has to follow the file being worked on.
 */
#include "QVKDataModeling/KLTEOFModelReader.h"

#include "QVKDataModeling/KLTEOFModel.h"

#include "foundation/files/PathContainment.h"
#include "foundation/files/RegularFile.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/values/Data.h"
#include "foundation/values/Number.h"

#include <cctype>
#include <charconv>
#include <set>
#include <span>
#include <strings.h>
#include <unordered_map>

namespace {

// Model files are small; anything near this is not one.
constexpr std::uint64_t maxModelFileSize = 64u << 20;

// Where in the model a value was met, for messages: "Movie attribute title".
struct Context {
    // A reference, so a context built on where_ reports the file where_ names when the message is
    // made, not when the context was created. The string has to outlive the context.
    const std::string& file;
    std::string place;
};

template <class... Args>
[[noreturn]] void fail(const Context& at, std::string_view format, const Args&... args) {
    // Formatted first and then passed on as an argument, so a percent sign in text taken from the
    // model is not read as a format directive by the raise.
    std::string what = ns::format(format, args...);
    if (at.place.empty()) ns::raise(KLTEOFModelException, "%@: %@", at.file, what);
    ns::raise(KLTEOFModelException, "%@: %@: %@", at.file, at.place, what);
}

const char* kindOf(ns::Object* value) {
    if (ns::isa<ns::String>(value)) return "a string";
    if (ns::isa<ns::Array>(value)) return "a list";
    if (ns::isa<ns::Dictionary>(value)) return "a dictionary";
    if (ns::isa<ns::Data>(value)) return "data";
    return "no text";
}

const ns::Dictionary* asDictionary(ns::Object* value, const Context& at, std::string_view what) {
    auto* dictionary = ns::dynamicCast<ns::Dictionary>(value);
    if (!dictionary) fail(at, "%@ is %@, not a dictionary", what, kindOf(value));
    return dictionary;
}

// Keeps absent and wrong apart: a missing key answers nullopt and the caller's default stands,
// while a list, dictionary or data raises. An empty string counts as present, so callers that
// treat empty as missing test for it themselves.
std::optional<std::string> stringField(const ns::Dictionary* plist, std::string_view key, const Context& at) {
    ns::Object* value = plist->objectForKey(key);
    if (!value) return std::nullopt;
    // Text property lists hold every scalar as a string; other forms may hold numbers.
    if (auto* number = ns::dynamicCast<ns::Number>(value)) return number->description();
    auto* text = ns::dynamicCast<ns::String>(value);
    if (!text) fail(at, "\"%@\" is %@, not text", key, kindOf(value));
    return text->string();
}

// Empty is refused like absent, because entities and properties are later found by their names.
std::string requiredName(const ns::Dictionary* plist, const Context& at, std::string_view what) {
    auto name = stringField(plist, "name", at);
    if (!name || name->empty()) fail(at, "%@ without a name", what);
    return *name;
}

std::optional<int> integerField(const ns::Dictionary* plist, std::string_view key, const Context& at) {
    auto text = stringField(plist, key, at);
    if (!text) return std::nullopt;
    int value = 0;
    // Parsing has to use up the whole text. "50" gives 50 and "-1" is accepted; "50a" stops at the
    // "a" and raises, as do empty text, a leading space and a number too large for int.
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size())
        fail(at, "\"%@\" is \"%@\", not a whole number", key, *text);
    return value;
}

std::optional<bool> booleanField(const ns::Dictionary* plist, std::string_view key, const Context& at) {
    auto text = stringField(plist, key, at);
    if (!text) return std::nullopt;
    // Case does not matter, so "yes" and "Yes" both count. Text in neither list raises instead of
    // passing for false; that includes an empty string.
    for (const char* yes : {"Y", "YES", "TRUE", "1"})
        if (strcasecmp(text->c_str(), yes) == 0) return true;
    for (const char* no : {"N", "NO", "FALSE", "0"})
        if (strcasecmp(text->c_str(), no) == 0) return false;
    fail(at, "\"%@\" is \"%@\", not Y or N", key, *text);
}

// Null means the key is absent; a list that is present but empty comes back as a list.
const ns::Array* arrayField(const ns::Dictionary* plist, std::string_view key, const Context& at) {
    ns::Object* value = plist->objectForKey(key);
    if (!value) return nullptr;
    auto* list = ns::dynamicCast<ns::Array>(value);
    if (!list) fail(at, "\"%@\" is %@, not a list", key, kindOf(value));
    return list;
}

// An absent list and an empty one both give an empty vector. Entries are held to a stricter rule
// than single fields: a number is refused here, where stringField would take its text.
std::vector<std::string> stringsField(const ns::Dictionary* plist, std::string_view key, const Context& at) {
    std::vector<std::string> strings;
    if (const ns::Array* list = arrayField(plist, key, at)) {
        for (const auto& item : *list) {
            auto* text = ns::dynamicCast<ns::String>(item.get());
            if (!text) fail(at, "an entry of \"%@\" is %@, not a name", key, kindOf(item.get()));
            strings.push_back(text->string());
        }
    }
    return strings;
}

// A definition that is a dotted path of names reads an attribute through
// relationships (flattened); anything else is an expression (derived).
bool isKeyPath(std::string_view definition) {
    // atStart is true where a new name has to begin, which rules out empty parts and leading
    // digits. "studio.name" passes; "name" has no dot, "studio..name" and "studio." leave a part
    // empty, "a.1b" starts a part with a digit, and "price * 2" holds other characters.
    bool sawDot = false, atStart = true;
    for (char c : definition) {
        // The cast matters for bytes above 127: with a signed char they would be negative, and
        // std::isalpha is undefined for such values.
        bool letter = std::isalpha(static_cast<unsigned char>(c)) || c == '_';
        bool digit = std::isdigit(static_cast<unsigned char>(c));
        if (c == '.') {
            if (atStart) return false;
            sawDot = atStart = true;
        } else if (letter || (digit && !atStart)) {
            atStart = false;
        } else {
            return false;
        }
    }
    return sawDot && !atStart;
}

ns::Ref<KLTAttribute> readAttribute(const ns::Dictionary* plist, const Context& entityAt) {
    // The place is built in two steps so that a missing name can still be reported. Within the
    // entity Movie it reads "entity Movie attribute" at first and "entity Movie attribute title"
    // once the name is known.
    Context at{entityAt.file, entityAt.place + " attribute"};
    std::string name = requiredName(plist, at, "an attribute");
    at.place += " " + name;
    auto definition = stringField(plist, "definition", at);
    // The class has to be settled now, since KLTEntity::addAttribute files attributes by class.
    // "price * 2" makes a derived attribute, and so does "title", which has no dot; "studio.name"
    // makes a plain attribute that carries its definition.
    ns::Ref<KLTAttribute> attribute = definition && !definition->empty() && !isKeyPath(*definition)
                                          ? ns::Ref<KLTAttribute>(ns::make<KLTDerivedAttribute>())
                                          : ns::make<KLTAttribute>();
    attribute->setName(name);
    if (definition) attribute->setDefinition(*definition);
    // Setters are called just for keys that are present, so an absent setting stays as the new
    // attribute had it.
    if (auto v = stringField(plist, "columnName", at)) attribute->setColumnName(*v);
    if (auto v = stringField(plist, "externalType", at)) attribute->setExternalType(*v);
    if (auto v = stringField(plist, "valueClassName", at)) attribute->setValueClassName(*v);
    if (auto v = stringField(plist, "valueType", at)) attribute->setValueType(*v);
    if (auto v = stringField(plist, "prototypeName", at)) attribute->setPrototypeName(*v);
    if (auto v = integerField(plist, "width", at)) attribute->setWidth(*v);
    if (auto v = integerField(plist, "precision", at)) attribute->setPrecision(*v);
    if (auto v = integerField(plist, "scale", at)) attribute->setScale(*v);
    if (auto v = booleanField(plist, "allowsNull", at)) attribute->setAllowsNull(*v);
    if (auto v = booleanField(plist, "isReadOnly", at)) attribute->setReadOnly(*v);
    return attribute;
}

ns::Ref<KLTRelationship> readRelationship(const ns::Dictionary* plist, const Context& entityAt) {
    Context at{entityAt.file, entityAt.place + " relationship"};
    std::string name = requiredName(plist, at, "a relationship");
    at.place += " " + name;
    auto relationship = ns::make<KLTRelationship>();
    relationship->setName(name);
    auto definition = stringField(plist, "definition", at);
    auto destination = stringField(plist, "destination", at);
    // A definition wins over a destination: when both are given, the destination name is not
    // stored. An empty definition counts as absent, and then a destination is required.
    if (definition && !definition->empty()) {
        // isKeyPath insists on a dot, so a definition of a single name such as "studio" is let
        // through by the second test. One with a dot has to be a proper path: "studio..city"
        // raises.
        if (!isKeyPath(*definition) && definition->find('.') != std::string::npos)
            fail(at, "the definition \"%@\" is not a path of relationships", *definition);
        relationship->setDefinition(*definition);
    } else if (!destination || destination->empty()) {
        fail(at, "neither a destination nor a definition");
    } else {
        relationship->setDestinationEntityName(*destination);
    }
    if (auto v = booleanField(plist, "isToMany", at)) relationship->setToMany(*v);
    if (auto v = stringField(plist, "joinSemantic", at)) relationship->setJoinSemantic(*v);
    if (auto v = stringField(plist, "deleteRule", at)) relationship->setDeleteRule(*v);
    if (auto v = booleanField(plist, "isMandatory", at)) relationship->setMandatory(*v);
    if (auto v = booleanField(plist, "ownsDestination", at)) relationship->setOwnsDestination(*v);
    if (auto v = booleanField(plist, "propagatesPrimaryKey", at)) relationship->setPropagatesPrimaryKey(*v);
    if (const ns::Array* joins = arrayField(plist, "joins", at)) {
        for (const auto& item : *joins) {
            const ns::Dictionary* join = asDictionary(item.get(), at, "a join");
            auto source = stringField(join, "sourceAttribute", at);
            auto target = stringField(join, "destinationAttribute", at);
            if (!source || !target) fail(at, "a join lacks its source or destination attribute");
            // The join holds names only, as the destination entity may not have been read yet.
            relationship->addJoin(KLTJoin::joinWithSourceAttributeName(*source, *target));
        }
    }
    return relationship;
}

} // namespace

ns::Ref<ns::Object> KLTEOFModelReader::readPropertyList(const std::string& file) {
    // Set before reading, so that a failure to open or parse names this file. It stays set after
    // the return, and faults found in the content are then reported against the same file.
    where_ = file;
    Context at{where_, {}};
    std::string error;
    // The limit of 64u << 20 is 67,108,864 bytes.
    auto bytes = ns::readRegularFile(file, {.maxSize = maxModelFileSize}, &error);
    if (!bytes) fail(at, "cannot be read (%@)", error);
    try {
        return ns::PropertyListSerialization::propertyListWithData(*bytes);
    } catch (const ns::Exception& e) {
        // Parser exceptions are raised again as KLTEOFModelException, so a caller meets the same
        // exception for broken syntax as for wrong content, with the file named.
        fail(at, "is not a property list (%@)", e.reason());
    }
}

void KLTEOFModelReader::readFolder(const std::string& folder) {
    // The local reference keeps the property list alive while readIndex works; asDictionary hands
    // back a plain pointer into it.
    auto index = readPropertyList(ns::path::appendingComponent(folder, "index.eomodeld"));
    readIndex(asDictionary(index.get(), Context{where_, {}}, "the index"), EntitySource::Files, folder);
}

void KLTEOFModelReader::readSingleFile(const std::string& file) {
    auto index = readPropertyList(file);
    readIndex(asDictionary(index.get(), Context{where_, {}}, "the model"), EntitySource::Inline, {});
}

void KLTEOFModelReader::readSerializedRepresentation(ns::Object* representation) {
    // There is no file here, so this text stands in for one in messages.
    where_ = "serialized model";
    Context at{where_, {}};
    // Starts as the object itself, so a dictionary goes to readIndex as it is; data and text are
    // replaced by what they parse to.
    ns::Ref<ns::Object> plist(representation);
    std::string_view bytes;
    if (auto* data = ns::dynamicCast<ns::Data>(representation)) {
        bytes = data->view();
    } else if (auto* text = ns::dynamicCast<ns::String>(representation)) {
        bytes = text->string();
    }
    // Empty data or text is not parsed. It stays in plist and fails the dictionary check below,
    // for example with "the model is data, not a dictionary".
    if (!bytes.empty()) {
        try {
            plist = ns::PropertyListSerialization::propertyListWithData(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        } catch (const ns::Exception& e) {
            fail(at, "is not a property list (%@)", e.reason());
        }
    }
    readIndex(asDictionary(plist.get(), at, "the model"), EntitySource::Inline, {});
}

void KLTEOFModelReader::readIndex(const ns::Dictionary* index, EntitySource source, const std::string& folder) {
    Context at{where_, {}};
    // A copy is needed because readPropertyList overwrites where_ with the file of each entity.
    const std::string indexFile = where_;
    if (auto v = stringField(index, "EOModelVersion", at)) model_->setModelVersion(*v);
    if (auto v = stringField(index, "adaptorName", at)) model_->setAdaptorName(*v);
    if (ns::Object* connection = index->objectForKey("connectionDictionary"))
        model_->setConnectionDictionary(ns::Ref<ns::Dictionary>(
            const_cast<ns::Dictionary*>(asDictionary(connection, at, "\"connectionDictionary\""))));
    const ns::Array* entries = arrayField(index, "entities", at);
    // Without entities there are no parents or prototypes to link, so resolve() can be skipped.
    if (!entries) return;
    for (const auto& item : *entries) {
        // Goes back to the index, since the previous round may have left where_ at an entity's
        // file.
        where_ = indexFile;
        Context entryAt{where_, "an entry of \"entities\""};
        const ns::Dictionary* entry = asDictionary(item.get(), entryAt, "it");
        std::string name = requiredName(entry, entryAt, "an entity");
        // Kept as a fallback for an entity whose own property list gives no class name.
        std::string indexClassName = stringField(entry, "className", entryAt).value_or(std::string());
        ns::Ref<KLTEntity> entity;
        if (source == EntitySource::Files) {
            // The name comes out of the model and becomes part of a path, so it goes through
            // pathInside. A name that yields no path raises before a file is opened.
            auto file = ns::pathInside(folder, name + ".plist");
            if (!file) fail(entryAt, "the entity name \"%@\" is not a file name", name);
            auto plist = readPropertyList(*file);
            entity = readEntity(asDictionary(plist.get(), Context{where_, {}}, "the entity"), indexClassName);
            // The file was found by the index's name, so the name inside it has to agree;
            // otherwise the entity would enter the model under a name the index does not list.
            if (entity->name() != name)
                fail(Context{where_, {}}, "names the entity \"%@\" where the index names \"%@\"", entity->name(), name);
        } else {
            entity = readEntity(entry, indexClassName);
        }
        // Checked before adding, because parents and prototypes are looked up by entity name and a
        // second entity of the same name would make that ambiguous.
        if (model_->entityNamed(entity->name())) fail(Context{where_, {}}, "a second entity named \"%@\"", name);
        model_->addEntity(entity);
    }
    where_ = indexFile;
    // Has to follow the loop: an entity may name a parent that stands further down the list, and
    // the parent lookup goes through the model.
    resolve();
}

ns::Ref<KLTEntity> KLTEOFModelReader::readEntity(const ns::Dictionary* plist, const std::string& indexClassName) {
    Context at{where_, "entity"};
    std::string name = requiredName(plist, at, "an entity");
    at.place += " " + name;
    auto entity = ns::make<KLTEntity>();
    entity->setName(name);
    // The entity's own class name wins over the index's. An empty string counts as given and does
    // not fall back.
    entity->setEntityClassName(stringField(plist, "className", at).value_or(indexClassName));
    if (auto v = stringField(plist, "externalName", at)) entity->setExternalName(*v);
    if (auto v = stringField(plist, "parent", at)) entity->setParentEntityName(*v);
    if (auto v = booleanField(plist, "isAbstractEntity", at)) entity->setAbstractEntity(*v);
    if (auto v = stringField(plist, "restrictingQualifier", at)) entity->setRestrictingQualifier(*v);
    // One set serves attributes and relationships together, because KLTEntity::propertyNamed looks
    // in both: an attribute would hide a relationship of the same name.
    std::set<std::string> names;
    auto checkUnique = [&](const std::string& property) {
        if (!names.insert(property).second) fail(at, "two properties named \"%@\"", property);
    };
    if (const ns::Array* attributes = arrayField(plist, "attributes", at)) {
        for (const auto& item : *attributes) {
            auto attribute = readAttribute(asDictionary(item.get(), at, "an attribute"), at);
            checkUnique(attribute->name());
            entity->addAttribute(attribute);
        }
    }
    if (const ns::Array* relationships = arrayField(plist, "relationships", at)) {
        for (const auto& item : *relationships) {
            auto relationship = readRelationship(asDictionary(item.get(), at, "a relationship"), at);
            checkUnique(relationship->name());
            entity->addRelationship(relationship);
        }
    }
    // Stored as names without checking that they exist here, since they may belong to a parent.
    // KLTEntity matches them on use and skips those it cannot find.
    entity->setClassPropertyNames(stringsField(plist, "classProperties", at));
    entity->setPrimaryKeyAttributeNames(stringsField(plist, "primaryKeyAttributes", at));
    return entity;
}

// Links between entities are looked up by name when used; here the reader
// refuses inheritance that loops and finds each attribute's prototype.
void KLTEOFModelReader::resolve() {
    const auto& entities = model_->entities();
    // Each entity's parents are walked once: a walk stops at an entity whose
    // line is known to end, and meeting one on its own path is a loop.
    enum class Lineage { OnPath, Ends };
    std::unordered_map<const KLTEntity*, Lineage> known;
    std::vector<const KLTEntity*> path;
    for (const auto& entity : entities) {
        path.clear();
        const KLTEntity* at = entity.get();
        // If Movie has the parent Media, the walk from Movie marks both and ends at nil; a later
        // walk from Media stops at once, as its line is known to end. With A and B as each other's
        // parent, the walk from A comes back to A while it is still marked OnPath, which is the
        // loop.
        for (; at && !known.contains(at); at = at->parentEntity()) {
            known.emplace(at, Lineage::OnPath);
            path.push_back(at);
        }
        if (at && known[at] == Lineage::OnPath)
            fail(Context{where_, {}}, "the entity \"%@\" inherits from itself", entity->name());
        // Has to happen before the next walk. Left as OnPath, a parent shared by two entities
        // would look like a loop when the second one reaches it.
        for (const KLTEntity* walked : path)
            known[walked] = Lineage::Ends;
    }
    // Prototypes live in the entity "EO<adaptor>Prototypes" or "EOPrototypes",
    // of this model or of a registered one.
    std::vector<KLTEntity*> prototypeEntities;
    // The order decides which prototype wins: this model comes before the registered ones, and
    // within a model the adaptor's entity before the general one. The adaptor name is that of the
    // model being read, also when searching the others.
    std::vector<KLTModel*> searched{model_};
    for (const auto& registered : KLTModel::models()) searched.push_back(registered.get());
    for (KLTModel* model : searched)
        for (const std::string& name : {"EO" + model_->adaptorName() + "Prototypes", std::string("EOPrototypes")})
            if (KLTEntity* prototypes = model->entityNamed(name)) prototypeEntities.push_back(prototypes);
    for (const auto& entity : entities) {
        for (const auto& attribute : entity->attributes()) {
            if (attribute->prototypeName().empty()) continue;
            for (KLTEntity* prototypes : prototypeEntities) {
                KLTAttribute* prototype = prototypes->attributeNamed(attribute->prototypeName());
                // An attribute of a prototype entity may find itself under the name it gives; it
                // is passed over and the next prototype entity is tried.
                if (!prototype || prototype == attribute.get()) continue;
                // A prototype naming a prototype that leads back here would loop.
                bool loops = false;
                // Follows the candidate's own chain of prototypes. If a names b and b is already
                // linked to a, the walk goes from b to a, meets the attribute being linked and
                // turns the candidate down.
                for (KLTAttribute* p = prototype; p && !loops; p = p->prototype()) loops = p == attribute.get();
                if (loops) continue;
                // The first candidate that fits is taken. An attribute for which none fits gets no
                // link, and no exception is raised.
                attribute->setPrototype(prototype);
                break;
            }
        }
    }
}
