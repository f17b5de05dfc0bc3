// Archives made by hand with faults an attacker or a damaged file could hold:
// each must raise a clear exception, never crash, hang or recurse without bound.
#include "KeyedArchiveTestClasses.h"

#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using ns::Ref;

// The helpers return Ref<ns::Object>, not the concrete type, so their results can be mixed freely
// in the braced lists that dict and list take.
Ref<ns::Object> str(const char* text) {
    return ns::String::with(text);
}
// Integers go in as plain property list numbers, which makes the same helper serve for "$version",
// for scalar fields and for numbers put where a reference belongs.
Ref<ns::Object> num(std::int64_t value) {
    return ns::Number::withInt(value);
}
// Makes a reference to an entry of "$objects" by its index. The index isn't checked here, so a
// test can point past the table, as ref(99) and ref(~0ull) do.
Ref<ns::Object> ref(std::uint64_t value) {
    return ns::make<ns::KeyedArchiveUID>(value);
}

// Builds a dictionary from key and value pairs. It is returned mutable because some tests change a
// finished form: one entry of the frame is replaced, or class keys are added to an object's form.
Ref<ns::MutableDictionary> dict(std::initializer_list<std::pair<const char*, Ref<ns::Object>>> entries) {
    auto dictionary = ns::make<ns::MutableDictionary>();
    for (const auto& [key, value] : entries)
        dictionary->setObjectForKey(value, key);
    return dictionary;
}

// Copies the items into an immutable array. An empty pair of braces gives an array of no items,
// which is still an array and not a missing value.
Ref<ns::Array> list(std::initializer_list<Ref<ns::Object>> items) {
    return ns::make<ns::Array>(ns::Array::Storage(items));
}

// Makes a class description. Without a chain, "$classes" is present but empty, so the class has to
// be found by "$classname" alone; tests about superclasses pass the chain, the class itself first.
Ref<ns::Object> classEntry(const char* name, std::initializer_list<Ref<ns::Object>> chain = {}) {
    return dict({{"$classname", str(name)}, {"$classes", list(chain)}});
}

// An archive whose root is entry 1 of `objects` (after "$null").
Ref<ns::MutableDictionary> archiveOf(std::initializer_list<Ref<ns::Object>> objects) {
    // "$null" takes index 0, so the objects given are numbered from 1 in the order written. In
    // archiveOf({a, b}) the root is a, at 1, and b is at 2, which is why so many forms below have
    // ref(2) for their "$class". Inserting an object before another shifts the references to
    // everything after it.
    ns::Array::Storage all{str("$null")};
    all.insert(all.end(), objects.begin(), objects.end());
    // The frame itself is well formed, so a test that breaks one thing knows which fault it is
    // testing. "$top" refers to entry 1 even when no objects are given; the table then ends at
    // index 0 and the root is out of range.
    return dict({{"$archiver", str("NSKeyedArchiver")},
                 {"$version", num(100000)},
                 {"$top", dict({{"root", ref(1)}})},
                 {"$objects", ns::make<ns::Array>(std::move(all))}});
}

// Turns the outcome of a decoding into a string that can be compared. An exception of another type
// isn't caught here and fails the test that called, so a stray standard library exception can't
// pass for the expected one.
std::string failureOf(const std::function<void()>& decode) {
    try {
        decode();
    } catch (const ns::Exception& e) {
        return e.name();
    }
    // Returned when decoding succeeds, so a comparison with an exception's name fails with
    // readable text.
    return "no exception";
}

// What decoding `archive` raises, given as a property list; read from its
// binary bytes, object by object as documents are, it must raise the same.
std::string failureOf(ns::Object* archive) {
    // The lambda picks the overload above that takes a function, so this isn't a recursive call.
    // The archive is decoded here straight from the objects in memory, with no parsing of bytes in
    // between.
    const std::string fromTree =
        failureOf([&] { ns::KeyedUnarchiver::withPropertyList(archive)->decodeObjectForKey("root"); });
    // The same archive is written as a binary property list, faults included: a wrong index or a
    // missing key is still a valid property list, so writing it succeeds and the fault is left for
    // the unarchiver to meet.
    Ref<ns::Data> bytes = ns::PropertyListSerialization::dataWithPropertyList(archive, ns::PropertyListFormat::Binary);
    // Just the exceptions' names are compared, since the two ways of reading may word their
    // reasons differently. The check doesn't stop the test; the caller still gets the result from
    // the tree and makes its own comparison.
    EXPECT_EQ(failureOf([&] { ns::KeyedUnarchiver::unarchiveObjectWithData(bytes.get()); }), fromTree)
        << "read from its bytes";
    return fromTree;
}

