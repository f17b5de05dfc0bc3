/*
 * Holds one keyword as a dictionary with "Key" and "String", built from a whole dictionary or from
 * bare text. The text is kept as archived; only keyword() swaps the favourite marker for a
 * localised text, which the class initialiser loads into a shared string.
 */
#include "QVKiPhoto/Keyword.h"

#include "QVKiPhoto/KLTiPhotoFramework.h"
#include "QVKiPhoto/Key.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"

NS_DEFINE_CLASS(Keyword)

namespace {
// A function-local static is built on first use, so the initialiser can assign to it whenever it
// happens to run.
std::string& favoriteText() {
    static std::string text;
    return text;
}
void initializeKeyword() { favoriteText() = KLTiPhotoFramework::localizedString("_Favorite_", "Keyword"); }
} // namespace

void Keyword::describeClass(ns::ClassBuilder<Keyword>& b) {
    b.version(3).initialize(&initializeKeyword);
    NS_METHODS(b, key, keyValue, string, keyword);
}

ns::Ref<Keyword> Keyword::initWithDictionary(const ns::Dictionary* dictionary) {
    auto keyword = ns::make<Keyword>();
    keyword->setDictionary(dictionary);
    return keyword;
}

ns::Ref<Keyword> Keyword::initWithString(ns::Object* value) {
    if (auto* dictionary = ns::dynamicCast<ns::Dictionary>(value)) return initWithDictionary(dictionary);
    auto keyword = ns::make<Keyword>();
    if (auto* text = ns::dynamicCast<ns::String>(value))
        keyword->setObjectForKey(text, "String");
    else
        ns::Log("Don't know how to init %@ from %@'", keyword->className(), value);
    return keyword;
}

Key* Keyword::key() const { return ns::dynamicCast<Key>(objectForKey("Key")); }

// Without a key this answers nil, but a Key that holds no number still raises, because value()
// does.
ns::Ref<ns::Number> Keyword::keyValue() const {
    Key* k = key();
    return k ? ns::Number::withUnsigned(k->value()) : nullptr;
}

ns::Ref<ns::Object> Keyword::keyword() const {
    auto* text = ns::dynamicCast<ns::String>(string());
    // Only an exact match is replaced. string() still answers the marker itself, so code that
    // compares or stores keywords should use that and leave keyword() for display.
    if (text && text->isEqualToString("_Favorite_")) {
        classObject(); // the class initialisation reads the favourite text
        return ns::String::with(favoriteText());
    }
    return ns::Ref<ns::Object>(string());
}
