#pragma once
// A list of labelled values of one property (a person's e-mail addresses,
// phones, addresses, URLs), each with an identifier that stays with it, and
// one of them primary.
#include "foundation/runtime/Object.h"
#include "foundation/text/String.h"

#include <string>
#include <vector>

namespace ns {

template <class T>
class ClassBuilder;

class NS_EXPORT MultiValue : public Object {
    NS_OBJECT(MultiValue, Object)
    static void describeClass(ClassBuilder<MultiValue>& b);

    std::size_t count() const { return entries_.size(); }
    // Nil (or the empty text) past the end.
    Object* valueAtIndex(std::size_t index) const;
    std::string labelAtIndex(std::size_t index) const;
    std::string identifierAtIndex(std::size_t index) const;
    // The index of the identifier, or NotFound.
    std::size_t indexForIdentifier(const std::string& identifier) const;
    // The primary entry's identifier; empty when there are no entries.
    std::string primaryIdentifier() const;
    // The first value with that label, or nil.
    Object* valueForLabel(const std::string& label) const;

    // Building: appends an entry and answers its identifier.
    std::string addValue(Ref<Object> value, std::string label);
    void setPrimaryIdentifier(std::string identifier) { primary_ = std::move(identifier); }

    std::string description() const override;

protected:
    MultiValue() = default;

private:
    struct Entry {
        std::string identifier;
        std::string label;
        Ref<Object> value;
    };
    std::vector<Entry> entries_;
    std::string primary_;
};

} // namespace ns
