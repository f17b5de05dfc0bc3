/*
 * Encodes objects, looks at the property list that results, then decodes it and compares objects,
 * addresses and scalar kinds. The small helpers at the top follow references from one entry of
 * "$objects" to another, so the tests can read an archive's structure without knowing its
 * numbering. The calls have an order that the tests both rely on and check: encode, finish
 * encoding, then take the property list or the data, and decode before decoding is finished.
 * Encoding or decoding objects after the finish raises.
 */
#include "KeyedArchiveTestClasses.h"

#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "foundation/time/Date.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/values/Dictionary.h"
#include "foundation/runtime/Exception.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/values/Set.h"
#include "foundation/text/String.h"
#include "foundation/values/Value.h"

#include "FoundationTestValues.h"
#include "foundation/files/FileBuffer.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

namespace {

using ns::Ref;

// Goes through the binary data, so both the writer and the reader take part. The data is let go on
// return, and the decoded object has to stand without it.
Ref<ns::Object> keyedRoundTrip(ns::Object* root) {
    Ref<ns::Data> data = ns::KeyedArchiver::archivedDataWithRootObject(root);
    return ns::KeyedUnarchiver::unarchiveObjectWithData(data.get());
}

// Reads the index out of a reference. Anything else is recorded as a failure and answered with 0,
// the index of "$null", so the calling test goes on to its next check instead of following a null
// pointer.
std::uint64_t uid(ns::Object* reference) {
    auto* value = ns::dynamicCast<ns::KeyedArchiveUID>(reference);
    EXPECT_NE(value, nullptr);
    return value ? value->value() : 0;
}

// The archive's entry that `reference` points at.
ns::Object* entryAt(ns::Dictionary* archive, ns::Object* reference) {
    // The archive has to be a complete one with its "$objects" list, since the result is used
    // unchecked. The pointer returned belongs to the archive and is good for as long as the
    // archive is.
    auto* objects = ns::dynamicCast<ns::Array>(archive->objectForKey("$objects"));
    return objects->objectAtIndex(uid(reference));
}

// Follows a form's "$class" to the class description and reads the name there. Pass it dictionary
// forms alone: strings and numbers that are stored bare, such as the "shared" string and the 42 in
// the structure test, have no "$class".
std::string classNameOf(ns::Dictionary* archive, ns::Object* form) {
    auto* dictionary = ns::dynamicCast<ns::Dictionary>(form);
    auto* description = ns::dynamicCast<ns::Dictionary>(entryAt(archive, dictionary->objectForKey("$class")));
    return ns::dynamicCast<ns::String>(description->objectForKey("$classname"))->string();
}

// Each value goes through its own archive, so an object can't gain from one that was written
// before it.
TEST(KeyedArchive, ValueClassesRoundTripWithTheirKinds) {
    auto dictionary = ns::make<ns::MutableDictionary>();
    dictionary->setObjectForKey(ns::String::with("v"), "k");
    // A number as a key: unlike a property list, an archived dictionary may have keys that aren't
    // strings.
    dictionary->setObjectForKey(ns::Number::withInt(2), ns::Number::withInt(1).get());
    auto set = ns::make<ns::MutableSet>();
    set->addObject(ns::String::with("s"));
    // The string "$null" has the same text as entry 0 and must come back as a string, not as nil.
    // The integers include the lowest signed value and the highest unsigned one, which doesn't fit
    // a signed 64-bit integer. The data is given its length because it holds a zero byte, which
    // would end a C string. The dictionary and its copy form a mutable and immutable pair, and so
    // do the two arrays, sets, strings and data objects by their different classes.
    const Ref<ns::Object> cases[] = {
        ns::String::with("plain \xC3\xA9t\xC3\xA9"),
        ns::make<ns::MutableString>("mutable"),
        ns::String::with("$null"),
        ns::Number::withInt(-7),
        ns::Number::withInt(std::numeric_limits<std::int64_t>::min()),
        ns::Number::withUnsigned(std::numeric_limits<std::uint64_t>::max()),
        ns::Number::withDouble(2.5e300),
        ns::Number::withFloat(0.25f),
        ns::Number::withBool(true),
        ns::Data::with(std::string_view("\x00\x01\xff", 3)),
        ns::make<ns::MutableData>(std::vector<std::uint8_t>{1, 2, 3}),
        ns::make<ns::Array>(ns::Array::Storage{ns::String::with("a"), ns::Number::withInt(1)}),
        arrayOf({ns::String::with("m")}),
        dictionary,
        dictionary->copy(),
        set,
        ns::make<ns::Set>(std::vector<Ref<ns::Object>>{ns::Number::withInt(3)}),
        ns::Null::null(),
        ns::Value::with(ns::Point{1.5f, -2}),
        ns::Value::with(ns::Size{3, 4}),
        ns::Value::with(ns::Rect{{1, 2}, {30, 40.5f}}),
        ns::Value::with(ns::Range{5, 6}),
        ns::Date::dateWithTimeIntervalSinceReferenceDate(-123456.75),
        ns::DecimalNumber::decimalNumberWithString("-12345678901234567890.123456789012345678"),
        ns::DecimalNumber::maximumDecimalNumber(),
        ns::DecimalNumber::zero(),
        ns::DecimalNumber::notANumber(),
    };
    for (const auto& original : cases) {
        SCOPED_TRACE(original->className() + " " + original->description());
        Ref<ns::Object> decoded = keyedRoundTrip(original);
        // Has to stop the test: the checks below follow the pointer.
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(decoded->isEqual(original));
        // Mutability survives: the decoded object is of the same foundation class.
        EXPECT_EQ(decoded->isa(), original->isa());
        // The kind is checked apart from the value, so a boolean that comes back as the integer 1,
        // or a double as an integer, is caught even where the two would compare equal.
        if (auto* number = ns::dynamicCast<ns::Number>(original.get())) {
            EXPECT_EQ(ns::dynamicCast<ns::Number>(decoded.get())->isBoolean(), number->isBoolean());
            EXPECT_EQ(ns::dynamicCast<ns::Number>(decoded.get())->isFloatingPoint(), number->isFloatingPoint());
        }
    }
    // A null root is allowed and comes back as null. It differs from the Null object on the next
    // line, which is a real object and comes back as its single instance.
    EXPECT_EQ(keyedRoundTrip(nullptr), nullptr);
    EXPECT_EQ(keyedRoundTrip(ns::Null::null()).get(), ns::Null::null());
}

// Pins the written form itself. A round trip can't do that: a writer and a reader that shared the
// same mistake would still agree with each other, but not with archives made elsewhere.
TEST(KeyedArchive, StructureFollowsThePlatformKeyByKey) {
    auto archiver = ns::make<ns::KeyedArchiver>();
    auto shared = ns::String::with("shared");
    // The same string object appears at 0 and 2, which is what makes sharing visible. The last
    // item is a mutable string, to be stored differently from the immutable one.
    auto array = arrayOf({shared, ns::Number::withInt(42), shared, ns::make<ns::MutableString>("m")});
    archiver->encodeRootObject(array);
    archiver->encodeInt(7, "top-level int");
    // A null object still takes a key of its own in "$top", so the archive tells "encoded as null"
    // from "not encoded".
    archiver->encodeObject(nullptr, "nothing");
    archiver->finishEncoding();
    // Taken after finishEncoding, when the archive is complete.
    ns::Dictionary* archive = archiver->propertyList();

    // The four are "$archiver", "$version", "$top" and "$objects".
    EXPECT_EQ(archive->count(), 4u);
    EXPECT_EQ(archive->objectForKey("$archiver")->description(), "NSKeyedArchiver");
    EXPECT_EQ(ns::dynamicCast<ns::Number>(archive->objectForKey("$version"))->longLongValue(), 100000);
    auto* top = ns::dynamicCast<ns::Dictionary>(archive->objectForKey("$top"));
    ASSERT_NE(top, nullptr);
    // The root, the integer and the null object: one key for each of the three encode calls.
    EXPECT_EQ(top->count(), 3u);
    // A scalar stands directly in "$top" as a number, with no entry in "$objects".
    EXPECT_EQ(ns::dynamicCast<ns::Number>(top->objectForKey("top-level int"))->longLongValue(), 7);
    // Index 0 is the "$null" entry, which stands for a null object.
    EXPECT_EQ(uid(top->objectForKey("nothing")), 0u);
    auto* objects = ns::dynamicCast<ns::Array>(archive->objectForKey("$objects"));
    EXPECT_EQ(objects->objectAtIndex(0)->description(), "$null");

    auto* root = ns::dynamicCast<ns::Dictionary>(entryAt(archive, top->objectForKey("root")));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->count(), 2u); // "$class" and "NS.objects"
    EXPECT_EQ(classNameOf(archive, root), "NSMutableArray");
    // The class description is an entry like the others, reached through a reference, so several
    // objects of one class can share it.
    auto* description = ns::dynamicCast<ns::Dictionary>(entryAt(archive, root->objectForKey("$class")));
    auto* chain = ns::dynamicCast<ns::Array>(description->objectForKey("$classes"));
    ASSERT_NE(chain, nullptr);
    // The chain runs from the object's own class up to the root class. A reader that doesn't know
    // the first name can go on to the next.
    EXPECT_EQ(chain->componentsJoinedByString(" "), "NSMutableArray NSArray NSObject");
    auto* items = ns::dynamicCast<ns::Array>(root->objectForKey("NS.objects"));
    ASSERT_EQ(items->count(), 4u);
    // The shared string is written once and referenced twice.
    EXPECT_EQ(uid(items->objectAtIndex(0)), uid(items->objectAtIndex(2)));
    EXPECT_EQ(entryAt(archive, items->objectAtIndex(0))->description(), "shared");
    // Within an array even a number is a reference to an entry, unlike the integer in "$top",
    // because it was encoded as an object.
    EXPECT_EQ(ns::dynamicCast<ns::Number>(entryAt(archive, items->objectAtIndex(1)))->longLongValue(), 42);
    // An immutable string is stored bare, but a mutable one needs a form with a class, since a
    // bare string couldn't say that it was mutable.
    auto* mutableString = ns::dynamicCast<ns::Dictionary>(entryAt(archive, items->objectAtIndex(3)));
    EXPECT_EQ(classNameOf(archive, mutableString), "NSMutableString");
    EXPECT_EQ(mutableString->objectForKey("NS.string")->description(), "m");
    // $null, the string, the number, the mutable string and its class, the array and its class.
    EXPECT_EQ(objects->count(), 7u);
}

