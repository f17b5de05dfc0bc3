/*
 * Makes and compares pairs of attribute names. A pair is directional: equality needs the same
 * source and the same destination.
 */
#include "QVKDataModeling/KLTJoin.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

NS_DEFINE_CLASS(KLTJoin)

void KLTJoin::describeClass(ns::ClassBuilder<KLTJoin>& b) {
    NS_METHODS(b, sourceAttributeName, destinationAttributeName);
}

ns::Ref<KLTJoin> KLTJoin::joinWithSourceAttributeName(std::string source, std::string destination) {
    auto join = ns::make<KLTJoin>();
    join->source_ = std::move(source);
    join->destination_ = std::move(destination);
    return join;
}

bool KLTJoin::isEqual(const ns::Object* other) const {
    auto* join = ns::dynamicCast<KLTJoin>(other);
    return join && join->source_ == source_ && join->destination_ == destination_;
}

// XOR ignores order, so (a = b) and (b = a) share a hash though they are unequal; equal joins
// still hash alike, which is what lookups need.
std::size_t KLTJoin::hash() const { return std::hash<std::string>{}(source_) ^ std::hash<std::string>{}(destination_); }

std::string KLTJoin::description() const { return ns::format("(%@ = %@)", source_, destination_); }
