// Numbering the archive's entries in the binary writer's tables: each
// object's dictionary as the object is done, and at the end the archive's
// frame ("$version", "$archiver", "$top", "$objects") around them.
#include "foundation/archives/KeyedArchiveFormat.h"
#include "foundation/archives/KeyedArchiver.h"

#include <bit>

namespace ns {

using namespace keyedarchive;

// The objects of one class mostly write the same keys in the same order, so
// the dictionary lists its keys in the writer's shared lists: an archive
// holds each list once instead of a key reference per field of every object.
std::uint32_t KeyedArchiver::dictionaryOf(const std::vector<Field>& fields) {
    plist::BinaryBuilder& builder = *builder_;
    const std::size_t count = fields.size();
    auto dictionary = builder.dictionaryWithSharedKeys(count);
    std::vector<std::uint32_t>& keys = keyScratch_;
    keys.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const Field& field = fields[i];
        keys.push_back(keyEntry(field.key));
        std::uint32_t value = 0;
        switch (field.type) {
        case FieldType::UID:
            value = builder.uid(field.payload);
            break;
        case FieldType::Conditional:
            // Whether the object is written is known only at the end.
            pending_.push_back({dictionary, i, static_cast<std::size_t>(field.payload)});
            break;
        case FieldType::Bool:
            value = builder.boolean(field.payload != 0);
            break;
        case FieldType::Int:
            value = builder.integer(static_cast<std::int64_t>(field.payload));
            break;
        case FieldType::Float:
            value = builder.real(std::bit_cast<float>(static_cast<std::uint32_t>(field.payload)));
            break;
        case FieldType::Double:
            value = builder.real(std::bit_cast<double>(field.payload));
            break;
        case FieldType::Text:
            value = builder.string(texts_[field.payload]);
            break;
        case FieldType::Bytes:
            value = builder.data(texts_[field.payload]);
            break;
        case FieldType::UIDList: {
            const std::uint64_t* references = lists_.data() + field.payload;
            const auto listed = static_cast<std::size_t>(references[0]);
            auto array = builder.array(listed);
            for (std::size_t item = 0; item < listed; ++item)
                builder.setReference(array, item, builder.uid(references[1 + item]));
            value = array.index;
            break;
        }
        }
        builder.setReference(dictionary, i, value);
    }
    builder.setKeys(dictionary, keys);
    return dictionary.index;
}

void KeyedArchiver::writeBinary(ByteOutput& out) {
    plist::BinaryBuilder& builder = *builder_;
    const std::uint32_t top = dictionaryOf(levels_[0].fields);
    for (const PendingReference& reference : pending_) {
        const std::optional<std::uint64_t> written = writtenReference(conditionals_[reference.conditional].get());
        builder.setReference(reference.container, reference.position, builder.uid(written ? *written : 0));
    }
    // Every object has its entry now: what told them apart is not needed for
    // writing, and a large archive is written in less memory without it.
    forgetIdentities();
    auto objects = builder.array(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i)
        builder.setReference(objects, i, entries_[i]);
    entries_ = {};
    auto root = builder.dictionary(4);
    builder.setReference(root, 0, builder.string(VersionKey));
    builder.setReference(root, 4, builder.integer(ArchiveVersion));
    builder.setReference(root, 1, builder.string(ArchiverKey));
    builder.setReference(root, 5, builder.string(ArchiverName));
    builder.setReference(root, 2, builder.string(TopKey));
    builder.setReference(root, 6, top);
    builder.setReference(root, 3, builder.string(ObjectsKey));
    builder.setReference(root, 7, objects.index);
    builder.write(out, root.index);
    builder_.reset();
}

} // namespace ns
