/*
 * Holds one value as a leaf of an expression tree and lets it be edited, retyped, archived and
 * described as text. Values that come in through the constructor, the setter or an archive are
 * copied first, while evaluation hands out the stored object itself. Text edits and class changes
 * share one parser, chosen by the target class, and both end in setConstantValue. An archived
 * value is searched for expressions before it is accepted.
 */
#include "QVKExpression/KLTConstantValueExpression.h"

#include "QVKExpression/Object+KLTEffectiveClass.h"
#include "QVKFoundation/Object+KLTStructuredDescription.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Set.h"

#include <unordered_set>

NS_DEFINE_CLASS(KLTConstantValueExpression)

void KLTConstantValueExpression::describeClass(ns::ClassBuilder<KLTConstantValueExpression>& b) {
    b.version(1);
    NS_METHODS(b, setConstantValue, setConstantValueString);
}

using namespace ns;

namespace {

Ref<Object> copyOf(Object* value) {
    return value ? value->copy() : nullptr;
}

// What the class's initWithString: makes of the text; nil when it cannot.
Ref<Object> valueFromString(Class* cls, const std::string& text) {
    // More specific classes are tested before their parents: a MutableString also passes the
    // String test, so testing String first would produce an immutable value for it.
    if (cls->isSubclassOfClass(DecimalNumber::classObject()))
        return DecimalNumber::decimalNumberWithString(text);
    if (cls->isSubclassOfClass(MutableString::classObject())) return make<MutableString>(text);
    if (cls->isSubclassOfClass(String::classObject())) return String::with(text);
    if (cls->isSubclassOfClass(CalendarDate::classObject())) return CalendarDate::dateWithString(text);
    // The text is parsed as a calendar date and only its moment is kept, as seconds since the
    // reference date. Text that gives no calendar date gives nil.
    if (cls->isSubclassOfClass(Date::classObject())) {
        Ref<CalendarDate> date = CalendarDate::dateWithString(text);
        return date ? Date::dateWithTimeIntervalSinceReferenceDate(date->timeIntervalSinceReferenceDate())
                    : nullptr;
    }
    // For any other class the callers differ: setConstantValueString keeps the old value, while
    // setExpressionValueClass takes a fresh instance.
    return nullptr;
}

// Whether the value is or holds an expression, through arrays, sets and dictionaries.
bool holdsExpression(Object* value, std::unordered_set<const Object*>& visited) {
    // visited makes the search end on cyclic containers and look at shared items once. An object
    // met again answers false because its first visit already reports any expression it holds.
    if (!value || !visited.insert(value).second) return false;
    if (ns::dynamicCast<KLTExpression>(value)) return true;
    if (auto* array = ns::dynamicCast<Array>(value)) {
        for (const auto& item : *array)
            if (holdsExpression(item.get(), visited)) return true;
    } else if (auto* set = ns::dynamicCast<Set>(value)) {
        for (const auto& item : set->items())
            if (holdsExpression(item.get(), visited)) return true;
    } else if (auto* dictionary = ns::dynamicCast<Dictionary>(value)) {
        // Keys are searched as well as items, since either can hold an expression.
        for (const auto& [key, item] : dictionary->entries())
            if (holdsExpression(key.get(), visited) || holdsExpression(item.get(), visited)) return true;
    }
    return false;
}

} // namespace

KLTConstantValueExpression::KLTConstantValueExpression() : value_(DecimalNumber::zero()) {}

KLTConstantValueExpression::KLTConstantValueExpression(Object* value) : value_(copyOf(value)) {}

Ref<Object> KLTConstantValueExpression::copy() const {
    // The instance comes from isa(), so a subclass copies as itself; its initial value is then
    // replaced by a copy of this one.
    auto copy = dynamicCast<KLTConstantValueExpression>(const_cast<Class*>(isa())->createInstance());
    copy->value_ = copyOf(value_.get());
    return copy;
}

void KLTConstantValueExpression::encodeWithCoder(Coder* coder) const {
    super::encodeWithCoder(coder);
    encodeClassMark(coder, "KLTConstantValueExpression");
    // Keyed archives find the value by name, others by position, so initWithCoder must choose the
    // same branch and read at the same point.
    if (coder->allowsKeyedCoding())
        coder->encodeObject(value_.get(), "KLT.constantValue");
    else
        coder->encodeObject(value_.get());
}

Ref<Object> KLTConstantValueExpression::initWithCoder(Coder* coder) {
    super::initWithCoder(coder);
    Ref<Object> value =
        coder->allowsKeyedCoding() ? coder->decodeObjectForKey("KLT.constantValue") : coder->decodeObject();
    // A constant is a value, never a tree: an archive that puts an expression
    // there could make the constant part of its own value.
    std::unordered_set<const Object*> visited;
    if (holdsExpression(value.get(), visited))
        raise(NSInvalidUnarchiveOperationException,
              "*** KLTConstantValueExpression archive holds an expression as its value");
    // Kept as the constant keeps any value, as its own copy: a value that
    // cannot be copied fails here, with the archive, not at a later copy.
    value_ = copyOf(value.get());
    return this;
}

void KLTConstantValueExpression::setConstantValue(Object* value) {
    // Setting the object already held needs no new copy.
    if (value == value_.get()) return;
    value_ = copyOf(value);
}

void KLTConstantValueExpression::setConstantValueString(const std::string& text) {
    // The current value's class decides how the text is read: "12" becomes a number in a decimal
    // constant but stays text in a string constant. Without a value the class is the decimal one.
    if (Ref<Object> value = valueFromString(expressionValueClass(), text)) setConstantValue(value.get());
}

Ref<Object> KLTConstantValueExpression::expressionValueWithObject(Object*, const Dictionary*) const {
    return value_;
}

void KLTConstantValueExpression::describeWithDictionary(MutableDictionary* dictionary) const {
    super::describeWithDictionary(dictionary);
    if (value_) dictionary->setObjectForKey(value_.get(), "constantValue");
}

std::string KLTConstantValueExpression::expressionDescription() const {
    return value_ ? value_->description() : "(null)";
}

Class* KLTConstantValueExpression::expressionValueClass() const {
    return value_ ? KLTEffectiveClass(value_->isa()) : DecimalNumber::classObject();
}

void KLTConstantValueExpression::setExpressionValueClass(Class* cls) {
    // A null class, or the class the value already has, leaves the value untouched.
    if (!cls || cls == expressionValueClass()) return;
    // A decimal 12.5 turned into a string becomes "12.5". If there is no value, or its text does
    // not suit the class, the class's default instance takes its place and the old value is lost.
    Ref<Object> value = value_ ? valueFromString(cls, value_->description()) : nullptr;
    if (!value) value = cls->createInstance();
    setConstantValue(value.get());
}

std::string KLTConstantValueExpression::expressionDefinition() const {
    // The text a user edits: none without a value, not the placeholder of formatting.
    return value_ ? value_->description() : std::string();
}
