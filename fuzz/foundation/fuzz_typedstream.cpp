// libFuzzer target for the typedstream reader: any bytes must either read or
// raise ns::Exception, never crash, hang or allocate without bound.
//   build/fuzz/fuzz/fuzz_typedstream -max_total_time=300 corpus/ tests/fixtures/typedstream/
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Data.h"
#include "foundation/runtime/Exception.h"
#include "foundation/archives/Unarchiver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// An archivable class that reads every kind of typed value, so that archives
// naming it drive the reader through the coder interface as class readers do.
class FuzzRecord : public ns::Object {
    NS_OBJECT(FuzzRecord, ns::Object)
    bool supportsCoding() const override { return true; }
    ns::Ref<ns::Object> initWithCoder(ns::Coder* coder) override {
        if (coder->versionForClassName("FuzzRecord") > 0) {
            std::int32_t i = 0;
            std::uint32_t u = 0;
            std::int8_t c = 0;
            std::int16_t s = 0;
            float f = 0;
            double d = 0;
            std::string text;
            std::uint8_t bytes[4];
            coder->decodeValueOfObjCType("i", &i);
            coder->decodeValueOfObjCType("I", &u);
            coder->decodeValueOfObjCType("c", &c);
            coder->decodeValueOfObjCType("s", &s);
            coder->decodeValueOfObjCType("f", &f);
            coder->decodeValueOfObjCType("d", &d);
            coder->decodeValueOfObjCType("*", &text);
            coder->decodeValueOfObjCType("[4c]", bytes);
        }
        // Dropped at once: a record that held itself would be a reference cycle, which is the class's to avoid.
        coder->decodeObject();
        return this;
    }
};

NS_DEFINE_CLASS(FuzzRecord)

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    auto data = ns::make<ns::Data>(std::vector<std::uint8_t>(bytes, bytes + size));
    // Objects until the end, and as the library readers do: a version number first.
    for (bool versionFirst : {false, true}) {
        try {
            auto unarchiver = ns::Unarchiver::unarchiverIfTypedstream(data.get());
            if (!unarchiver) return 0;
            if (versionFirst) {
                std::int32_t version = 0;
                unarchiver->decodeValueOfObjCType("i", &version);
            }
            while (!unarchiver->isAtEnd()) unarchiver->decodeObject();
        } catch (const ns::Exception&) {
        }
    }
    return 0;
}