// Faults in the frame raise NSInvalidArgumentException, where faults in the objects raise
// NSInvalidUnarchiveOperationException, as the next test expects. The two names let a caller tell
// "not an archive" from "an archive that can't be decoded".
TEST(KeyedArchiveHostile, BrokenFramesAreNotArchives) {
    // Starts from a good archive whose root is a string and replaces one entry of its frame, so
    // each case made this way has a single fault.
    auto withEntry = [](const char* key, Ref<ns::Object> value) {
        auto archive = archiveOf({str("root")});
        archive->setObjectForKey(value, key);
        return archive;
    };
    // The first case isn't a dictionary at all. 99999 is one below the version written elsewhere,
    // and 100000.5 would become 100000 if it were cut to an integer, so the version has to be
    // compared without losing its fraction. The last two tables lack the "$null" entry: one is
    // empty, the other starts with a different string.
    const Ref<ns::Object> cases[] = {
        list({}),
        withEntry("$archiver", str("NSArchiver")),
        withEntry("$version", num(99999)),
        withEntry("$version", ns::Number::withDouble(100000.5)),
        withEntry("$top", list({})),
        withEntry("$objects", dict({})),
        withEntry("$objects", list({})),
        withEntry("$objects", list({str("not null")})),
    };
    // The archive's own description is the trace, so a failure shows which entry was replaced.
    for (const auto& archive : cases) {
        SCOPED_TRACE(archive->description());
        EXPECT_EQ(failureOf(archive), ns::NSInvalidArgumentException);
    }
    // Ten bytes: the eight of the binary format's header and two more. That is too short for the
    // 32-byte trailer that ends a binary property list, so a reader that trusts the header alone
    // would look for the trailer before the start of the data.
    const std::uint8_t garbage[] = {'b', 'p', 'l', 'i', 's', 't', '0', '0', 0xff, 0x00};
    EXPECT_THROW(ns::make<ns::KeyedUnarchiver>(std::span<const std::uint8_t>(garbage)), ns::Exception);
}

