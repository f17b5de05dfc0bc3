// The archiver's bytes, compared with archives it wrote earlier
// (tests/fixtures/keyed/written/): a change in how objects are numbered,
// which keys come first or how values are shared changes every document on
// disk, and the readers of other programs see it. Rewrite the fixtures on
// purpose only, with QUIVERA_WRITE_ARCHIVE_FIXTURES=1.
#include "KeyedArchiveTestClasses.h"

#include "foundation/archives/KeyedArchiver.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/time/Date.h"
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"
#include "foundation/values/Set.h"
#include "foundation/values/Value.h"

#include "FoundationTestValues.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using ns::Ref;

// QUIVERA_SOURCE_DIR must be set in the environment; there is no fallback here.
std::string fixturePath(const std::string& name) {
    return std::string(std::getenv("QUIVERA_SOURCE_DIR")) + "/tests/fixtures/keyed/written/" + name;
}

// Compares an archive with its stored fixture. With QUIVERA_WRITE_ARCHIVE_FIXTURES set, it
// overwrites the fixture and returns, so such a run compares nothing.
void expectBytesOfFixture(ns::Data* archive, const std::string& name) {
    const std::string path = fixturePath(name);
    if (std::getenv("QUIVERA_WRITE_ARCHIVE_FIXTURES")) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(archive->bytes()),
                   static_cast<std::streamsize>(archive->length()));
        return;
    }
    std::ifstream file(path, std::ios::binary);
    // A failed ASSERT leaves just this helper, so the caller's loop goes on to the next fixture.
    ASSERT_TRUE(file) << path;
    const std::string expected{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::string_view written = archive->view();
    // Equal sizes are settled first, so the loop below can index both buffers with one bound.
    ASSERT_EQ(written.size(), expected.size()) << name;
    std::size_t first = 0;
    while (first < written.size() && written[first] == expected[first])
        ++first;
    // Reporting the offset of the first difference tells more than a dump of two binary strings.
    // Equal buffers run the loop to the end, so first equals the size.
    EXPECT_EQ(first, written.size()) << name << ": first difference at byte " << first;
}

// Builds the dictionary behind both the binary and the XML fixture. Adding, renaming or changing
// an entry changes the archived bytes, so the fixtures must then be rewritten.
Ref<ns::Object> valueClasses() {
    auto values = ns::make<ns::MutableDictionary>();
    auto put = [&](const char* key, Ref<ns::Object> value) { values->setObjectForKey(value, key); };
    put("string", ns::String::with("h\xC3\xA9llo \xF0\x9F\x8E\xB5"));
    put("integer", ns::Number::withInt(-42));
    // 2^40 does not fit in 32 bits, so it needs a wider integer than -42 does.
    put("big", ns::Number::withInt(std::int64_t{1} << 40));
    // All 64 bits set is beyond the largest signed 64-bit value, so it must be written as
    // unsigned.
    put("unsigned", ns::Number::withUnsigned(~std::uint64_t{0}));
    put("real", ns::Number::withDouble(2.5));
    put("single", ns::Number::withFloat(0.25f));
    put("yes", ns::Number::withBool(true));
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    put("data", ns::Data::with(std::string_view("\x00\x01\xfe", 3)));
    put("array", ns::make<ns::Array>(ns::Array::Storage{ns::String::with("a"), ns::Number::withInt(1)}));
    put("mutableArray", ns::make<ns::MutableArray>(ns::Array::Storage{ns::make<ns::Array>()}));
    put("mutableString", ns::make<ns::MutableString>("ms"));
    put("mutableData", ns::make<ns::MutableData>(std::vector<std::uint8_t>{'m', 'd'}));
    put("set",
        ns::make<ns::Set>(std::vector<Ref<ns::Object>>{ns::String::with("x"), ns::Number::withInt(2)}));
    put("mutableSet", ns::make<ns::MutableSet>());
    put("null", ns::Null::null());
    put("date", ns::Date::dateWithTimeIntervalSinceReferenceDate(1000.5));
    put("point", ns::Value::with(ns::Point{1.5f, -2}));
    put("size", ns::Value::with(ns::Size{3, 4}));
    put("rect", ns::Value::with(ns::Rect{{1, 2}, {30, 40.5f}}));
    put("range", ns::Value::with(ns::Range{5, 6}));
    auto nested = ns::make<ns::MutableDictionary>();
    nested->setObjectForKey(ns::String::with("v"), "k");
    // The copy and the mutable original are both stored, so the same contents are archived once
    // from each.
    put("nested", nested->copy());
    put("mutableNested", nested);
    put("decimal", ns::DecimalNumber::decimalNumberWithString("-12.345"));
    put("notANumber", ns::make<ns::DecimalNumber>(ns::DecimalNotANumber()));
    // Two equal strings come from separate calls, so the bytes record how the archiver treats
    // equal text under different keys.
    put("shared1", ns::String::with("shared text"));
    put("shared2", ns::String::with("shared text"));
    return values;
}

