#include "QVKiTunes/KLTStringUniquer.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTStringUniquer)

void KLTStringUniquer::describeClass(ns::ClassBuilder<KLTStringUniquer>& b) {
    NS_METHODS(b, uniqueStrings)
        .method("uniqueString:",
                static_cast<ns::Ref<ns::String> (KLTStringUniquer::*)(ns::Ref<ns::String>)>(&KLTStringUniquer::uniqueString));
}

// The set grows as needed; the capacity only says how many names are usual.
KLTStringUniquer::KLTStringUniquer(std::size_t capacity) { byText_.reserve(capacity); }

ns::Ref<ns::String> KLTStringUniquer::uniqueString(ns::Ref<ns::String> text) {
    if (!text) text = ns::String::with("");
    if (auto found = byText_.find(text->string()); found != byText_.end()) return found->second;
    auto copy = ns::dynamicCast<ns::MutableString>(text.get()) ? ns::String::with(text->string()) : text;
    uniqueSet_->addObject(copy.get());
    byText_.emplace(copy->string(), copy.get());
    return copy;
}

ns::String* KLTStringUniquer::uniqueString(std::string_view text) {
    if (auto found = byText_.find(text); found != byText_.end()) return found->second;
    auto made = ns::String::with(text);
    uniqueSet_->addObject(made.get());
    byText_.emplace(made->string(), made.get());
    return made.get();
}
