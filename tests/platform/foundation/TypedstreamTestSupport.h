#pragma once
// Helpers shared by the typedstream tests: hand-written archive bytes and a
// small archivable class with versions.
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/archives/Coder.h"
#include "foundation/values/Data.h"
#include "foundation/text/String.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace typedstream_test {

// Archive bytes spelled out: hex("84 01") appends bytes, text("NSString") appends characters.
class Bytes {
public:
    Bytes& hex(std::string_view digits) {
        std::string pair;
        for (char c : digits) {
            if (c == ' ') continue;
            pair += c;
            if (pair.size() == 2) {
                bytes_.push_back(static_cast<std::uint8_t>(std::stoi(pair, nullptr, 16)));
                pair.clear();
            }
        }
        return *this;
    }
    Bytes& text(std::string_view characters) {
        bytes_.insert(bytes_.end(), characters.begin(), characters.end());
        return *this;
    }
    Bytes& append(const Bytes& other) {
        bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
        return *this;
    }
    // The header of a little-endian ("streamtyped") or big-endian ("typedstream") archive.
    Bytes& header(bool littleEndian) {
        hex("04 0b").text(littleEndian ? "streamtyped" : "typedstream");
        return littleEndian ? hex("81 e8 03") : hex("81 03 e8");
    }
    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    ns::Ref<ns::Data> data() const { return ns::make<ns::Data>(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// An archivable record whose archive grew over its versions: version 3 added
// `flags`, version 4 a `weight` that version-3 readers leave unread.
class TSKeyword : public ns::Object {
    NS_OBJECT(TSKeyword, ns::Object)
    static void describeClass(ns::ClassBuilder<TSKeyword>& b) { b.version(3); }

    bool supportsCoding() const override { return true; }
    void encodeWithCoder(ns::Coder* coder) const override {
        const int version = coder->versionForClassName("TSKeyword");
        coder->encodeValueOfObjCType("i", &key);
        coder->encodeObject(name.get());
        if (version >= 3) coder->encodeValueOfObjCType("I", &flags);
        if (version >= 4) coder->encodeValueOfObjCType("d", &weight);
    }
    ns::Ref<ns::Object> initWithCoder(ns::Coder* coder) override {
        decodedVersion = coder->versionForClassName("TSKeyword");
        coder->decodeValueOfObjCType("i", &key);
        name = coder->decodeObject();
        if (decodedVersion >= 3) coder->decodeValueOfObjCType("I", &flags);
        return this;
    }

    std::int32_t key = 0;
    ns::Ref<ns::Object> name;
    std::uint32_t flags = 0;
    double weight = 0;
    int decodedVersion = -1;
};

// A class with one shared instance, which decoding hands back in place of the copy it read.
class TSSharedOperation : public ns::Object {
    NS_OBJECT(TSSharedOperation, ns::Object)
    static TSSharedOperation* shared();
    bool supportsCoding() const override { return true; }
    void encodeWithCoder(ns::Coder*) const override {}
    ns::Ref<ns::Object> initWithCoder(ns::Coder*) override { return this; }
    ns::Ref<ns::Object> awakeAfterUsingCoder(ns::Coder*) override { return shared(); }
};

void registerTestClasses();

} // namespace typedstream_test
