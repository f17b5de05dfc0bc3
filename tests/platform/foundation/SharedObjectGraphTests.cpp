// Values whose collections share what they hold: each level holds the next
// one twice, so a few dozen objects stand for a tree of 2^levels. Everything
// that walks values must finish in time linear in the objects, refuse with a
// clear error, or cut its output short.
#include "foundation/files/UserDefaults.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "foundation/values/ObjectGraph.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

using ns::Ref;

// Large enough that a walk without memory of what it has visited would not finish, yet small
// enough for one-byte references and offsets in the hand-made files.
constexpr int levels = 40;

// Level i holds level i+1 twice; the last holds `leaf`.
Ref<ns::Array> sharedLevels(int count, std::int64_t leaf) {
    Ref<ns::Array> level = ns::make<ns::Array>(ns::Array::Storage{ns::Number::withInt(leaf)});
    // Works from the innermost array outwards. Each pass adds one object but doubles the tree: a
    // count of 2 gives three arrays that stand for seven, with four leaves.
    for (int i = 0; i < count; ++i)
        level = ns::make<ns::Array>(ns::Array::Storage{level, level});
    return level;
}

// The same shape as a binary property list: object i is an array holding
// object i+1 twice, the last object the integer 0.
std::vector<std::uint8_t> sharedBinaryPropertyList(int count) {
    // Offsets are single bytes, so the offset table must start below 256. It starts at 10 + 3 *
    // count, which is 130 for 40 levels and allows at most 81.
    std::vector<std::uint8_t> bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint8_t> offsets;
    for (int i = 0; i < count; ++i) {
        // The offset is noted before the object's bytes are appended, so it points at the object's
        // first byte.
        offsets.push_back(static_cast<std::uint8_t>(bytes.size()));
        bytes.insert(bytes.end(), {0xA2, static_cast<std::uint8_t>(i + 1), static_cast<std::uint8_t>(i + 1)});
    }
    offsets.push_back(static_cast<std::uint8_t>(bytes.size()));
    bytes.insert(bytes.end(), {0x10, 0x00});
    std::uint8_t table = static_cast<std::uint8_t>(bytes.size());
    bytes.insert(bytes.end(), offsets.begin(), offsets.end());
    // The trailer gives the number of objects, one more than count because of the final integer,
    // then object 0 as the top one and the position of the offset table.
    bytes.insert(bytes.end(),
                 {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(count + 1),
                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, table});
    return bytes;
}

// A binary property list of the given objects, the first the top one;
// references and offsets are one byte.
std::vector<std::uint8_t> binaryPropertyList(const std::vector<std::vector<std::uint8_t>>& objects) {
    // The objects together must also stay short enough for the table position to fit in one byte;
    // nothing here checks it.
    std::vector<std::uint8_t> bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint8_t> offsets;
    for (const auto& object : objects) {
        offsets.push_back(static_cast<std::uint8_t>(bytes.size()));
        bytes.insert(bytes.end(), object.begin(), object.end());
    }
    auto table = static_cast<std::uint8_t>(bytes.size());
    bytes.insert(bytes.end(), offsets.begin(), offsets.end());
    bytes.insert(bytes.end(),
                 {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(objects.size()),
                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, table});
    return bytes;
}

// Runs the action and returns the reason of the exception it raised. A wrong name is recorded as a
// failure but the reason is still returned. With no exception the failure is recorded and the
// result is empty, so a caller's search in it fails too.
std::string reasonOf(const std::function<void()>& run, const std::string& name) {
    try {
        run();
    } catch (const ns::Exception& e) {
        EXPECT_EQ(e.name(), name) << e.reason();
        return e.reason();
    }
    ADD_FAILURE() << "no exception";
    return {};
}

TEST(SharedObjectGraph, MeasuresSharedCollectionsOnce) {
    ns::ObjectGraphSize size = ns::measureObjectGraph(sharedLevels(levels, 1).get());
    EXPECT_EQ(size.distinct, std::uint64_t(levels + 2)); // the collections and the one leaf reference
    // The arrays double from 1 at the top to 2^40 at the bottom, 2^41 - 1 in all, and each of the
    // 2^40 bottom arrays adds one leaf.
    EXPECT_EQ(size.expanded, (std::uint64_t(1) << (levels + 1)) - 1 + (std::uint64_t(1) << levels));
    EXPECT_TRUE(ns::expandsBeyondBudget(size));
    EXPECT_FALSE(ns::expandsBeyondBudget(ns::measureObjectGraph(sharedLevels(16, 1).get())));
}

TEST(SharedObjectGraph, BinaryReaderRefusesAFileStandingForAHugeTree) {
    std::vector<std::uint8_t> bytes = sharedBinaryPropertyList(levels);
    std::string reason = reasonOf([&] { ns::PropertyListSerialization::propertyListWithData(bytes); },
                                  ns::NSParseErrorException);
    EXPECT_NE(reason.find("shared so often"), std::string::npos) << reason;
}

