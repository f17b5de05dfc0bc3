// An archive written into an output as it is encoded: its objects go out
// once the archive is past 65,535 entries, and the bytes must be those the
// archiver writes into its own data, whatever holds the output back.
#include "KeyedArchiveTestClasses.h"

#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/files/ByteOutput.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"

#include "FoundationTestValues.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ns::Ref;

// A balanced tree of 2^depth - 1 named nodes; every 1,000th carries a long
// name and a list of 100 numbers, so some objects take more than 255 bytes.
Ref<katest::Node> treeOf(int depth, int& next) {
    auto node = ns::make<katest::Node>();
    node->count = next++;
    node->name = "node " + std::to_string(node->count);
    if (node->count % 1000 == 0) {
        node->name += std::string(300, 'x');
        std::vector<Ref<ns::Object>> numbers;
        for (int i = 0; i < 100; ++i)
            numbers.push_back(ns::Number::withInt(node->count + i));
        node->payload = Ref<ns::Object>(ns::Array::with(numbers).get());
    }
    if (depth > 1) {
        node->left = treeOf(depth - 1, next);
        node->right = treeOf(depth - 1, next);
    }
    return node;
}

Ref<katest::Node> treeOf(int depth) {
    int next = 0;
    return treeOf(depth, next);
}

katest::Node* firstLeaf(katest::Node* node) {
    while (node->left)
        node = node->left.get();
    return node;
}

katest::Node* lastLeaf(katest::Node* node) {
    while (node->right)
        node = node->right.get();
    return node;
}

TEST(KeyedArchiveOutput, WritesTheBytesOfTheArchiveInDataAndMostOfThemBeforeTheEnd) {
    struct Case {
        const char* name;
        std::function<Ref<katest::Node>()> root;
        // Whether most of the archive is out before finishEncoding.
        bool outEarly;
    };
    Ref<katest::Node> neverWritten = ns::make<katest::Node>();
    std::vector<std::uint8_t> large;
    const Case cases[] = {
        {"a few objects, held to the end", [] { return treeOf(3); }, false},
        {"large", [] { return treeOf(15); }, true},
        // The first object done links to the last one: it and all after it wait for the end.
        {"large, the first object's conditional link written last",
         [] {
             auto root = treeOf(15);
             firstLeaf(root.get())->parent = lastLeaf(root.get());
             return root;
         },
         false},
        {"large, the last object's conditional link never written",
         [&] {
             auto root = treeOf(15);
             lastLeaf(root.get())->parent = neverWritten.get();
             return root;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<katest::Node> root = c.root();
        Ref<ns::Data> inData = ns::KeyedArchiver::archivedDataWithRootObject(root);

        std::vector<std::uint8_t> bytes;
        ns::ByteOutput output(bytes);
        auto archiver = ns::make<ns::KeyedArchiver>(output);
        archiver->encodeRootObject(root);
        const std::size_t outBeforeTheEnd = bytes.size();
        archiver->finishEncoding();
        EXPECT_EQ(archiver->encodedData()->length(), 0u);

        ASSERT_EQ(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), inData->view());
        EXPECT_EQ(outBeforeTheEnd > bytes.size() / 2, c.outEarly) << outBeforeTheEnd << " of " << bytes.size();
        if (&c == &cases[1]) large = bytes;
    }
    // The large tree read back: every node where it was, long names and lists included.
    Ref<katest::Node> root = treeOf(15);
    auto decoded = ns::dynamicCast<katest::Node>(ns::KeyedUnarchiver::unarchiveObjectWithData(
        ns::Data::with(std::span<const std::uint8_t>(large)).get()));
    ASSERT_TRUE(decoded);
    std::function<void(katest::Node*, katest::Node*)> expectSame = [&](katest::Node* read, katest::Node* written) {
        ASSERT_TRUE(read);
        ASSERT_EQ(read->name, written->name);
        EXPECT_EQ(read->count, written->count);
        EXPECT_EQ(read->payload != nullptr, written->payload != nullptr);
        if (written->payload) {
            EXPECT_TRUE(read->payload->isEqual(written->payload));
        }
        if (written->left) expectSame(read->left.get(), written->left.get());
        if (written->right) expectSame(read->right.get(), written->right.get());
    };
    expectSame(decoded.get(), root.get());
}

// Objects already in the output cannot be taken back, so an object that fails
// after part of it went out leaves an archive that refuses to be finished,
// where one that fails before anything went out is taken back as always.
TEST(KeyedArchiveOutput, AnObjectThatFailsAfterPartOfItWentOutCannotBeFinished) {
    for (const int depth : {3, 15}) {
        SCOPED_TRACE(depth);
        std::vector<std::uint8_t> bytes;
        ns::ByteOutput output(bytes);
        auto archiver = ns::make<ns::KeyedArchiver>(output);
        EXPECT_THROW(archiver->encodeObject(arrayOf({treeOf(depth), ns::make<ns::Object>()}), "failed"),
                     ns::Exception);
        if (depth == 15) {
            EXPECT_THROW(archiver->encodeInt(1, "after"), ns::Exception);
            EXPECT_THROW(archiver->finishEncoding(), ns::Exception);
            continue;
        }
        archiver->encodeInt(1, "after");
        archiver->finishEncoding();
        auto unarchiver = ns::make<ns::KeyedUnarchiver>(std::span<const std::uint8_t>(bytes));
        EXPECT_EQ(unarchiver->decodeObjectForKey("failed"), nullptr);
        EXPECT_EQ(unarchiver->decodeIntForKey("after"), 1);
    }
}

// A list made on the fly for one key dies once written, and the next one may
// take its address: each key must still get its own list.
TEST(KeyedArchiveOutput, ObjectsMadeOnTheFlyAreNeverTakenForOneAnother) {
    constexpr int lists = 5000;
    auto archiver = ns::make<ns::KeyedArchiver>();
    for (int i = 0; i < lists; ++i)
        archiver->encodeObject(arrayOf({ns::Number::withInt(i)}), "list " + std::to_string(i));
    archiver->finishEncoding();
    auto unarchiver = ns::make<ns::KeyedUnarchiver>(archiver->encodedData()->span());
    for (int i = 0; i < lists; ++i) {
        auto list = ns::dynamicCast<ns::Array>(unarchiver->decodeObjectForKey("list " + std::to_string(i)));
        ASSERT_TRUE(list && list->count() == 1) << i;
        ASSERT_TRUE(list->objectAtIndex(0)->isEqual(ns::Number::withInt(i))) << i;
    }
}

} // namespace