// Here the frame is good and the fault lies in an object or its class. Each archive has to load
// and then raise when its root is decoded, with the same exception name whichever check finds the
// fault.
TEST(KeyedArchiveHostile, BadContentsRaiseOnDecoding) {
    // By the numbering of archiveOf, entry 1 is the root and entry 2 is usually its class. The
    // arrays holding each other run 1 to 3 and back to 1. The decimals break one field each: a
    // mantissa is 16 bytes, which hold eight 16-bit words, so one byte is too few and a length of
    // nine too many, and 300 doesn't fit a signed byte, which ends at 127. The dictionary has two
    // keys for one object.
    const std::pair<const char*, Ref<ns::Object>> cases[] = {
        {"root out of range", archiveOf({})},
        {"reference beyond the table",
         archiveOf({dict({{"$class", ref(2)}, {"NS.objects", list({ref(99)})}}), classEntry("NSArray")})},
        {"reference of 2^64-1",
         archiveOf({dict({{"$class", ref(2)}, {"NS.objects", list({ref(~0ull)})}}), classEntry("NSArray")})},
        {"entry is a bare array", archiveOf({list({})})},
        {"entry is a reference", archiveOf({ref(1)})},
        {"object without $class", archiveOf({dict({{"NS.objects", list({})}})})},
        {"$class is not a reference", archiveOf({dict({{"$class", str("NSArray")}})})},
        {"$class is $null", archiveOf({dict({{"$class", ref(0)}})})},
        {"$class out of range", archiveOf({dict({{"$class", ref(7)}})})},
        {"$class is a string", archiveOf({dict({{"$class", ref(2)}}), str("NSArray")})},
        {"$classname missing", archiveOf({dict({{"$class", ref(2)}}), dict({})})},
        {"unknown class",
         archiveOf({dict({{"$class", ref(2)}}), classEntry("NoSuchClass", {str("NoSuchClass")})})},
        {"class not archivable", archiveOf({dict({{"$class", ref(2)}}), classEntry("NSObject")})},
        {"coder class", archiveOf({dict({{"$class", ref(2)}}), classEntry("NSKeyedArchiver")})},
        {"coder class without factory",
         archiveOf({dict({{"$class", ref(2)}}), classEntry("NSKeyedUnarchiver")})},
        {"NSNumber as a dictionary", archiveOf({dict({{"$class", ref(2)}}), classEntry("NSNumber")})},
        {"array without NS.objects", archiveOf({dict({{"$class", ref(2)}}), classEntry("NSArray")})},
        {"array of non-references",
         archiveOf({dict({{"$class", ref(2)}, {"NS.objects", list({num(1)})}}), classEntry("NSArray")})},
        {"array holding nil",
         archiveOf({dict({{"$class", ref(2)}, {"NS.objects", list({ref(0)})}}), classEntry("NSArray")})},
        {"array holding itself",
         archiveOf({dict({{"$class", ref(2)}, {"NS.objects", list({ref(1)})}}), classEntry("NSArray")})},
        {"arrays holding each other",
         archiveOf({dict({{"$class", ref(2)}, {"NS.objects", list({ref(3)})}}), classEntry("NSMutableArray"),
                    dict({{"$class", ref(2)}, {"NS.objects", list({ref(1)})}})})},
        {"dictionary with more keys than objects",
         archiveOf(
             {dict({{"$class", ref(2)}, {"NS.keys", list({ref(3), ref(3)})}, {"NS.objects", list({ref(3)})}}),
              classEntry("NSDictionary"), str("k")})},
        {"string with a number in NS.string",
         archiveOf({dict({{"$class", ref(2)}, {"NS.string", num(1)}}), classEntry("NSMutableString")})},
        {"data without NS.data", archiveOf({dict({{"$class", ref(2)}}), classEntry("NSMutableData")})},
        {"date with text for NS.time",
         archiveOf({dict({{"$class", ref(2)}, {"NS.time", str("today")}}), classEntry("NSDate")})},
        {"decimal with a short mantissa", archiveOf({dict({{"$class", ref(2)},
                                                           {"NS.exponent", num(0)},
                                                           {"NS.length", num(1)},
                                                           {"NS.negative", num(0)},
                                                           {"NS.mantissa.bo", num(1)},
                                                           {"NS.mantissa", ns::Data::with("\x01")}}),
                                                     classEntry("NSDecimalNumber")})},
        {"decimal with nine words",
         archiveOf({dict({{"$class", ref(2)},
                          {"NS.exponent", num(0)},
                          {"NS.length", num(9)},
                          {"NS.negative", num(0)},
                          {"NS.mantissa.bo", num(1)},
                          {"NS.mantissa", ns::Data::with(std::string(16, '\xff'))}}),
                    classEntry("NSDecimalNumber")})},
        {"decimal with an exponent beyond a byte",
         archiveOf({dict({{"$class", ref(2)},
                          {"NS.exponent", num(300)},
                          {"NS.length", num(1)},
                          {"NS.negative", num(0)},
                          {"NS.mantissa.bo", num(1)},
                          {"NS.mantissa", ns::Data::with(std::string(16, '\0'))}}),
                    classEntry("NSDecimalNumber")})},
        {"value of unknown kind",
         archiveOf({dict({{"$class", ref(2)}, {"NS.special", num(99)}}), classEntry("NSValue")})},
        {"range with negative location", archiveOf({dict({{"$class", ref(2)},
                                                          {"NS.special", num(4)},
                                                          {"NS.rangeval.location", num(-1)},
                                                          {"NS.rangeval.length", num(1)}}),
                                                    classEntry("NSValue")})},
        {"node with text for a count",
         archiveOf({dict({{"$class", ref(2)}, {"KA.count", str("many")}}), classEntry("KATestNode")})},
        {"node with a number for a link",
         archiveOf({dict({{"$class", ref(2)}, {"KA.left", num(3)}}), classEntry("KATestNode")})},
        // The node answers another object from awakeAfterUsingCoder while its own
        // parent link already holds the instance being decoded.
        {"replaced node referring to itself",
         archiveOf({dict({{"$class", ref(2)}, {"KA.parent", ref(1)}}), classEntry("KATestReplacedNode")})},
    };
    // A new case needs just a line in the table. Its fault has to show while the root is decoded,
    // because failureOf asks for nothing else.
    for (const auto& [what, archive] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(failureOf(archive), ns::NSInvalidUnarchiveOperationException);
    }
}