// Builds a graph, not a plain tree: the shared leaf hangs from both root and its right child, the
// right child points back to root, and both use one operation. The bytes therefore depend on how
// repeated and circular references are numbered.
Ref<ns::Object> nodeTree() {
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
    root->right->left = shared;
    root->right->parent = root.get();
    root->operation = ns::make<katest::Operation>();
    root->right->operation = root->operation;
    return root;
}

// Enough objects that references and offsets take two and three bytes.
Ref<ns::Object> manyNodes() {
    auto nodes = ns::make<ns::MutableArray>();
    for (int i = 0; i < 2000; ++i) {
        auto node = ns::make<katest::Node>();
        // Names repeat after 700 nodes, so node 700 is again called "node 0" and equal text recurs
        // far apart in the archive.
        node->name = "node " + std::to_string(i % 700);
        node->count = i * 1000;
        node->ratio = static_cast<float>(i) / 3;
        node->weight = -i * 1e6;
        node->flag = i % 2;
        // Every fifth node carries data whose length runs through 0, 5, 10 and so on to 35, so
        // empty data is included.
        if (i % 5 == 0)
            node->payload =
                Ref<ns::Object>(ns::Data::with(std::string(static_cast<std::size_t>(i % 40), 'x')));
        nodes->addObject(node);
    }
    return nodes;
}

using Encoding = std::function<void(ns::KeyedArchiver*)>;

// Pairs a fixture's file name with the calls that produce it. The function gets a new archiver and
// must leave finishing to the test; the format is binary unless a row says otherwise.
struct Case {
    const char* fixture;
    Encoding encode;
    ns::PropertyListFormat format = ns::PropertyListFormat::Binary;
};

const Case cases[] = {
    {"values.archive", [](ns::KeyedArchiver* a) { a->encodeRootObject(valueClasses()); }},
    {"values.xml", [](ns::KeyedArchiver* a) { a->encodeRootObject(valueClasses()); },
     ns::PropertyListFormat::XML},
    {"nodes.archive", [](ns::KeyedArchiver* a) { a->encodeRootObject(nodeTree()); }},
    {"many-nodes.archive", [](ns::KeyedArchiver* a) { a->encodeRootObject(manyNodes()); }},
    {"self.archive",
     [](ns::KeyedArchiver* a) {
         auto node = ns::make<katest::SelfNode>();
         node->itself = node.get();
         a->encodeRootObject(node);
         // Undoes the self-reference once the root has been encoded, before the lambda lets go of
         // the node.
         node->itself = nullptr;
     }},
    {"top-level-keys.archive",
     [](ns::KeyedArchiver* a) {
         auto later = ns::String::with("written later");
         // At this point the string has not been encoded for its own sake. The unconditional
         // encoding further down is what makes it part of the archive.
         a->encodeConditionalObject(later, "conditional");
         // Nothing encodes this object unconditionally, so the conditional reference has no object
         // to point to.
         a->encodeConditionalObject(ns::make<ns::MutableString>("never written"), "absent");
         a->encodeConditionalObject(later, "overwritten");
         // Reuses a key whose conditional object is still undecided, so the integer competes with
         // a pending reference.
         a->encodeInt(3, "overwritten");
         a->encodeObject(later, "unconditional");
         a->encodeInt64(-(std::int64_t{1} << 40), "negative");
         // Keyed archives use names starting with a dollar sign for their own entries, so a
         // caller's key of that form is a special case.
         a->encodeInt(5, "$dollar");
         a->encodeFloat(1.5f, "float");
         // Negative zero compares equal to zero and differs in its sign bit, which a comparison of
         // bytes can see.
         a->encodeDouble(-0.0, "double");
         a->encodeBool(false, "no");
         const std::uint8_t raw[] = {0, 7, 255};
         a->encodeBytes(raw, "bytes");
         a->encodeObject(nullptr, "nil");
         a->encodeObject(ns::String::with("first"), "twice");
         a->encodeObject(ns::String::with("second"), "twice");
     }},
    {"after-refusal.archive",
     [](ns::KeyedArchiver* a) {
         // The string comes before the plain object that cannot be archived, so the refusal comes
         // part-way through the array.
         auto bad = arrayOf({ns::String::with("lost"), ns::make<ns::Object>()});
         EXPECT_THROW(a->encodeObject(bad, "bad"), ns::Exception);
         // Encodes the string from the refused array again. Anything left over from the failed
         // attempt would alter the numbering or add objects, and so change the bytes.
         a->encodeRootObject(arrayOf({ns::String::with("kept"), bad->objectAtIndex(0)}));
     }},
};

TEST(KeyedArchiveBytes, ArchivesAreWrittenByteForByteAsBefore) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        auto archiver = ns::make<ns::KeyedArchiver>();
        // The order matters: the format is set before encoding starts, and encoding is finished
        // before the data is fetched.
        archiver->setOutputFormat(c.format);
        c.encode(archiver.get());
        archiver->finishEncoding();
        expectBytesOfFixture(archiver->encodedData(), c.fixture);
    }
}

} // namespace
