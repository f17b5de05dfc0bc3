#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"

#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRDatabaseMergeToken)

void ZNRDatabaseMergeToken::describeClass(ns::ClassBuilder<ZNRDatabaseMergeToken>& b) { NS_METHODS(b, databaseName); }

ns::Ref<ZNRDatabaseMergeToken> ZNRDatabaseMergeToken::databaseMergeToken(std::string entityName, std::string keyPath,
                                                                         std::string valueClassName) {
    auto token = ns::make<ZNRDatabaseMergeToken>();
    token->setEntityName(std::move(entityName));
    token->setKeyPath(std::move(keyPath));
    token->setValueClassName(std::move(valueClassName));
    return token;
}

// Every token class makes its own kind from another token: the group token
// source turns a group item's token into a database group token this way.
NS_DEFINE_CATEGORY(ZNRRegisterDatabaseMergeTokenCopies) {
    ns::Category<ZNRMergeToken>().classMethod(
        "databaseMergeTokenWithDatabaseMergeToken:templateString:",
        +[](ns::Class* tokenClass, ZNRMergeToken* token, std::string templateString) {
            return ZNRMergeToken::mergeTokenOfClassWithMergeToken(tokenClass, token, std::move(templateString));
        });
}