// The nesting lies in the references between entries, not in the property list, which stays a few
// levels deep however long the chain is. Writing it to bytes is therefore no problem, and
// following the references is what has to be bounded.
TEST(KeyedArchiveHostile, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    // Each array holds the next; the last is empty. Far deeper than any real archive.
    constexpr std::uint64_t depth = 100000;
    // The class comes first here, at index 1, so all the arrays can refer to it before the length
    // of the chain matters. The arrays follow from index 2.
    ns::Array::Storage objects{str("$null"), classEntry("NSArray")};
    for (std::uint64_t i = 0; i < depth; ++i) {
        // The array being built will take index objects.size(), so the next one is at
        // objects.size() + 1. With two entries in the table, the first array lands at 2 and refers
        // to 3. The last array is empty, since a reference there would point past the table.
        Ref<ns::Array> items = i + 1 < depth ? list({ref(objects.size() + 1)}) : list({});
        objects.push_back(dict({{"$class", ref(1)}, {"NS.objects", items}}));
    }
    // The frame is built by hand because archiveOf refers to entry 1 as the root, and that is the
    // class here. The root is entry 2.
    auto archive = dict({{"$archiver", str("NSKeyedArchiver")},
                         {"$version", num(100000)},
                         {"$top", dict({{"root", ref(2)}})},
                         {"$objects", ns::make<ns::Array>(std::move(objects))}});
    // Raising is the whole point: an overflowing stack would end the test program instead of
    // giving an exception to catch. failureOf checks this for the tree and for the bytes.
    EXPECT_EQ(failureOf(archive), ns::NSInvalidUnarchiveOperationException);
}

// Passing depends on the unarchiver keeping the object it made for an entry and answering it for
// later references. If that were lost, the test would not fail a comparison but run practically
// without end.
TEST(KeyedArchiveHostile, SharedReferencesAreDecodedOnce) {
    // Each array refers twice to the next: decoded naively this is 2^60 visits.
    constexpr std::uint64_t levels = 60;
    // Same layout as the deep chain: the class at 1, the arrays from 2, the root at 2. Sixty
    // levels are far fewer than the 500 that KeyedArchive's nesting test reads back, so depth
    // isn't what is tried here.
    ns::Array::Storage objects{str("$null"), classEntry("NSArray")};
    for (std::uint64_t i = 0; i < levels; ++i) {
        // Computed before the push, while size() is still the index this array will take. For the
        // first array that is 2, so both its references go to 3.
        const std::uint64_t next = objects.size() + 1;
        objects.push_back(dict(
            {{"$class", ref(1)}, {"NS.objects", i + 1 < levels ? list({ref(next), ref(next)}) : list({})}}));
    }
    auto archive = dict({{"$archiver", str("NSKeyedArchiver")},
                         {"$version", num(100000)},
                         {"$top", dict({{"root", ref(2)}})},
                         {"$objects", ns::make<ns::Array>(std::move(objects))}});
    // The archive is decoded from the tree alone, without failureOf, because this one is expected
    // to succeed and its result is looked at.
    auto root = ns::KeyedUnarchiver::withPropertyList(archive)->decodeObjectForKey("root");
    auto* outer = ns::dynamicCast<ns::Array>(root.get());
    ASSERT_NE(outer, nullptr);
    // Compares the addresses, not the contents. Two equal but separate arrays would mean the
    // second reference had been decoded again.
    EXPECT_EQ(outer->objectAtIndex(0), outer->objectAtIndex(1));
}

// An archive may name a class this program doesn't have. The names in "$classes" then let a known
// superclass stand in, and it reads the keys it knows.
TEST(KeyedArchiveHostile, UnknownClassFallsBackToARecordedSuperclass) {
    // "KATestFancierNode" isn't defined, and "KATestNode" is the next name in the chain. The
    // unknown class among the bad contents differs in that its chain names nothing but itself, so
    // there is nothing to fall back to and it raises.
    auto archive = archiveOf(
        {dict({{"$class", ref(2)}, {"KA.name", ref(3)}, {"KA.count", num(4)}}),
         classEntry("KATestFancierNode", {str("KATestFancierNode"), str("KATestNode"), str("NSObject")}),
         str("fancy")});
    auto node = ns::dynamicCast<katest::Node>(
        ns::KeyedUnarchiver::withPropertyList(archive)->decodeObjectForKey("root"));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->name, "fancy");
    EXPECT_EQ(node->count, 4);
}

