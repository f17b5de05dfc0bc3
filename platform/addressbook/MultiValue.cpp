/*
 * Keeps labelled values in the order they were added and finds them by index, identifier or label.
 * Entries are only appended, so an index and its identifier stay valid for the object's life.
 */
#include "addressbook/MultiValue.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/values/Geometry.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(MultiValue, "ABMultiValue")

void MultiValue::describeClass(ClassBuilder<MultiValue>& b) {
    NS_METHODS(b, count, valueAtIndex, labelAtIndex, identifierAtIndex, indexForIdentifier, primaryIdentifier,
               valueForLabel);
}

Object* MultiValue::valueAtIndex(std::size_t index) const {
    return index < entries_.size() ? entries_[index].value.get() : nullptr;
}

std::string MultiValue::labelAtIndex(std::size_t index) const {
    return index < entries_.size() ? entries_[index].label : std::string();
}

std::string MultiValue::identifierAtIndex(std::size_t index) const {
    return index < entries_.size() ? entries_[index].identifier : std::string();
}

std::size_t MultiValue::indexForIdentifier(const std::string& identifier) const {
    // A linear scan, which also serves primaryIdentifier().
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].identifier == identifier) return i;
    return NotFound;
}

std::string MultiValue::primaryIdentifier() const {
    // The primary may be unset or name no entry; the first entry then stands in, so primary "5"
    // among "0" and "1" gives "0".
    if (indexForIdentifier(primary_) != NotFound) return primary_;
    return entries_.empty() ? std::string() : entries_.front().identifier;
}

Object* MultiValue::valueForLabel(const std::string& label) const {
    for (const auto& entry : entries_)
        if (entry.label == label) return entry.value.get();
    return nullptr;
}

std::string MultiValue::addValue(Ref<Object> value, std::string label) {
    // The count before appending is the identifier: the first entry gets "0", the third "2".
    // Removing entries would break this, as a count could then repeat.
    std::string identifier = format("%@", entries_.size());
    entries_.push_back({identifier, std::move(label), std::move(value)});
    return identifier;
}

std::string MultiValue::description() const {
    std::string text = "(";
    // The opening bracket alone has size 1, so only later entries get a comma: "(Home: x, Work:
    // y)".
    for (const auto& entry : entries_)
        text += format("%@%@: %@", text.size() > 1 ? ", " : "", entry.label, entry.value);
    return text + ")";
}

} // namespace ns
