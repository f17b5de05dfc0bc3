#pragma once
// Shows a list as one line of text: "a, b and c", "a and b", with a string
// for the empty list, for nil and for missing members, and an optional limit
// after which the rest is left out ("a, b, ...").
#include "foundation/values/Formatter.h"

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT KLTArrayFormatter : public ns::Formatter {
    NS_OBJECT(KLTArrayFormatter, ns::Formatter)
    static void describeClass(ns::ClassBuilder<KLTArrayFormatter>& b);

    // Between members (", "), before the last of three or more (" and "), and
    // between the two members of a pair (" and ").
    const std::string& memberSeparator() const { return memberSeparator_; }
    void setMemberSeparator(const std::string& text) { memberSeparator_ = text; }
    const std::string& lastMemberSeparator() const { return lastMemberSeparator_; }
    void setLastMemberSeparator(const std::string& text) { lastMemberSeparator_ = text; }
    const std::string& pairSeparator() const { return pairSeparator_; }
    void setPairSeparator(const std::string& text) { pairSeparator_ = text; }
    const std::string& stringForEmpty() const { return stringForEmpty_; }
    void setStringForEmpty(const std::string& text) { stringForEmpty_ = text; }
    // 0: no limit. Otherwise a list longer than the limit shows its first
    // `limitCount` members, joined by the member separator, then the string for limit.
    long long limitCount() const { return limitCount_; }
    void setLimitCount(long long count) { limitCount_ = count < 0 ? 0 : count; }
    const std::string& stringForLimit() const { return stringForLimit_; }
    void setStringForLimit(const std::string& text) { stringForLimit_ = text; }
    const std::string& stringForNil() const { return stringForNil_; }
    void setStringForNil(const std::string& text) { stringForNil_ = text; }
    // Shown for a null member.
    const std::string& stringForNilMember() const { return stringForNilMember_; }
    void setStringForNilMember(const std::string& text) { stringForNilMember_ = text; }

    // Arrays; members as their text. Nil: the string for nil; other values nothing.
    std::optional<std::string> stringForObjectValue(ns::Object* value) const override;
    // An array of the members' texts (null for the string for nil members).
    // Refused for text shortened by the limit, which cannot be read back.
    ns::Ref<ns::Object> objectValueForString(const std::string& text, std::string* error) const override;

    ns::Ref<ns::Object> copy() const override { return ns::make<KLTArrayFormatter>(*this); }
    NS_CODING_SUPPORTED

protected:
    KLTArrayFormatter() = default;
    KLTArrayFormatter(const KLTArrayFormatter& other);

private:
    std::string memberSeparator_ = ", ", lastMemberSeparator_ = " and ", pairSeparator_ = " and ";
    std::string stringForEmpty_, stringForLimit_ = ", ...", stringForNil_, stringForNilMember_;
    long long limitCount_ = 0;
};
