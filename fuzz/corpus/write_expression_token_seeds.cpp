// Writes the seeds of fuzz_expression_merge_tokens: an expression token of a
// key path, one with a leaf of another page's token, forty levels of tokens
// each using the next one twice through one shared leaf, and tokens whose
// expressions come back to themselves (directly, through a second token, and
// below the top token). Built by hand against a tests build and run from the
// source folder by fuzz/corpus/make_corpus.sh, which names the plug-in.
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QVKExpression/KLTBinaryOperation.h"
#include "QVKExpression/KLTBinaryOperationExpression.h"
#include "QVKExpression/KLTExpressionOperation.h"
#include "support/ArchiveForgery.h"

#include "foundation/archives/Coder.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void write(const std::string& name, ns::Object* root) {
    const std::string folder = "fuzz/corpus/fuzz_expression_merge_tokens";
    std::filesystem::create_directories(folder);
    auto data = ns::KeyedArchiver::archivedDataWithRootObject(root);
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data->bytes()), static_cast<std::streamsize>(data->length()));
}

ns::Ref<ZNRMergeToken> expressionToken(const std::string& name, KLTExpression* expression) {
    ns::Class* cls = ns::Class::named("ZNRExpressionMergeToken");
    const ns::Method* method = cls->classMethodForSelector(ns::SEL("expressionMergeTokenWithName:expression:defaultLength:formatter:"));
    ns::Ref<ns::Object> text = ns::String::with(name), length = ns::Number::withUnsigned(20);
    ns::Object* args[] = {text.get(), expression, length.get(), nullptr};
    return ns::dynamicCast<ZNRMergeToken>(method->imp(cls, args));
}

ns::Ref<KLTExpression> tokenLeaf(ZNRMergeToken* token) {
    ns::Ref<ns::Object> leaf = ns::Class::named("ZNRMergeTokenExpression")->createInstance();
    return ns::dynamicCast<KLTExpression>(leaf->performSelector(ns::SEL("initWithMergeToken:"), token));
}

ns::Ref<KLTExpression> add(KLTExpression* left, KLTExpression* right) {
    return ns::make<KLTBinaryOperationExpression>(left, KLTSharedOperation<KLTBinaryAddOperation>(), right);
}

// Tokens that use one another in a ring: token i uses token i + 1, the last
// one uses token `back`.
void writeLoop(const std::string& name, int tokens, int back) {
    std::vector<ns::Ref<ns::Object>> forgedTokens(tokens), leaves(tokens);
    for (int i = 0; i < tokens; ++i) {
        auto token = ns::make<ArchiveForgery>();
        token->as = ns::Class::named("ZNRExpressionMergeToken");
        ns::Ref<ns::Object>* expression = &leaves[i];
        token->write = [expression, i](ns::Coder* coder) {
            ZNRMergeToken::mergeToken("Expression", "", ZNRValueClassNameDecimalNumber)->encodeWithCoder(coder);
            coder->encodeObject(ns::String::with("t" + std::to_string(i)).get(), "ZNRDisplayName");
            coder->encodeObject(expression->get(), "ZNRExpression");
        };
        forgedTokens[i] = ns::Ref<ns::Object>(token.get());
    }
    for (int i = 0; i < tokens; ++i) {
        auto leaf = ns::make<ArchiveForgery>();
        leaf->as = ns::Class::named("ZNRMergeTokenExpression");
        ns::Ref<ns::Object>* used = &forgedTokens[i + 1 < tokens ? i + 1 : back];
        leaf->write = [used](ns::Coder* coder) {
            coder->encodeBool(true, "KLTExpression");
            coder->encodeBool(true, "ZNRMergeTokenExpression");
            coder->encodeObject(used->get(), "ZNRMergeToken");
        };
        leaves[i] = ns::Ref<ns::Object>(leaf.get());
    }
    write(name, forgedTokens[0].get());
    for (auto& leaf : leaves) leaf = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    ns::Bundle* plugin = argc > 1 ? ns::Bundle::bundleWithPath(argv[1]) : nullptr;
    if (!plugin || !plugin->load(&error)) {
        std::fprintf(stderr, "usage: %s <ExpressionMergeTokens.qvengine>: %s\n", argv[0], error.c_str());
        return 1;
    }
    auto price = KLTExpression::expressionForKeyPath("price");
    write("key-path", expressionToken("price", price.get()).get());
    auto item = ZNRMergeToken::mergeToken("Item", "quantity", ZNRValueClassNameDecimalNumber);
    write("token-leaf", expressionToken("price + quantity", add(price.get(), tokenLeaf(item.get()).get()).get()).get());
    auto level = expressionToken("t0", price.get());
    for (int depth = 1; depth <= 40; ++depth) {
        auto leaf = tokenLeaf(level.get());
        level = expressionToken("t" + std::to_string(depth), add(leaf.get(), leaf.get()).get());
    }
    write("shared-forty-levels", level.get());
    writeLoop("loop-itself", 1, 0);
    writeLoop("loop-two", 2, 0);
    writeLoop("loop-below-top", 3, 1);
    return 0;
}
