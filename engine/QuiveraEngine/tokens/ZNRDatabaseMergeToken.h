#pragma once
// An attribute of a database entity's record (a model's entity, a plug-in's
// records). Its value is read from the page set's record like any token's;
// plug-ins subclass it to name the database they read (databaseName).
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

class NS_EXPORT ZNRDatabaseMergeToken : public ZNRMergeToken {
    NS_OBJECT(ZNRDatabaseMergeToken, ZNRMergeToken)
    static void describeClass(ns::ClassBuilder<ZNRDatabaseMergeToken>& b);

    static ns::Ref<ZNRDatabaseMergeToken> databaseMergeToken(std::string entityName, std::string keyPath,
                                                             std::string valueClassName);
    // The database (a resource name) the entity belongs to; empty for the document's own.
    virtual std::string databaseName() const { return {}; }

    ns::Ref<ns::Object> copy() const override { return ns::Ref<ZNRDatabaseMergeToken>::adopt(new ZNRDatabaseMergeToken(*this)); }

protected:
    ZNRDatabaseMergeToken() = default;
    ZNRDatabaseMergeToken(const ZNRDatabaseMergeToken& other) = default;
};
