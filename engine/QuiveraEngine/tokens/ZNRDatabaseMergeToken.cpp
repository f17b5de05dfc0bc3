#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"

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