// The outcome of decoding `archive`'s root: the root node's name and its
// right node's, or the exception's name.
std::string outcomeOf(const std::function<Ref<ns::Object>()>& decode) {
    // Success and failure both become a string, so the outcome from bytes can be compared with the
    // outcome from the tree in one line, whichever it is.
    try {
        auto node = ns::dynamicCast<katest::Node>(decode());
        // Covers a root that isn't a node as well as a node without a right link, and keeps the
        // next line from following a null pointer.
        if (!node || !node->right) return "no right node";
        return node->name + "/" + node->right->name;
    } catch (const ns::Exception& e) {
        return e.name();
    }
}

TEST(KeyedArchiveHostile, AnObjectsFormServingAsAClassDescriptionReadsTheSameFromBytes) {
    // Entry 3's class is entry 2, the form of an object read before it. Read
    // from bytes, forms are let go once their object is made; that must not
    // change what such an archive decodes to.
    for (bool formNamesAClass : {true, false}) {
        // In the first pass entry 2 carries class keys as well as its own and entry 3 can use it
        // as a class. In the second it is an ordinary node, and the same reference has to raise.
        SCOPED_TRACE(formNamesAClass);
        // The table is: 1 the root, 2 this node, 3 the right node, 4 the real class and 5 the name
        // "n".
        auto left = dict({{"$class", ref(4)}, {"KA.name", ref(5)}});
        if (formNamesAClass) {
            // The keys of a class description are added to a form that also has "$class" and
            // "KA.name", so one dictionary serves in both roles.
            left->setObjectForKey(str("KATestNode"), "$classname");
            left->setObjectForKey(list({str("KATestNode"), str("NSObject")}), "$classes");
        }
        // Node reads "KA.left" before "KA.right", so entry 2 has already been made into an object
        // when entry 3 asks for it as a class. That order is what the test needs: with the links
        // the other way round, the form would still be unread when it is wanted.
        auto archive = archiveOf(
            {dict({{"$class", ref(4)}, {"KA.name", ref(5)}, {"KA.left", ref(2)}, {"KA.right", ref(3)}}), left,
             dict({{"$class", ref(2)}, {"KA.name", ref(5)}}), classEntry("KATestNode"), str("n")});
        Ref<ns::Data> bytes =
            ns::PropertyListSerialization::dataWithPropertyList(archive, ns::PropertyListFormat::Binary);
        // The tree keeps its forms in memory throughout, so its outcome is the measure for the
        // readings from bytes.
        const std::string fromTree = outcomeOf(
            [&] { return ns::KeyedUnarchiver::withPropertyList(archive)->decodeObjectForKey("root"); });
        // The expected result is stated outright too, since the comparisons below would also hold
        // if both ways went wrong alike. "n/n" is the root's name and the right node's, both from
        // entry 5.
        EXPECT_EQ(fromTree, formNamesAClass ? "n/n" : ns::NSInvalidUnarchiveOperationException);
        EXPECT_EQ(outcomeOf([&] { return ns::KeyedUnarchiver::unarchiveObjectWithData(bytes.get()); }),
                  fromTree);
        // The same bytes again, handed over as a vector of their own instead of as an ns::Data, so
        // that this way in is held to the same result.
        EXPECT_EQ(outcomeOf([&] {
                      return ns::KeyedUnarchiver::unarchiveObjectWithData(
                          std::vector<std::uint8_t>(bytes->span().begin(), bytes->span().end()));
                  }),
                  fromTree);
    }
}

