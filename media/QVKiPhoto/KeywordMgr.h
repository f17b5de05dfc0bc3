#pragma once
// The library's keyword collection as archived: "KeywordList" or "UsedKeywords".
#include "foundation/runtime/Class.h"
#include "QVKiPhoto/KLTDictionaryRecord.h"
#include "foundation/values/Array.h"

class Keyword;

class NS_EXPORT KeywordMgr : public KLTDictionaryRecord {
    NS_OBJECT(KeywordMgr, ns::Object)
    static void describeClass(ns::ClassBuilder<KeywordMgr>& b);

    // Built once: Keyword elements as they are, others made with initWithString.
    ns::Array* keywords() const;
    std::size_t count() const { return keywords()->count(); }
    // The first keyword of "UsedKeywords" whose key equals `key`.
    Keyword* keywordForKeyNumber(ns::Object* key) const;

private:
    mutable ns::Ref<ns::Array> keywords_;
};
