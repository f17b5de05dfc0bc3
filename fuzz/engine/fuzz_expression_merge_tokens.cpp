// An archived merge token, as documents and the pasteboard carry expression
// tokens and the merge-token leaves of their expressions: any bytes give a
// token or an ns::Exception. A token read is worked out over a record, copied
// and archived again; the copy and the token read back give the same value,
// and none of it may overflow the stack or take time or memory beyond the
// archive's size (tokens that use themselves are refused when read, tokens
// shared at every level are worked out and copied once).
//
// The token classes come from the built engine plug-in, loaded as the program loads it.
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Dictionary.h"

#include "../FuzzFiles.h"

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

namespace {

void loadExpressionTokens() {
    std::string error;
    ns::Bundle* bundle = ns::Bundle::bundleWithPath(QUIVERA_EXPRESSION_MERGE_TOKENS_PLUGIN);
    if (!bundle || !bundle->load(&error) || !ns::Class::named("ZNRExpressionMergeToken")) {
        std::fprintf(stderr, "cannot load the expression tokens from %s: %s\n", QUIVERA_EXPRESSION_MERGE_TOKENS_PLUGIN,
                     error.c_str());
        std::abort();
    }
}

std::string printed(ZNRMergeToken* token, ns::Object* record) {
    try {
        return ZNRMergePageSet::pageSet(nullptr, 2, record)->stringForMergeToken(token);
    } catch (const ns::Exception& e) {
        return "raised " + e.name();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool loaded = (ns::setLogSink([](const std::string&) {}), loadExpressionTokens(), true);
    (void)loaded;
    ns::Ref<ZNRMergeToken> token;
    try {
        token = ns::dynamicCast<ZNRMergeToken>(ns::KeyedUnarchiver::unarchiveObjectWithData(std::span(bytes, size)));
    } catch (const ns::Exception&) {
        return 0;
    }
    if (!token) return 0;
    auto record = ns::make<ns::MutableDictionary>();
    record->setObjectForKey(ns::DecimalNumber::withInt(3).get(), "price");
    record->setObjectForKey(ns::DecimalNumber::withInt(4).get(), "quantity");
    const std::string value = printed(token.get(), record.get());
    (void)token->description();
    auto copy = ns::dynamicCast<ZNRMergeToken>(token->copy());
    if (!copy || printed(copy.get(), record.get()) != value) std::abort();
    ns::Ref<ZNRMergeToken> again;
    try {
        again = ns::dynamicCast<ZNRMergeToken>(
            ns::KeyedUnarchiver::unarchiveObjectWithData(ns::KeyedArchiver::archivedDataWithRootObject(copy.get()).get()));
    } catch (const ns::Exception&) {
        // A token may hold what archives one way only (a formatter it cannot write).
        return 0;
    }
    if (again && printed(again.get(), record.get()) != value) std::abort();
    return 0;
}