// Checks the key names and the way each value is split up. Archives already written depend on
// these names, so a change to one of them breaks reading even when a round trip still works.
TEST(KeyedArchive, ValueFormsUseThePlatformKeys) {
    auto archiver = ns::make<ns::KeyedArchiver>();
    auto dictionary = ns::make<ns::MutableDictionary>();
    dictionary->setObjectForKey(ns::String::with("value"), "key");
    archiver->encodeObject(dictionary, "dictionary");
    archiver->encodeObject(ns::Value::with(ns::Rect{{1, 2}, {3, 4}}), "rect");
    archiver->encodeObject(ns::Value::with(ns::Range{5, 6}), "range");
    archiver->encodeObject(ns::make<ns::MutableData>(std::vector<std::uint8_t>{9}), "data");
    // The trailing zero is deliberate: -70000.50 has to be stored in its shortest form, as the
    // checks below show.
    archiver->encodeObject(ns::DecimalNumber::decimalNumberWithString("-70000.50"), "decimal");
    archiver->finishEncoding();
    ns::Dictionary* archive = archiver->propertyList();
    auto* top = ns::dynamicCast<ns::Dictionary>(archive->objectForKey("$top"));

    auto* dictionaryForm = ns::dynamicCast<ns::Dictionary>(entryAt(archive, top->objectForKey("dictionary")));
    EXPECT_EQ(classNameOf(archive, dictionaryForm), "NSMutableDictionary");
    // Keys and values are two lists matched by position, so both have to have the same length and
    // order.
    auto* keys = ns::dynamicCast<ns::Array>(dictionaryForm->objectForKey("NS.keys"));
    auto* values = ns::dynamicCast<ns::Array>(dictionaryForm->objectForKey("NS.objects"));
    EXPECT_EQ(entryAt(archive, keys->objectAtIndex(0))->description(), "key");
    EXPECT_EQ(entryAt(archive, values->objectAtIndex(0))->description(), "value");

    auto* rect = ns::dynamicCast<ns::Dictionary>(entryAt(archive, top->objectForKey("rect")));
    EXPECT_EQ(classNameOf(archive, rect), "NSValue");
    // "NS.special" says which kind of value follows: 3 for a rectangle here and 4 for a range
    // below.
    EXPECT_EQ(ns::dynamicCast<ns::Number>(rect->objectForKey("NS.special"))->longLongValue(), 3);
    // The rectangle is written as text in an entry of its own, not as four numbers.
    EXPECT_EQ(entryAt(archive, rect->objectForKey("NS.rectval"))->description(), "{{1, 2}, {3, 4}}");
    auto* range = ns::dynamicCast<ns::Dictionary>(entryAt(archive, top->objectForKey("range")));
    EXPECT_EQ(ns::dynamicCast<ns::Number>(range->objectForKey("NS.special"))->longLongValue(), 4);
    // The parts of a range are references to number entries, so they are followed through entryAt.
    // The decimal's fields below stand directly in its form.
    EXPECT_EQ(entryAt(archive, range->objectForKey("NS.rangeval.location"))->description(), "5");
    EXPECT_EQ(entryAt(archive, range->objectForKey("NS.rangeval.length"))->description(), "6");

    auto* decimal = ns::dynamicCast<ns::Dictionary>(entryAt(archive, top->objectForKey("decimal")));
    EXPECT_EQ(classNameOf(archive, decimal), "NSDecimalNumber");
    // Compact: 700005 x 10^-1, and 700005 (0xAAE65) needs two 16-bit words.
    EXPECT_EQ(decimal->objectForKey("NS.exponent")->description(), "-1");
    // The length counts 16-bit words, not bytes or digits: 0xAAE65 splits into 0xAE65 and 0x000A.
    EXPECT_EQ(decimal->objectForKey("NS.length")->description(), "2");
    // The sign is kept apart, so the mantissa is that of the positive number.
    EXPECT_EQ(decimal->objectForKey("NS.negative")->description(), "1");
    // The low word comes first and its low byte first within it: 0xAE65 is 65 ae, 0x000A is 0a 00,
    // and zeros fill up the 16 bytes. The explicit length is needed because the literal contains
    // zero bytes.
    EXPECT_TRUE(decimal->objectForKey("NS.mantissa")->isEqual(ns::Data::with(std::string_view("\x65\xae\x0a\0\0\0\0\0\0\0\0\0\0\0\0\0", 16))));

    auto* data = ns::dynamicCast<ns::Dictionary>(entryAt(archive, top->objectForKey("data")));
    EXPECT_EQ(classNameOf(archive, data), "NSMutableData");
    EXPECT_TRUE(data->objectForKey("NS.data")->isEqual(ns::Data::with("\x09")));
}

