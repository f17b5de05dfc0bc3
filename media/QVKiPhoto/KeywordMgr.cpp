/*
 * Presents archived keywords as Keyword objects and finds one by its key. The full list is built
 * on first request and kept, so later changes to the underlying dictionary do not show in it; the
 * lookup by key reads "UsedKeywords" afresh each time.
 */
#include "QVKiPhoto/KeywordMgr.h"

#include "QVKiPhoto/Key.h"
#include "QVKiPhoto/Keyword.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KeywordMgr)

void KeywordMgr::describeClass(ns::ClassBuilder<KeywordMgr>& b) {
    b.version(1);
    NS_METHODS(b, keywords, count);
}

ns::Array* KeywordMgr::keywords() const {
    if (keywords_) return keywords_.get();
    auto* list = ns::dynamicCast<ns::Array>(objectForKey("KeywordList"));
    // The fallback applies only when "KeywordList" is not an array; an empty array counts as
    // present and gives no keywords.
    if (!list) list = ns::dynamicCast<ns::Array>(objectForKey("UsedKeywords"));
    auto made = ns::make<ns::MutableArray>();
    if (list) {
        for (const auto& element : *list) {
            if (auto* keyword = ns::dynamicCast<Keyword>(element.get()))
                made->addObject(keyword);
            else
                made->addObject(Keyword::initWithString(element.get()).get());
        }
    }
    keywords_ = ns::Ref<ns::Array>(made.get());
    return keywords_.get();
}

Keyword* KeywordMgr::keywordForKeyNumber(ns::Object* key) const {
    auto* used = ns::dynamicCast<ns::Array>(objectForKey("UsedKeywords"));
    if (!used || !key) return nullptr;
    // Accepts a Key or a number; any other object becomes key 0 through initWithKeyValue.
    ns::Ref<Key> wanted = ns::dynamicCast<Key>(key);
    if (!wanted) wanted = Key::initWithKeyValue(key);
    for (const auto& element : *used) {
        // Plain strings in the list are passed over here, although keywords() would convert them.
        auto* keyword = ns::dynamicCast<Keyword>(element.get());
        if (keyword && keyword->key() && keyword->key()->isEqual(wanted.get())) return keyword;
    }
    return nullptr;
}
