// Writing the archive's forms: straight into the binary writer's tables, or
// as the property list they stand for (the XML form, and propertyList()).
// Both meet the archive's parts in the same order: "$version", "$archiver",
// "$top", then "$objects", each object's fields in the order they were set.
#include "foundation/archives/KeyedArchiveFormat.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/plist/PropertyListBinaryBuilder.h"
#include "foundation/runtime/Class.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"

#include <bit>

namespace ns {

using namespace keyedarchive;

std::uint64_t KeyedArchiver::resolved(const Field& field) const {
    return field.type == FieldType::Conditional ? settled_[field.payload] : field.payload;
}

void KeyedArchiver::writeBinary(std::vector<std::uint8_t>& out) {
    plist::BinaryBuilder builder;
    // At most: the frame, the archive's keys, and one for each form, field
    // and listed reference; as many references, and those of the class
    // descriptions.
    std::size_t classNames = 0;
    for (Class* cls : classes_)
        for (Class* c = cls; c; c = c->superclass())
            ++classNames;
    const std::size_t topFields = levels_[0].fields.size();
    builder.reserve(16 + keys_.size() + forms_.size() + fields_.size() + topFields + lists_.size() +
                        classNames + 2 * classes_.size(),
                    8 + forms_.size() + 2 * (fields_.size() + topFields) + lists_.size() + classNames +
                        4 * classes_.size());
    // Each key's string entry, found once.
    std::vector<std::uint32_t> keyEntries(keys_.size(), static_cast<std::uint32_t>(-1));
    auto keyEntry = [&](std::uint32_t key) {
        if (keyEntries[key] == static_cast<std::uint32_t>(-1)) keyEntries[key] = builder.string(keys_[key]);
        return keyEntries[key];
    };
    auto value = [&](const Field& field) -> std::uint32_t {
        switch (field.type) {
        case FieldType::UID:
        case FieldType::Conditional:
            return builder.uid(resolved(field));
        case FieldType::Bool:
            return builder.boolean(field.payload != 0);
        case FieldType::Int:
            return builder.integer(static_cast<std::int64_t>(field.payload));
        case FieldType::Float:
            return builder.real(std::bit_cast<float>(static_cast<std::uint32_t>(field.payload)));
        case FieldType::Double:
            return builder.real(std::bit_cast<double>(field.payload));
        case FieldType::Text:
            return builder.string(blobAt(field.payload));
        case FieldType::Bytes:
            return builder.data(blobAt(field.payload));
        case FieldType::UIDList: {
            const std::uint64_t* references = lists_.data() + field.payload;
            const auto count = static_cast<std::size_t>(references[0]);
            auto array = builder.array(count);
            for (std::size_t i = 0; i < count; ++i)
                builder.setReference(array, i, builder.uid(references[1 + i]));
            return array.index;
        }
        }
        return builder.uid(0);
    };
    auto dictionaryOf = [&](const Field* fields, std::size_t count) {
        auto dictionary = builder.dictionary(count);
        for (std::size_t i = 0; i < count; ++i) {
            builder.setReference(dictionary, i, keyEntry(fields[i].key));
            builder.setReference(dictionary, count + i, value(fields[i]));
        }
        return dictionary.index;
    };
    auto root = builder.dictionary(4);
    builder.setReference(root, 0, builder.string(VersionKey));
    builder.setReference(root, 4, builder.integer(ArchiveVersion));
    builder.setReference(root, 1, builder.string(ArchiverKey));
    builder.setReference(root, 5, builder.string(ArchiverName));
    builder.setReference(root, 2, builder.string(TopKey));
    const std::vector<Field>& top = levels_[0].fields;
    builder.setReference(root, 6, dictionaryOf(top.data(), top.size()));
    builder.setReference(root, 3, builder.string(ObjectsKey));
    auto objects = builder.array(forms_.size());
    builder.setReference(root, 7, objects.index);
    for (std::size_t i = 0; i < forms_.size(); ++i) {
        const Form& form = forms_[i];
        std::uint32_t entry = 0;
        switch (form.kind) {
        case FormKind::Fields:
            entry = dictionaryOf(fields_.data() + form.first, form.count);
            break;
        case FormKind::Value:
            entry = builder.object(values_[form.first].get());
            break;
        case FormKind::ClassDescription: {
            Class* cls = classes_[form.first];
            auto description = builder.dictionary(2);
            builder.setReference(description, 0, builder.string(ClassNameKey));
            builder.setReference(description, 2, builder.string(cls->name()));
            builder.setReference(description, 1, builder.string(ClassesKey));
            std::size_t depth = 0;
            for (Class* c = cls; c; c = c->superclass())
                ++depth;
            auto chain = builder.array(depth);
            builder.setReference(description, 3, chain.index);
            std::size_t position = 0;
            for (Class* c = cls; c; c = c->superclass())
                builder.setReference(chain, position++, builder.string(c->name()));
            entry = description.index;
            break;
        }
        }
        builder.setReference(objects, i, entry);
    }
    builder.write(out);
}

Ref<Dictionary> KeyedArchiver::makePropertyList() const {
    auto value = [&](const Field& field) -> Ref<Object> {
        switch (field.type) {
        case FieldType::UID:
        case FieldType::Conditional:
            return make<KeyedArchiveUID>(resolved(field));
        case FieldType::Bool:
            return Number::withBool(field.payload != 0);
        case FieldType::Int:
            return Number::withInt(static_cast<std::int64_t>(field.payload));
        case FieldType::Float:
            return Number::withFloat(std::bit_cast<float>(static_cast<std::uint32_t>(field.payload)));
        case FieldType::Double:
            return Number::withDouble(std::bit_cast<double>(field.payload));
        case FieldType::Text:
            return String::with(blobAt(field.payload));
        case FieldType::Bytes:
            return Data::with(blobAt(field.payload));
        case FieldType::UIDList: {
            const std::uint64_t* references = lists_.data() + field.payload;
            Array::Storage items;
            for (std::uint64_t i = 0; i < references[0]; ++i)
                items.push_back(make<KeyedArchiveUID>(references[1 + i]));
            return make<Array>(std::move(items));
        }
        }
        return nullptr;
    };
    auto dictionaryOf = [&](const Field* fields, std::size_t count) {
        auto dictionary = make<MutableDictionary>();
        for (std::size_t i = 0; i < count; ++i)
            dictionary->setObjectForKey(value(fields[i]), keys_[fields[i].key]);
        return dictionary;
    };
    Array::Storage objects;
    objects.reserve(forms_.size());
    for (const Form& form : forms_) {
        switch (form.kind) {
        case FormKind::Fields:
            objects.push_back(dictionaryOf(fields_.data() + form.first, form.count));
            break;
        case FormKind::Value:
            objects.push_back(values_[form.first]);
            break;
        case FormKind::ClassDescription: {
            Class* cls = classes_[form.first];
            auto chain = make<MutableArray>();
            for (Class* c = cls; c; c = c->superclass())
                chain->addObject(String::with(c->name()));
            auto description = make<MutableDictionary>();
            description->setObjectForKey(String::with(cls->name()), ClassNameKey);
            description->setObjectForKey(chain, ClassesKey);
            objects.push_back(description);
            break;
        }
        }
    }
    auto plist = make<MutableDictionary>();
    plist->setObjectForKey(Number::withInt(ArchiveVersion), VersionKey);
    plist->setObjectForKey(String::with(ArchiverName), ArchiverKey);
    plist->setObjectForKey(dictionaryOf(levels_[0].fields.data(), levels_[0].fields.size()), TopKey);
    plist->setObjectForKey(make<Array>(std::move(objects)), ObjectsKey);
    return plist;
}

} // namespace ns