// Brings together what a real object tree asks of an archive: an object with two owners, a link
// back to the parent, and an object that is replaced when it is decoded.
TEST(KeyedArchive, CustomTreeSharesObjectsAndSubstitutesOnDecode) {
    auto shared = ns::make<katest::Node>();
    shared->name = "shared leaf";
    shared->count = -3;
    shared->ratio = 0.5f;
    shared->weight = 1e-9;
    shared->flag = true;
    shared->payload = Ref<ns::Object>(arrayOf({ns::String::with("p"), ns::Value::with(ns::Point{1, 2})}));
    auto root = ns::make<katest::Node>();
    root->name = "root";
    root->left = shared;
    root->right = ns::make<katest::Node>();
    // The second owner of the same leaf, one level further down than the first.
    root->right->left = shared;
    // Written as a conditional link. It is kept in this archive because the parent is the root and
    // is written anyway.
    root->right->parent = root.get();
    root->operation = ns::make<katest::Operation>(); // not the shared one: decoding must substitute it
    root->right->operation = root->operation;

    auto archiver = ns::make<ns::KeyedArchiver>();
    archiver->encodeRootObject(root);
    archiver->finishEncoding();
    // The shared leaf is one entry that both of its parents refer to.
    ns::Dictionary* archive = archiver->propertyList();
    // From "$top" to the root's form, and from there down one link at a time, as a reader would
    // go.
    auto* rootForm = ns::dynamicCast<ns::Dictionary>(entryAt(archive, ns::dynamicCast<ns::Dictionary>(archive->objectForKey("$top"))->objectForKey("root")));
    auto* rightForm = ns::dynamicCast<ns::Dictionary>(entryAt(archive, rootForm->objectForKey("KA.right")));
    EXPECT_EQ(uid(rootForm->objectForKey("KA.left")), uid(rightForm->objectForKey("KA.left")));
    // Node writes a true flag under its own class name, and a boolean's description is "1".
    EXPECT_EQ(rootForm->objectForKey("KATestNode")->description(), "1");
    EXPECT_EQ(classNameOf(archive, entryAt(archive, rootForm->objectForKey("KA.operation"))), "KATestOperation");
    auto* operationForm = ns::dynamicCast<ns::Dictionary>(entryAt(archive, rootForm->objectForKey("KA.operation")));
    // The single key is "$class", since Operation's encodeWithCoder writes nothing.
    EXPECT_EQ(operationForm->count(), 1u); // by class name only

    auto decoded = ns::dynamicCast<katest::Node>(ns::KeyedUnarchiver::unarchiveObjectWithData(archiver->encodedData()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->name, "root");
    ASSERT_TRUE(decoded->left && decoded->right);
    // Compares addresses: equal names would also hold for two copies of the leaf.
    EXPECT_EQ(decoded->left.get(), decoded->right->left.get());
    // The right node is read while the root is still inside its own initWithCoder, so this link
    // has to be answered with an object that isn't finished yet.
    EXPECT_EQ(decoded->right->parent, decoded.get());
    // The object encoded was another instance, so the address can match just because
    // awakeAfterUsingCoder replaced it. The right node's reference has to get the replacement as
    // well.
    EXPECT_EQ(decoded->operation.get(), katest::Operation::shared());
    EXPECT_EQ(decoded->right->operation.get(), katest::Operation::shared());
    const katest::Node& leaf = *decoded->left;
    EXPECT_EQ(leaf.name, "shared leaf");
    EXPECT_EQ(leaf.count, -3);
    // An exact comparison is right here: the bits are stored, not a rounded text, so even 1e-9,
    // which has no exact binary form, comes back the same.
    EXPECT_EQ(leaf.ratio, 0.5f);
    EXPECT_EQ(leaf.weight, 1e-9);
    EXPECT_TRUE(leaf.flag);
    EXPECT_TRUE(leaf.payload->isEqual(shared->payload));
}

// The cycle is a strong link under an ordinary key, so the archiver has to number the object
// before it writes its contents; otherwise the link inside would start writing it again.
TEST(KeyedArchive, ObjectGraphWithCyclesIsWrittenOnceAndReadBack) {
    // A node that refers to itself: written once, and read back as the same object.
    auto node = ns::make<katest::SelfNode>();
    node->itself = node.get(); // a strong cycle, broken by hand below
    Ref<ns::Data> data = ns::KeyedArchiver::archivedDataWithRootObject(node);
    // Broken as soon as the data exists, because an object that holds itself would not be freed.
    node->itself = nullptr;

    auto decoded = ns::dynamicCast<katest::SelfNode>(ns::KeyedUnarchiver::unarchiveObjectWithData(data.get()));
    ASSERT_TRUE(decoded);
    // The link is answered with the node that is still being decoded. This works because
    // SelfNode's initWithCoder returns the same object; a class that answers another one can't be
    // referred to from inside itself, as the hostile archive tests check.
    EXPECT_EQ(decoded->itself.get(), decoded.get());
    // The decoded copy has the same cycle and is let go by hand too.
    decoded->itself = nullptr;
}

TEST(KeyedArchive, ConditionalObjectsAreWrittenOnlyWhenSomethingElseWritesThem) {
    auto root = ns::make<katest::Node>();
    root->right = ns::make<katest::Node>();
    root->right->parent = root.get();
    // The subtree alone: its parent link is conditional, and nothing else writes the parent.
    auto subtree = ns::dynamicCast<katest::Node>(keyedRoundTrip(root->right));
    // The right node is archived here as a root of its own, so its parent lies outside the
    // archive.
    ASSERT_TRUE(subtree);
    EXPECT_EQ(subtree->parent, nullptr);

    auto later = ns::String::with("written later");
    auto never = ns::make<ns::MutableString>("never written");
    auto archiver = ns::make<ns::KeyedArchiver>();
    // The conditional link comes before the object is written, so the archiver can't decide yet
    // and has to settle it later, at the latest when encoding is finished.
    archiver->encodeConditionalObject(later, "conditional");
    archiver->encodeConditionalObject(never, "absent");
    // The same key is used twice, first for a conditional link and then for an integer. The
    // pending link must not replace the later value once its object has been written.
    archiver->encodeConditionalObject(later, "overwritten");
    archiver->encodeInt(3, "overwritten");
    // This is the call that actually writes the string, which settles the link under
    // "conditional".
    archiver->encodeObject(later, "unconditional");
    archiver->finishEncoding();
    auto unarchiver = ns::make<ns::KeyedUnarchiver>(archiver->encodedData()->span());
    Ref<ns::Object> conditional = unarchiver->decodeObjectForKey("conditional");
    EXPECT_EQ(conditional->description(), "written later");
    // Both keys refer to one entry, so they have to give the same object and not two equal
    // strings.
    EXPECT_EQ(conditional, unarchiver->decodeObjectForKey("unconditional"));
    // A mutable string that was encoded conditionally and nowhere else leaves nothing to read but
    // null.
    EXPECT_EQ(unarchiver->decodeObjectForKey("absent"), nullptr);
    EXPECT_EQ(unarchiver->decodeIntForKey("overwritten"), 3);
}

// Scalars may be read as another numeric type as long as the value fits. One out of range raises
// rather than being cut off, and an absent key gives zero instead of an error.
TEST(KeyedArchive, ScalarsDecodeWithDefaultsConversionsAndRanges) {
    auto archiver = ns::make<ns::KeyedArchiver>();
    // 2^40 needs 41 bits, so it can be read as a 64-bit integer but not as a 32-bit one.
    archiver->encodeInt64(std::int64_t{1} << 40, "big");
    archiver->encodeDouble(3.75, "real");
    // Within the range of a double, but far beyond a float, which ends near 3.4e38, and beyond a
    // 64-bit integer.
    archiver->encodeDouble(1e300, "huge");
    archiver->encodeBool(true, "yes");
    // A key that starts with a dollar sign is escaped when it is written, and the reader has to
    // find it under the name the caller used.
    archiver->encodeInt(5, "$dollar");
    const std::uint8_t raw[] = {0, 7, 255};
    archiver->encodeBytes(raw, "bytes");
    archiver->encodeObject(ns::String::with("text"), "text");
    archiver->finishEncoding();
    auto unarchiver = ns::make<ns::KeyedUnarchiver>(archiver->encodedData()->span());

    EXPECT_EQ(unarchiver->decodeInt64ForKey("big"), std::int64_t{1} << 40);
    EXPECT_THROW(unarchiver->decodeInt32ForKey("big"), ns::Exception);
    // The fraction is dropped: 3.75 becomes 3, not 4.
    EXPECT_EQ(unarchiver->decodeIntForKey("real"), 3);
    // A boolean counts as a number, with true as 1.
    EXPECT_EQ(unarchiver->decodeDoubleForKey("yes"), 1.0);
    EXPECT_THROW(unarchiver->decodeFloatForKey("huge"), ns::Exception);
    EXPECT_THROW(unarchiver->decodeInt64ForKey("huge"), ns::Exception);
    EXPECT_EQ(unarchiver->decodeIntForKey("$dollar"), 5);
    EXPECT_EQ(unarchiver->decodeBytesForKey("bytes"), std::vector<std::uint8_t>(std::begin(raw), std::end(raw)));
    // Absent keys answer the platform's zero values.
    EXPECT_FALSE(unarchiver->containsValueForKey("absent"));
    // Null here doesn't tell an absent key from one encoded as null; containsValueForKey is there
    // for that.
    EXPECT_EQ(unarchiver->decodeObjectForKey("absent"), nullptr);
    EXPECT_FALSE(unarchiver->decodeBoolForKey("absent"));
    EXPECT_EQ(unarchiver->decodeFloatForKey("absent"), 0.0f);
    EXPECT_TRUE(unarchiver->decodeBytesForKey("absent").empty());
    // A value of another type raises instead of being misread.
    EXPECT_THROW(unarchiver->decodeIntForKey("text"), ns::Exception);
    // The key exists but holds a number in place of a reference to an entry, so it raises and
    // isn't answered with null as an absent key would be.
    EXPECT_THROW(unarchiver->decodeObjectForKey("real"), ns::Exception);
    EXPECT_THROW(unarchiver->decodeBytesForKey("real"), ns::Exception);
    unarchiver->finishDecoding();
    // This key held a string and was good before, so the exception comes from the decoding having
    // been finished.
    EXPECT_THROW(unarchiver->decodeObjectForKey("text"), ns::Exception);
}

// In an object's form "$class" is the reference to its class. A caller's key of the same name
// would overwrite it if it were stored as it is.
TEST(KeyedArchive, EscapesKeysThatLookLikeTheArchivesOwn) {
    auto archiver = ns::make<ns::KeyedArchiver>();
    archiver->encodeInt(1, "$class");
    archiver->finishEncoding();
    // Top-level keys land in "$top", where the stored name can be looked at directly. A second
    // dollar sign is put in front, and the plain name stays free.
    auto* top = ns::dynamicCast<ns::Dictionary>(archiver->propertyList()->objectForKey("$top"));
    EXPECT_NE(top->objectForKey("$$class"), nullptr);
    EXPECT_EQ(top->objectForKey("$class"), nullptr);
}

// One object that can't be archived must not spoil the archiver for the ones that follow.
TEST(KeyedArchive, RefusesObjectsThatCannotBeArchivedAndStaysUsable) {
    auto archiver = ns::make<ns::KeyedArchiver>();
    auto good = ns::String::with("kept");
    // The string comes before the plain object, so it has already been encoded when the plain
    // object makes the whole array fail.
    auto bad = arrayOf({ns::String::with("lost"), ns::make<ns::Object>()});
    EXPECT_THROW(archiver->encodeObject(bad, "bad"), ns::Exception);
    // Encodes the very string object that the failed array contained. If the archiver still took
    // it for written, the new array would refer to an entry that is no longer there.
    archiver->encodeRootObject(arrayOf({good, bad->objectAtIndex(0)}));
    archiver->finishEncoding();
    // After finishEncoding the archive is closed, and adding to it raises instead of being lost
    // without notice.
    EXPECT_THROW(archiver->encodeInt(1, "late"), ns::Exception);
    Ref<ns::Object> decoded = ns::KeyedUnarchiver::unarchiveObjectWithData(archiver->encodedData());
    EXPECT_TRUE(decoded->isEqual(arrayOf({good, ns::String::with("lost")})));
}

// The archive's entries are numbered as each object is encoded, so an object
// that fails part way must take back its strings, keys and class description,
// and a conditional link inside an object must still find an object written after it.
TEST(KeyedArchive, AFailedObjectTakesBackWhatItNumberedAndLaterLinksResolve) {
    auto archiver = ns::make<ns::KeyedArchiver>();
    // Node writes its name and its left link before its payload, so two strings' worth of work, a
    // child node and the class description have been numbered by the time the plain object in the
    // payload raises.
    auto failing = ns::make<katest::Node>();
    failing->name = "shared name";
    failing->left = ns::make<katest::Node>();
    failing->payload = ns::make<ns::Object>();
    EXPECT_THROW(archiver->encodeObject(failing, "failed"), ns::Exception);

    auto root = ns::make<katest::Node>();
    root->name = "root";
    root->left = ns::make<katest::Node>();
    // The same text as in the failed node but a new string, so it has to be written afresh under
    // this root.
    root->left->name = "shared name";
    root->right = ns::make<katest::Node>();
    root->right->name = "right";
    root->right->count = 7;
    // The left node is written before the right one, so this conditional link points to an object
    // that has no number yet when it is encoded.
    root->left->parent = root->right.get();
    archiver->encodeRootObject(root);
    archiver->finishEncoding();

    auto unarchiver = ns::make<ns::KeyedUnarchiver>(archiver->encodedData()->span());
    // The key of the failed object must not be left behind either, as it would refer to entries
    // that were taken back.
    EXPECT_EQ(unarchiver->decodeObjectForKey("failed"), nullptr);
    auto decoded = ns::dynamicCast<katest::Node>(unarchiver->decodeObjectForKey("root"));
    ASSERT_TRUE(decoded && decoded->left && decoded->right);
    EXPECT_EQ(decoded->name, "root");
    EXPECT_EQ(decoded->left->name, "shared name");
    // The link was settled after the left node had been written, and it has to lead to the same
    // object as the root's right link.
    EXPECT_EQ(decoded->left->parent, decoded->right.get());
    EXPECT_EQ(decoded->right->name, "right");
    EXPECT_EQ(decoded->right->count, 7);
    // The archive's list holds exactly the objects written: "$null", the
    // three nodes, their class, and the three names.
    auto* objects = ns::dynamicCast<ns::Array>(archiver->propertyList()->objectForKey("$objects"));
    ASSERT_TRUE(objects);
    // The failed attempt would show up here as extra entries: its nodes and names would raise the
    // count above eight.
    EXPECT_EQ(objects->count(), 8u);
}

// Writes into data the caller owns, first as XML and then appended to bytes that are already
// there.
TEST(KeyedArchive, ArchivesIntoGivenDataInTheChosenFormat) {
    auto data = ns::make<ns::MutableData>();
    auto archiver = ns::make<ns::KeyedArchiver>(data.get());
    // The format is chosen before anything is encoded.
    archiver->setOutputFormat(ns::PropertyListFormat::XML);
    archiver->encodeRootObject(ns::String::with("xml"));
    archiver->finishEncoding();
    EXPECT_TRUE(data->view().starts_with("<?xml"));
    // The reader isn't told the format; it has to recognise XML and binary by itself.
    EXPECT_EQ(ns::KeyedUnarchiver::unarchiveObjectWithData(data.get())->description(), "xml");

    Ref<ns::Data> binary = ns::KeyedArchiver::archivedDataWithRootObject(ns::String::with("binary"));
    EXPECT_TRUE(binary->view().starts_with("bplist00"));

    // Appended after bytes already there, a binary archive's property list is its own part.
    auto held = ns::make<ns::MutableData>(std::vector<std::uint8_t>{'h', 'e', 'l', 'd'});
    // The data already holds four bytes. The archiver adds after them and doesn't overwrite them.
    auto appending = ns::make<ns::KeyedArchiver>(held.get());
    appending->encodeRootObject(ns::String::with("appended"));
    appending->finishEncoding();
    // The binary header follows directly on the old bytes, with nothing in between.
    EXPECT_TRUE(held->view().starts_with("heldbplist00"));
    // The offsets in a binary property list count from its own header, so reading it has to begin
    // at byte 4 of this data and not at 0.
    ns::Dictionary* archive = appending->propertyList();
    ASSERT_TRUE(archive);
    EXPECT_TRUE(ns::dynamicCast<ns::Dictionary>(archive->objectForKey("$top")));
    // The first four bytes are cut off, since an archive to be read has to begin with its header.
    EXPECT_EQ(ns::KeyedUnarchiver::unarchiveObjectWithData(ns::Data::with(held->view().substr(4)).get())
                  ->description(),
              "appended");
}

// A document-sized archive read from its mapped file, whose pages are given
// back while its objects are made and its values let go as they are copied:
// what is read is the same as from the bytes in memory.
TEST(KeyedArchive, ALargeArchiveReadFromItsMappedFileReadsAsFromItsBytes) {
    // Enough nodes to bring the archive over the 1 MiB that is checked below; with fewer, the test
    // would stop there.
    constexpr int nodes = 40000;
    // One array for all the odd nodes, so the reader has to keep it as a single object over the
    // whole length of the file.
    auto payload = arrayOf({ns::String::with("kept"), ns::Number::withInt(7)});
    ns::Array::Storage items;
    for (int i = 0; i < nodes; ++i) {
        auto node = ns::make<katest::Node>();
        node->name = "node " + std::to_string(i);
        node->count = i;
        if (i % 2) node->payload = Ref<ns::Object>(payload);
        // Each node links to the one before it, a chain of 40,000. It still isn't nested deeply,
        // because the array lists the nodes in order: when a node is written or read, its left
        // node is already done. In reverse order the first node would lead down the whole chain,
        // past the nesting limit.
        if (i > 0) node->left = ns::dynamicCast<katest::Node>(items.back());
        items.push_back(node);
    }
    Ref<ns::Data> data = ns::KeyedArchiver::archivedDataWithRootObject(ns::make<ns::Array>(std::move(items)));
    ScratchFolder folder;
    const std::string path = folder / "large.archive";
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before it is read below.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data->bytes()),
                                                static_cast<std::streamsize>(data->length()));
    auto file = ns::FileBuffer::read(path);
    ASSERT_TRUE(file);
    // 1 << 20 is 1,048,576 bytes. Stopping here keeps the test from passing without having tried a
    // mapped file.
    ASSERT_GE(data->length(), std::size_t(1) << 20) << "too small to be mapped";

    auto decoded = ns::dynamicCast<ns::Array>(ns::KeyedUnarchiver::unarchiveObjectWithFile(*file));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->count(), std::size_t(nodes));
    ns::Object* sharedPayload = nullptr;
    for (int i = 0; i < nodes; ++i) {
        auto* node = ns::dynamicCast<katest::Node>(decoded->objectAtIndex(i));
        ASSERT_NE(node, nullptr) << i;
        ASSERT_EQ(node->name, "node " + std::to_string(i));
        ASSERT_EQ(node->count, i);
        // Compares addresses with the list's own item: a node that was let go and read again would
        // be equal but a separate object.
        ASSERT_EQ(node->left.get(), i > 0 ? decoded->objectAtIndex(i - 1) : nullptr) << i;
        // Even nodes were given no payload, so there is nothing more to compare.
        if (i % 2 == 0) continue;
        // The first payload found, that of node 1, is the one all later payloads are compared with
        // by address.
        if (!sharedPayload) sharedPayload = node->payload.get();
        ASSERT_EQ(node->payload.get(), sharedPayload) << i;
    }
    // Shows that the loop did reach payloads; otherwise the address checks would have compared
    // nothing.
    ASSERT_NE(sharedPayload, nullptr);
    EXPECT_TRUE(sharedPayload->isEqual(payload));
    // The file's bytes are read once more after decoding. Pages that were given back have to come
    // in again with the same contents.
    EXPECT_TRUE(file->bytes().size() == data->length() &&
                std::equal(file->bytes().begin(), file->bytes().end(), data->bytes()));
}

