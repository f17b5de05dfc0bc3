// Archives exchanged with an independent writer and reader (Python's plistlib,
// tests/fixtures/keyed/make_fixtures.py), so that both directions hold to the
// platform's layout rather than to each other.
#include "KeyedArchiveTestClasses.h"

#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "foundation/time/Date.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/values/Dictionary.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"
#include "foundation/values/Set.h"
#include "foundation/text/String.h"
#include "foundation/values/Value.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using ns::Ref;

// Without QUIVERA_SOURCE_DIR the path is taken relative to the parent directory, which suits a run
// from a build directory directly below the sources.
std::string archiveFixturePath(const char* name) {
    const char* source = std::getenv("QUIVERA_SOURCE_DIR");
    return std::string(source ? source : "..") + "/tests/fixtures/keyed/" + name;
}

std::vector<std::uint8_t> readFixture(const char* name) {
    std::ifstream file(archiveFixturePath(name), std::ios::binary);
    // EXPECT is used because ASSERT cannot return from a function with a result. A missing file
    // records a failure and yields an empty vector, and the test carries on with that.
    EXPECT_TRUE(file) << archiveFixturePath(name);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Asks the independent reader to check an archive this program wrote.
void expectReadableByTheOtherReader(ns::Data* archive, const char* kind) {
    // The skip returns from this helper and marks the test as skipped, which is why the tests call
    // it last, after their own checks.
    if (std::system("python3 -c 'import plistlib' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not available";
    const char* home = std::getenv("QUIVERA_HOME");
    ASSERT_NE(home, nullptr);
    std::filesystem::create_directories(home);
    // The kind names the temporary file and also tells the script which contents to check for, so
    // it must be one the script knows.
    const std::filesystem::path path = std::filesystem::path(home) / (std::string("keyed-") + kind + ".bplist");
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the script opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(archive->bytes()), static_cast<std::streamsize>(archive->length()));
    // Single quotes keep a path containing spaces together as one shell argument.
    const std::string command = "python3 '" + archiveFixturePath("make_fixtures.py") + "' --check " + kind + " '" + path.string() + "'";
    // Exit status 0 means the script accepted the archive. As EXPECT does not return, the file is
    // removed even after a failure.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::filesystem::remove(path);
}

// States in code what values.bplist should decode to; the two must be changed together.
Ref<ns::Object> expectedValues() {
    auto values = ns::make<ns::MutableDictionary>();
    auto put = [&](const char* key, Ref<ns::Object> value) { values->setObjectForKey(value, key); };
    put("string", ns::String::with("h\xC3\xA9llo"));
    put("integer", ns::Number::withInt(-42));
    put("big", ns::Number::withInt(std::int64_t{1} << 40));
    put("real", ns::Number::withDouble(2.5));
    put("yes", ns::Number::withBool(true));
    put("data", ns::Data::with(std::string_view("\x00\x01\xfe", 3)));
    put("array", ns::make<ns::Array>(ns::Array::Storage{ns::String::with("a"), ns::Number::withInt(1)}));
    put("mutableArray", ns::make<ns::MutableArray>(ns::Array::Storage{ns::make<ns::Array>()}));
    put("mutableString", ns::make<ns::MutableString>("ms"));
    put("mutableData", ns::make<ns::MutableData>(std::vector<std::uint8_t>{'m', 'd'}));
    put("set", ns::make<ns::Set>(std::vector<Ref<ns::Object>>{ns::String::with("x"), ns::Number::withInt(2)}));
    put("null", ns::Null::null());
    put("date", ns::Date::dateWithTimeIntervalSinceReferenceDate(1000.5));
    put("point", ns::Value::with(ns::Point{1.5f, -2}));
    put("size", ns::Value::with(ns::Size{3, 4}));
    put("rect", ns::Value::with(ns::Rect{{1, 2}, {30, 40.5f}}));
    put("range", ns::Value::with(ns::Range{5, 6}));
    auto nested = ns::make<ns::MutableDictionary>();
    nested->setObjectForKey(ns::String::with("v"), "k");
    put("nested", nested->copy());
    put("decimal", ns::DecimalNumber::decimalNumberWithString("12.345"));
    put("shared1", ns::String::with("shared text"));
    put("shared2", ns::String::with("shared text"));
    return values;
}

TEST(KeyedArchiveFixtures, ValuesWrittenByAnotherWriterReadBackAndRewriteReadably) {
    const std::vector<std::uint8_t> bytes = readFixture("values.bplist");
    Ref<ns::Object> decoded = ns::KeyedUnarchiver::unarchiveObjectWithData(bytes);
    // The root must come back as a mutable dictionary; a plain one would fail the cast and stop
    // the test here.
    auto* values = ns::dynamicCast<ns::MutableDictionary>(decoded.get());
    ASSERT_NE(values, nullptr);
    EXPECT_TRUE(values->isEqual(expectedValues())) << values->description();
    for (const auto& [key, value] : *values) {
        SCOPED_TRACE(key->description());
        // Equality alone need not tell a mutable object from an immutable one, so each value's
        // class is compared too. The expected dictionary is rebuilt for each entry and lives until
        // the end of the statement.
        EXPECT_EQ(value->isa(), ns::dynamicCast<ns::Dictionary>(expectedValues().get())->objectForKey(key)->isa());
    }
    EXPECT_EQ(values->objectForKey("shared1"), values->objectForKey("shared2"));
    // Checks the kind of number as well as its value, so that a true value does not come back as
    // the integer 1.
    EXPECT_TRUE(ns::dynamicCast<ns::Number>(values->objectForKey("yes"))->isBoolean());
    EXPECT_TRUE(ns::dynamicCast<ns::Number>(values->objectForKey("real"))->isFloatingPoint());

    // Archives what was just decoded, not the expected values, so one round trip covers reading
    // and writing.
    expectReadableByTheOtherReader(ns::KeyedArchiver::archivedDataWithRootObject(decoded), "values");
}

TEST(KeyedArchiveFixtures, NodesWrittenByAnotherWriterReadBackAndRewriteReadably) {
    const std::vector<std::uint8_t> bytes = readFixture("nodes.bplist");
    // Holding the root keeps the decoded graph alive for the pointer comparisons below.
    auto root = ns::dynamicCast<katest::Node>(ns::KeyedUnarchiver::unarchiveObjectWithData(bytes));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "root");
    EXPECT_EQ(root->count, 7);
    // Stops here if either child is missing, since the lines below follow both pointers.
    ASSERT_TRUE(root->left && root->right);
    // The unknown subclass was read as its known superclass.
    EXPECT_EQ(root->right->isa(), katest::Node::classObject());
    EXPECT_EQ(root->right->name, "right");
    // The leaf is reached by two paths and must be decoded once: the same object, not two equal
    // ones.
    EXPECT_EQ(root->right->left.get(), root->left.get());
    // The reference back to the root must resolve to the root being returned, although the child
    // is decoded as part of it.
    EXPECT_EQ(root->right->parent, root.get());
    // Decoding an operation must give the program's one shared instance in place of a new object,
    // and both nodes must reach it.
    EXPECT_EQ(root->operation.get(), katest::Operation::shared());
    EXPECT_EQ(root->right->operation.get(), katest::Operation::shared());
    EXPECT_EQ(root->left->name, "leaf");
    EXPECT_EQ(root->left->count, -3);
    EXPECT_EQ(root->left->ratio, 0.5f);
    // Exact comparison is intended: binary archives store the double's bits, so no rounding is
    // allowed for.
    EXPECT_EQ(root->left->weight, 1e-9);
    EXPECT_TRUE(root->left->flag);

    expectReadableByTheOtherReader(ns::KeyedArchiver::archivedDataWithRootObject(root), "nodes");
}

} // namespace