// Read from bytes, a value that the object asking for it only copied is let
// go once that object is made, and read again for a later reference; a value
// that something holds stays the one object it is.
TEST(KeyedArchiveHostile, ValuesReadAgainAfterBeingLetGoAreEqualAndHeldOnesStayShared) {
    // Entry 4 is a name that node 2 copies first, then node 3 and node 7 and
    // the list; entry 5 is a list that nodes 3 and 7 both keep.
    auto archive = archiveOf({dict({{"$class", ref(6)}, {"KA.name", ref(9)}, {"KA.left", ref(2)}, {"KA.right", ref(3)}}),
                              dict({{"$class", ref(6)}, {"KA.name", ref(4)}}),
                              dict({{"$class", ref(6)}, {"KA.name", ref(4)}, {"KA.payload", ref(5)}, {"KA.left", ref(7)}}),
                              str("shared"),
                              dict({{"$class", ref(8)}, {"NS.objects", list({ref(4), ref(9)})}}),
                              classEntry("KATestNode"),
                              dict({{"$class", ref(6)}, {"KA.name", ref(4)}, {"KA.payload", ref(5)}}),
                              classEntry("NSArray"),
                              str("other")});
    // The numbers in the table are: 1 the root, 2 its left node, 3 its right node, 4 "shared", 5
    // the list, 6 the node class, 7 the left node of 3, 8 the array class and 9 "other".
    Ref<ns::Data> bytes = ns::PropertyListSerialization::dataWithPropertyList(archive, ns::PropertyListFormat::Binary);
    // The tree is read first, which shows that the archive is well made before the reading from
    // bytes is tried on it.
    for (bool fromBytes : {false, true}) {
        SCOPED_TRACE(fromBytes);
        auto root = ns::dynamicCast<katest::Node>(
            fromBytes ? ns::KeyedUnarchiver::unarchiveObjectWithData(bytes.get())
                      : ns::KeyedUnarchiver::withPropertyList(archive)->decodeObjectForKey("root"));
        // All four nodes are checked before use, because the lines below follow these links
        // without testing them.
        ASSERT_TRUE(root && root->left && root->right && root->right->left);
        EXPECT_EQ(root->name, "other");
        // Node copies its name into a std::string, so nothing keeps entry 4's string object after
        // that. These three names come from one entry that is asked for again each time.
        EXPECT_EQ(root->left->name, "shared");
        EXPECT_EQ(root->right->name, "shared");
        EXPECT_EQ(root->right->left->name, "shared");
        auto* payload = ns::dynamicCast<ns::Array>(root->right->payload.get());
        ASSERT_NE(payload, nullptr);
        // Node reads "KA.left" before "KA.payload", so node 7 gets the list first and node 3 asks
        // for it afterwards. Both have to hold the same address: a list that is still held must
        // not be read a second time.
        EXPECT_EQ(root->right->left->payload.get(), payload);
        ASSERT_EQ(payload->count(), 2u);
        // Entry 4 is asked for once more here, by the list, after a node has already copied it as
        // a name.
        EXPECT_EQ(payload->objectAtIndex(0)->description(), "shared");
        EXPECT_EQ(payload->objectAtIndex(1)->description(), "other");
    }
}

// Read object by object, a damaged object is found only when its object is
// made: it must then fail that decoding with the reader's reason, not crash.
TEST(KeyedArchiveHostile, ADamagedObjectInTheBytesFailsTheDecodingThatReachesIt) {
    // Entry 3 is the node's name, so the damage is reached while the node is being decoded and not
    // when the archive is opened.
    auto archive = archiveOf(
        {dict({{"$class", ref(2)}, {"KA.name", ref(3)}}), classEntry("KATestNode"), str("damaged")});
    Ref<ns::Data> data = ns::PropertyListSerialization::dataWithPropertyList(archive, ns::PropertyListFormat::Binary);
    // A copy, because the bytes are changed below and then moved into the unarchiver.
    std::vector<std::uint8_t> bytes(data->span().begin(), data->span().end());
    // The text occurs once in this archive and is plain ASCII, which a binary property list stores
    // byte for byte, so a search finds it without parsing the format.
    const std::string text = "damaged";
    auto found = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    // A precondition for the next line, which writes to the byte before the match. A string
    // shorter than 15 characters has a single marker byte there, 0x57 for these seven.
    ASSERT_NE(found, bytes.end());
    *(found - 1) = 0x70; // no object has this marker
    try {
        ns::KeyedUnarchiver::unarchiveObjectWithData(std::move(bytes));
        // Reached when the damaged name was decoded or passed over without an exception; without
        // this line the test would pass in that case.
        ADD_FAILURE() << "decoded";
    } catch (const ns::Exception& e) {
        EXPECT_EQ(e.name(), ns::NSInvalidUnarchiveOperationException);
        // The reason has to carry the reader's own words through to the caller, with the byte that
        // was found, so that a damaged file can be diagnosed from the message.
        EXPECT_NE(e.reason().find("unknown object marker 0x70"), std::string::npos) << e.reason();
    }
}

} // namespace