// The limit protects the stack when objects are written too, not just when they are read.
TEST(KeyedArchive, DeepGraphsRoundTripUpToTheNestingLimit) {
    // Makes depth + 1 nodes linked through left, with the name on the last one. Since left is
    // encoded inside its owner, each link is one more level of nesting.
    auto chainOf = [](int depth) {
        auto root = ns::make<katest::Node>();
        katest::Node* innermost = root.get();
        for (int i = 0; i < depth; ++i) {
            innermost->left = ns::make<katest::Node>();
            innermost = innermost->left.get();
        }
        innermost->name = "bottom";
        return root;
    };
    // With 500 links both the writing and the reading have to succeed.
    auto decoded = ns::dynamicCast<katest::Node>(keyedRoundTrip(chainOf(500)));
    ASSERT_TRUE(decoded);
    katest::Node* innermost = decoded.get();
    while (innermost->left) innermost = innermost->left.get();
    // The name sits on the last node alone, so finding it shows that the chain came back to its
    // full length and wasn't cut short.
    EXPECT_EQ(innermost->name, "bottom");
    // It is the archiver that raises, before there is data to read. The test places the limit
    // somewhere between 500 and 600 links and leaves the exact number open.
    EXPECT_THROW(ns::KeyedArchiver::archivedDataWithRootObject(chainOf(600)), ns::Exception);
}

} // namespace
