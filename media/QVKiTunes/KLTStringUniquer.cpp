#include "QVKiTunes/KLTStringUniquer.h"

#include "foundation/ClassBuilder.h"

NS_DEFINE_CLASS(KLTStringUniquer)

void KLTStringUniquer::describeClass(ns::ClassBuilder<KLTStringUniquer>& b) {
    b.method("uniqueString:", &KLTStringUniquer::uniqueString)
        .method("uniqueStrings", &KLTStringUniquer::uniqueStrings);
}

// The set grows as needed; the capacity only says how many names are usual.
KLTStringUniquer::KLTStringUniquer(std::size_t) {}

ns::Ref<ns::String> KLTStringUniquer::uniqueString(ns::Ref<ns::String> text) {
    if (!text) text = ns::String::with("");
    if (auto* stored = uniqueSet_->member(text.get())) return static_cast<ns::String*>(stored);
    auto copy = dynamic_cast<ns::MutableString*>(text.get()) ? ns::String::with(text->string()) : text;
    uniqueSet_->addObject(copy.get());
    return copy;
}
