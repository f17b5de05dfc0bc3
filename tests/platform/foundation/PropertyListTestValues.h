/*
 * Builds the values that the property list tests expect, reads the fixture files and wraps the
 * reader and writer in short calls. The same values exist in the Python script that makes the
 * fixtures, and plistlibReads hands it a written file together with a name to compare by. A value
 * changed here must therefore be changed there as well, and the fixtures made again.
 */
#pragma once
#include <unistd.h>
// The values of the plistlib fixtures (tests/fixtures/plist/make_fixtures.py),
// built here, and the means to read fixtures and let plistlib check files.
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/text/String.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plisttest {

using ns::Ref;

inline Ref<ns::Object> str(std::string_view s) { return ns::String::with(s); }
// Takes signed values only; numbers above INT64_MAX are made with ns::Number::withUnsigned in the
// tests.
inline Ref<ns::Object> integer(std::int64_t v) { return ns::Number::withInt(v); }
inline Ref<ns::Object> real(double v) { return ns::Number::withDouble(v); }
inline Ref<ns::Object> boolean(bool v) { return ns::Number::withBool(v); }

inline Ref<ns::Object> array(std::initializer_list<Ref<ns::Object>> items) {
    return ns::make<ns::Array>(ns::Array::Storage(items.begin(), items.end()));
}

// Entries are given as key and value, while setObjectForKey takes the value first. They are added
// in the order listed, which the tests of written text rely on.
inline Ref<ns::MutableDictionary> dict(std::initializer_list<std::pair<const char*, Ref<ns::Object>>> entries) {
    auto d = ns::make<ns::MutableDictionary>();
    for (const auto& [key, value] : entries) d->setObjectForKey(value.get(), key);
    return d;
}

inline Ref<ns::Object> sampleValue() {
    // A hundred bytes, 0 to 99, are too many for the short count in a binary marker, so the longer
    // form is used too.
    std::vector<std::uint8_t> hundred;
    for (int i = 0; i < 100; ++i) hundred.push_back(static_cast<std::uint8_t>(i));
    // The integers sit on the edges of the stored widths: 255, 65535 and 4294967295 are the
    // largest that fit one, two and four bytes.
    return dict({
        {"string", str("plain")},
        {"empty", str("")},
        {"markup", str("Tom & Jerry <live> \"quoted\" 'single'")},
        {"unicode", str("Bj\xC3\xB6rk \xE2\x80\x93 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\x9F\x8E\xB5")},
        {"long ascii", str("a string longer than fourteen characters")},
        {"zero", integer(0)},
        {"small", integer(7)},
        {"byte", integer(255)},
        {"two bytes", integer(65535)},
        {"four bytes", integer(4294967295)},
        {"negative", integer(-1)},
        {"int64 max", integer(INT64_MAX)},
        {"int64 min", integer(INT64_MIN)},
        {"uint64 max", ns::Number::withUnsigned(UINT64_MAX)},
        {"real", real(1.5)},
        {"tiny", real(1e-300)},
        {"pi", real(3.141592653589793)},
        {"negative real", real(-2.25)},
        {"yes", boolean(true)},
        {"no", boolean(false)},
        {"data", ns::make<ns::Data>(hundred)},
        {"empty data", ns::make<ns::Data>()},
        {"array", array({str("one"), integer(2), real(3.0), boolean(false), array({str("nested"), dict({{"deep", str("value")}})})})},
        {"empty array", array({})},
        {"empty dict", dict({})},
        {"dict", dict({{"a", str("A")}, {"b", array({str("B")})}})},
    });
}

// More than 256 distinct objects, so binary references need two bytes, next to ten equal strings
// made as separate calls, which a writer can store once.
inline Ref<ns::Object> wideValue() {
    auto items = ns::make<ns::MutableArray>();
    for (int i = 0; i < 300; ++i) items->addObject(ns::String::with("item " + std::to_string(i)));
    auto shared = ns::make<ns::MutableArray>();
    for (int i = 0; i < 10; ++i) shared->addObject(ns::String::with("same"));
    return dict({{"items", items}, {"shared", shared}});
}

inline std::string sourcePath(const std::string& relative) {
    // Without the variable the source tree is taken to be the parent of the working directory.
    const char* root = std::getenv("QUIVERA_SOURCE_DIR");
    return std::string(root ? root : "..") + "/" + relative;
}

// A file that cannot be opened gives an empty vector and no error, so a wrong path shows up only
// later, when the bytes are read.
inline std::vector<std::uint8_t> fixture(const std::string& name) {
    std::ifstream in(sourcePath("tests/fixtures/plist/" + name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The optional format receives which of the forms the reader recognized.
inline Ref<ns::Object> read(std::string_view text, ns::PropertyListFormat* format = nullptr) {
    return ns::PropertyListSerialization::propertyListWithData(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), format);
}

inline Ref<ns::Object> read(const std::vector<std::uint8_t>& bytes, ns::PropertyListFormat* format = nullptr) {
    return ns::PropertyListSerialization::propertyListWithData(bytes, format);
}

inline std::string write(ns::Object* plist, ns::PropertyListFormat format) {
    // Copied into a string because the view points into the returned data object, which may be
    // gone once this statement ends.
    return std::string(ns::PropertyListSerialization::dataWithPropertyList(plist, format)->view());
}

// Whether Python's plistlib reads `bytes` as the fixture value `name`;
// nullopt when python3 with plistlib is not available.
inline std::optional<bool> plistlibReads(const std::string& name, std::string_view bytes) {
    if (std::system("python3 -c 'import plistlib' >/dev/null 2>&1") != 0) return std::nullopt;
    const char* home = std::getenv("QUIVERA_HOME");
    // Tests run in parallel processes sharing one home: each writes its own file.
    std::string path = std::string(home ? home : "/tmp") + "/plistlib-check-" + name + "-" + std::to_string(getpid());
    std::system(("mkdir -p '" + std::string(home ? home : "/tmp") + "'").c_str());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Python opens it.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::string command = "python3 '" + sourcePath("tests/fixtures/plist/make_fixtures.py") + "' --check " + name + " '" + path + "'";
    // An exit status of 0 means a match; a failing script counts as false, unlike a missing
    // python3.
    return std::system(command.c_str()) == 0;
}

} // namespace plisttest