TEST(SharedObjectGraph, BinaryReaderRefusesExactlyWhatTheMeasureRefuses) {
    // Around the budget's floor: 19 levels stand for 2^20 - 1 values, 20 for 2^21 - 1.
    for (int count : {18, 19, 20, 21}) {
        SCOPED_TRACE(count);
        // Starts from the bare number, not from an array around it as sharedLevels does, so that
        // the tree has exactly the objects of the binary file with the same count.
        Ref<ns::Object> tree = ns::Number::withInt(0);
        for (int i = 0; i < count; ++i)
            tree = Ref<ns::Object>(ns::make<ns::Array>(ns::Array::Storage{tree, tree}));
        const bool beyond = ns::expandsBeyondBudget(ns::measureObjectGraph(tree.get()));
        EXPECT_EQ(beyond, count > 19);
        const std::vector<std::uint8_t> bytes = sharedBinaryPropertyList(count);
        if (beyond)
            EXPECT_THROW(ns::PropertyListSerialization::propertyListWithData(bytes), ns::Exception);
        else
            EXPECT_NO_THROW(ns::PropertyListSerialization::propertyListWithData(bytes));
    }
    // A dictionary whose file names one key twice holds only the later value,
    // and is measured by what it holds: a huge tree it dropped costs nothing.
    for (bool hugeValueKept : {false, true}) {
        SCOPED_TRACE(hugeValueKept);
        // Object numbers in the file: 0 is the dictionary, 1 the key, 2 the integer and 3 the
        // first shared level. The dictionary lists its two key references, both 1, before its two
        // values.
        const std::uint8_t huge = 3, leaf = 2;
        std::vector<std::vector<std::uint8_t>> objects{
            {0xD2, 1, 1, hugeValueKept ? leaf : huge, hugeValueKept ? huge : leaf},
            {0x51, 'k'},
            {0x10, 0x00}};
        for (int i = 0; i < levels; ++i) {
            // Level i is object 3 + i and points twice at the next one. The last, object 42,
            // points at the integer instead.
            const auto next = static_cast<std::uint8_t>(i + 1 < levels ? huge + i + 1 : leaf);
            objects.push_back({0xA2, next, next});
        }
        const std::vector<std::uint8_t> bytes = binaryPropertyList(objects);
        if (hugeValueKept)
            EXPECT_THROW(ns::PropertyListSerialization::propertyListWithData(bytes), ns::Exception);
        else
            EXPECT_EQ(ns::PropertyListSerialization::propertyListWithData(bytes)->description(),
                      "{\n    k = 0;\n}");
    }
}

TEST(SharedObjectGraph, EqualityComparesEachSharedPairOnce) {
    // The graphs are built separately, so comparing pointers at the top settles nothing. The third
    // differs in its leaf alone, which forces the comparison down to the last level.
    Ref<ns::Array> a = sharedLevels(levels, 1), b = sharedLevels(levels, 1), c = sharedLevels(levels, 2);
    EXPECT_TRUE(a->isEqual(b.get()));
    EXPECT_FALSE(a->isEqual(c.get()));
    auto inDictionary = [](ns::Object* value) {
        auto d = ns::make<ns::MutableDictionary>();
        d->setObjectForKey(value, "k");
        d->setObjectForKey(value, "l");
        return d;
    };
    EXPECT_TRUE(inDictionary(a.get())->isEqual(inDictionary(b.get()).get()));
    EXPECT_FALSE(inDictionary(a.get())->isEqual(inDictionary(c.get()).get()));
}

TEST(SharedObjectGraph, TextWritersRefuseAndBinaryWriterKeepsTheSharing) {
    Ref<ns::Array> graph = sharedLevels(levels, 1);
    for (auto format : {ns::PropertyListFormat::XML, ns::PropertyListFormat::OpenStep}) {
        std::string reason =
            reasonOf([&] { ns::PropertyListSerialization::dataWithPropertyList(graph.get(), format); },
                     ns::NSInvalidArgumentException);
        EXPECT_NE(reason.find("shares them so often"), std::string::npos) << reason;
    }
    auto binary =
        ns::PropertyListSerialization::dataWithPropertyList(graph.get(), ns::PropertyListFormat::Binary);
    // The binary form stores an object once and refers to it by number, so 42 objects are written
    // where text would have to spell out every occurrence.
    EXPECT_LT(binary->length(), 400u);
}

TEST(SharedObjectGraph, DescriptionIsCutShort) {
    std::string text = sharedLevels(levels, 1)->description();
    // The limit is 4,194,304 characters, far below what the full tree would need. A graph of two
    // levels must come out whole, without the dots.
    EXPECT_LT(text.size(), std::size_t(1) << 22);
    EXPECT_NE(text.find("..."), std::string::npos);
    EXPECT_EQ(sharedLevels(2, 1)->description().find("..."), std::string::npos);
}

TEST(SharedObjectGraph, DefaultsRefuseToSaveItAndSaveTheOtherDomains) {
    ScratchFolder dir;
    auto defaults = ns::make<ns::UserDefaults>("org.quivera.tests", dir.path());
    ns::LogCapture log;
    defaults->setObjectForKey(sharedLevels(levels, 1).get(), "graph");
    auto global = ns::make<ns::MutableDictionary>();
    global->setObjectForKey(ns::String::with("kept"), "AppleLanguage");
    defaults->setPersistentDomainForName(global.get(), ns::NSGlobalDomain);
    // Setting the graph succeeds; the refusal comes when saving. The result is false because one
    // domain failed, yet the global domain must still reach its file, and no file may appear for
    // the refused one.
    EXPECT_FALSE(defaults->synchronize());
    EXPECT_TRUE(log.contains("Cannot save the defaults domain org.quivera.tests"));
    EXPECT_TRUE(std::filesystem::exists(dir / ".GlobalPreferences.plist"));
    EXPECT_FALSE(std::filesystem::exists(dir / "org.quivera.tests.plist"));
}

} // namespace
