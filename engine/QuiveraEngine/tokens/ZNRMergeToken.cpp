/*
 * Carries a merge token from its key path to printed text. displayName and templateString derive
 * the label and placeholder when none is set, attributedStringWithMergeToken puts the token on one
 * character, and at print time valueInPageSet fetches the record's value for stringForValue to
 * turn into text. Missing keys and values become nil on the way and an empty string at the end, so
 * a gap in a record leaves a blank. The fields are listed by hand in the copy constructor,
 * mergeTokenOfClassWithMergeToken, encodeWithCoder and initWithCoder, so a new field has to be
 * entered in all four.
 */
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "QVKFoundation/formatters/Formatter+KLTFormatterAdditions.h"

#include "appkit/AttributedString.h"
#include "appkit/Pasteboard.h"
#include "foundation/archives/Coder.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/time/Date.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"

#include <cctype>
#include <charconv>
#include <cmath>

NS_DEFINE_CLASS(ZNRMergeToken)

void ZNRMergeToken::describeClass(ns::ClassBuilder<ZNRMergeToken>& b) {
    b.version(1);
    NS_METHODS(b, longDisplayName, valueClassDisplayName, hasImageValueClass, formattedTemplateString,
               formatterDisplayName, addAttributesForMergeToken, writeToPasteboard, mergeTokenFromPasteboard)
        .classMethod("attributedStringWithMergeToken:inZone:inset:",
                     +[](ZNRMergeToken* token, ns::Object*, bool inset) {
                         // The second argument is there for the registered signature only and is
                         // ignored.
                         return attributedStringWithMergeTokenInset(token, inset);
                     })
        .classMethod("widthForWidth:valueClassName:", &ZNRMergeToken::widthForWidth)
        NS_MEMBERS(defaultDateLength, defaultTimeLength)
        .classMethod("sizeForAttributedString:maxCharacters:widthScaling:", &ZNRMergeToken::sizeForAttributedString)
        .classMethod("sizeForAttributedString:maxCharacters:maxWidth:", &ZNRMergeToken::sizeForAttributedStringMaxWidth)
        NS_PROPERTIES((displayName, setDisplayName), (templateString, setTemplateString))
        .method("compareDisplayName:", &ZNRMergeToken::compareDisplayName)
        NS_PROPERTIES((entityName, setEntityName), (keyPath, setKeyPath), (valueClassName, setValueClassName),
                      (defaultLength, setDefaultLength), (formatter, setFormatter));
}

// The ns::Object base is started afresh instead of being copied from `other`; only the token's own
// fields carry over.
ZNRMergeToken::ZNRMergeToken(const ZNRMergeToken& other)
    : ns::Object(), entityName_(other.entityName_), keyPath_(other.keyPath_), valueClassName_(other.valueClassName_),
      displayName_(other.displayName_), templateString_(other.templateString_), defaultLength_(other.defaultLength_) {
    // The formatter is copied, not shared, so that changing the copy's formatter leaves this
    // token's output alone. copy() answers a plain object, hence the cast.
    if (other.formatter_)
        formatter_ = ns::dynamicCast<ns::Formatter>(other.formatter_->copy());
}

ns::Ref<ZNRMergeToken> ZNRMergeToken::mergeToken(std::string entityName, std::string keyPath,
                                                 std::string valueClassName, std::string displayName) {
    auto token = ns::make<ZNRMergeToken>();
    token->entityName_ = std::move(entityName);
    token->keyPath_ = std::move(keyPath);
    token->valueClassName_ = std::move(valueClassName);
    token->displayName_ = std::move(displayName);
    return token;
}

// Creates the instance through the runtime class, because the copy constructor could only make a
// token of its own class, and then fills in the fields one by one.
ns::Ref<ZNRMergeToken> ZNRMergeToken::mergeTokenOfClassWithMergeToken(ns::Class* tokenClass,
                                                                     const ZNRMergeToken* token,
                                                                     std::string templateString) {
    if (!token)
        ns::raise(ns::NSInvalidArgumentException, "a token of another class needs a token to copy");
    // A nil class and a class outside the token family both end as nil here, so the one check
    // below refuses them together with an instance that could not be created.
    auto made = tokenClass && tokenClass->isSubclassOfClass(classObject())
                    ? ns::dynamicCast<ZNRMergeToken>(tokenClass->createInstance())
                    : nullptr;
    if (!made)
        ns::raise(ns::NSInvalidArgumentException, "%s makes no merge token", tokenClass ? tokenClass->name() : std::string("nil"));
    made->entityName_ = token->entityName_;
    made->keyPath_ = token->keyPath_;
    made->valueClassName_ = token->valueClassName_;
    made->displayName_ = token->displayName_;
    made->defaultLength_ = token->defaultLength_;
    if (token->formatter_)
        made->formatter_ = ns::dynamicCast<ns::Formatter>(token->formatter_->copy());
    // The template is the caller's even when empty; an empty one makes templateString() build it
    // from the display name.
    made->templateString_ = std::move(templateString);
    return made;
}

ns::Ref<ZNRMergeToken> ZNRMergeToken::mergeTokenFromPasteboard(ns::Pasteboard* pasteboard) {
    if (!pasteboard)
        return nullptr;
    auto data = pasteboard->dataForType(QuiveraEngineMergeTokenPasteboardType);
    if (!data)
        return nullptr;
    // Another program may have put anything there: what does not read back as
    // a token is no token.
    try {
        // An archive that reads well but holds some other object gives nil through the cast. A
        // token archive with a field of the wrong type raises in initWithCoder and ends in the
        // catch below.
        return ns::dynamicCast<ZNRMergeToken>(ns::KeyedUnarchiver::unarchiveObjectWithData(data.get()));
    } catch (const ns::Exception&) {
        return nullptr;
    }
}

// Offers the token twice: as an archive that mergeTokenFromPasteboard reads back, and as its
// padded template text for programs that take only plain text.
bool ZNRMergeToken::writeToPasteboard(ns::Pasteboard* pasteboard) const {
    if (!pasteboard)
        return false;
    auto data = ns::KeyedArchiver::archivedDataWithRootObject(const_cast<ZNRMergeToken*>(this));
    // Both types are declared before any data is set, as a pasteboard takes data only for types
    // already declared.
    pasteboard->declareTypes({QuiveraEngineMergeTokenPasteboardType, "NSStringPboardType"}, nullptr);
    // The text is set only if the archive went in, and the answer is true only if both did.
    return pasteboard->setData(data.get(), QuiveraEngineMergeTokenPasteboardType) &&
           pasteboard->setString(formattedTemplateString(), "NSStringPboardType");
}

// Builds the name in one pass over the key, opening a new word at an underscore, a hyphen, "vCard"
// or a capital after a lower-case letter. "home_phone" gives "Home Phone" and "isCompanyvCard"
// gives "Is Company vCard".
std::string ZNRMergeToken::displayNameForKey(std::string_view key) {
    // "vCard" is one word that starts in lower case, so the case change inside
    // it is no word break and none marks its start ("isCompanyvCard").
    constexpr std::string_view vCard = "vCard";
    std::string name;
    for (std::size_t i = 0; i < key.size(); ++i) {
        char c = key[i];
        // Near the end of the key substr answers fewer characters, which simply compare unequal.
        if (key.substr(i, vCard.size()) == vCard) {
            if (!name.empty() && name.back() != ' ')
                name += ' ';
            name += vCard;
            // One less than the word's length, because the loop's own ++i steps over its last
            // character.
            i += vCard.size() - 1;
            continue;
        }
        if (c == '_' || c == '-') {
            // A space is added only after a word, so leading or doubled separators leave no extra
            // blanks: "__a__b" gives "A B".
            if (!name.empty() && name.back() != ' ')
                name += ' ';
            continue;
        }
        bool upper = std::isupper(static_cast<unsigned char>(c));
        // Looks at the key, not at the name built so far, whose letters may already be
        // capitalised. A run of capitals stays together: "homeURL" gives "Home URL".
        bool prevLower = i > 0 && std::islower(static_cast<unsigned char>(key[i - 1]));
        if (upper && prevLower && !name.empty() && name.back() != ' ')
            name += ' ';
        // The cast to unsigned char is needed because the character functions are undefined for
        // negative values, which bytes beyond ASCII can have.
        name += (name.empty() || name.back() == ' ') ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    }
    return name;
}

// Uses only what follows the last dot: "customer.lastName" gives "<<Last Name>>". A path without a
// dot is used whole.
std::string ZNRMergeToken::templateStringForKeyPath(std::string_view keyPath) {
    auto dot = keyPath.rfind('.');
    auto last = dot == std::string_view::npos ? keyPath : keyPath.substr(dot + 1);
    return "<<" + displayNameForKey(last) + ">>";
}

ns::Ref<ns::AttributedString> ZNRMergeToken::attributedStringWithMergeToken(ZNRMergeToken* token,
                                                                           const ns::Dictionary* attributes) {
    // Works on a mutable copy, so the caller's dictionary does not gain the token.
    auto all = attributes ? ns::dynamicCast<ns::MutableDictionary>(attributes->mutableCopy())
                          : ns::make<ns::MutableDictionary>();
    if (token)
        token->addAttributesForMergeToken(all.get());
    // The object replacement character: one position stands for the token.
    return ns::AttributedString::with("\xEF\xBF\xBC", all.get());
}

std::string ZNRMergeToken::displayName() const {
    if (!displayName_.empty())
        return displayName_;
    auto dot = keyPath_.rfind('.');
    return displayNameForKey(dot == std::string::npos ? std::string_view(keyPath_)
                                                      : std::string_view(keyPath_).substr(dot + 1));
}

std::string ZNRMergeToken::longDisplayName() const {
    return entityName_.empty() ? displayName() : entityName_ + ": " + displayName();
}

// A nil `other` compares as an empty name, so a token with a name sorts after it.
int ZNRMergeToken::compareDisplayName(const ZNRMergeToken* other) const {
    return static_cast<int>(
        ns::String::with(displayName())->caseInsensitiveCompare(other ? other->displayName() : std::string()));
}

std::string ZNRMergeToken::displayNameForValueClassName(std::string_view name) {
    struct Entry {
        const char* className;
        const char* display;
    };
    static const Entry table[] = {
        {ZNRValueClassNameString, "Text"},   {ZNRValueClassNameNumber, "Number"},
        {ZNRValueClassNameDecimalNumber, "Decimal Number"}, {ZNRValueClassNameDate, "Date"},
        {ZNRValueClassNameImage, "Image"},   {ZNRValueClassNameBoolean, "Yes/No"},
        {ZNRValueClassNameData, "Data"},
    };
    // The comparison is by content and case counts. A class name outside the table is shown as it
    // is.
    for (auto& entry : table)
        if (name == entry.className)
            return QuiveraEngineLocalizedString(entry.display, entry.display, "MergeTokenTextSystem");
    return std::string(name);
}

std::string ZNRMergeToken::valueClassDisplayName() const { return displayNameForValueClassName(valueClassName_); }

bool ZNRMergeToken::hasImageValueClass() const { return valueClassName_ == ZNRValueClassNameImage; }

std::string ZNRMergeToken::templateString() const {
    return templateString_.empty() ? "<<" + displayName() + ">>" : templateString_;
}

// Pads but never cuts: "<<Last Name>>" has 13 characters, so a default length of 20 adds 7 spaces
// and one of 10 adds none.
std::string ZNRMergeToken::formattedTemplateString() const {
    auto text = templateString();
    // The template takes the room the value will: padded to the default length.
    std::size_t length = ns::String::with(text)->length();
    // The test also keeps the unsigned subtraction from wrapping round when the template is the
    // longer one.
    if (defaultLength_ > length)
        text.append(defaultLength_ - length, ' ');
    return text;
}

std::string ZNRMergeToken::formatterDisplayName() const {
    return formatter_ ? KLTFormatterDisplayName(formatter_->isa()) : std::string();
}

void ZNRMergeToken::addAttributesForMergeToken(ns::MutableDictionary* attributes) const {
    if (attributes)
        attributes->setObjectForKey(const_cast<ZNRMergeToken*>(this), KLTMergeTokenAttributeName);
}

// Answers nil alike for no record, an empty key path, an unknown key and a null value, so callers
// have one case to test.
ns::Ref<ns::Object> ZNRMergeToken::valueInPageSet(const ZNRMergePageSet& pageSet) const {
    auto* record = pageSet.record();
    if (!record || keyPath_.empty())
        return nullptr;
    // A record without the key prints nothing for it rather than stopping the merge.
    try {
        auto value = record->valueForKeyPath(keyPath_);
        // A stored null is an object of its own; passed on, it would be printed by its
        // description.
        return ns::isa<ns::Null>(value.get()) ? nullptr : value;
    } catch (const ns::Exception&) {
        return nullptr;
    }
}

// A preference that is set but empty counts as not set, since an empty format would print nothing.
static std::string preferredFormat(const char* key, const char* fallback) {
    auto format = ns::UserDefaults::standardUserDefaults()->stringForKey(key);
    return format && !format->empty() ? *format : fallback;
}

namespace {
// 27 September 2026, 12:58 UTC: the longest month name and two-digit fields,
// the same day and width of hour in every time zone.
unsigned formattedSampleLength(const char* key, const char* fallback) {
    ns::Ref<ns::Date> sample = ns::Date::dateWithTimeIntervalSinceReferenceDate(812206680);
    return static_cast<unsigned>(
        sample->descriptionWithCalendarFormat(preferredFormat(key, fallback), nullptr, nullptr).size());
}
} // namespace

// With the fallback format and English month names the sample reads "September 27, 2026", which
// makes 18.
unsigned ZNRMergeToken::defaultDateLength() {
    return formattedSampleLength(ZNRMergeTokenDateFormatString, "%B %e, %Y");
}

// The fallback format pads both fields to two digits, which makes 5 with the colon.
unsigned ZNRMergeToken::defaultTimeLength() {
    return formattedSampleLength(ZNRMergeTokenTimeFormatString, "%H:%M");
}

namespace {

// A binary fraction written with all the digits it holds shows noise no one
// typed ("72.09699999999999" for 72.097): a floating-point number is written
// as the shortest decimal that reads back as the same number, in plain
// figures while they stay readable.
template <class Real> std::string mergeTokenShortestDecimal(Real value) {
    char text[400];
    const Real size = std::fabs(value);
    // Zero is named separately because it falls below the lower bound. Outside the range to_chars
    // picks the shorter form, so 1e-7 is written "1e-07" and not "0.0000001".
    const bool plain = size == 0 || (size >= Real(1e-6) && size < Real(1e21));
    auto written = plain ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed)
                         : std::to_chars(text, text + sizeof text, value);
    return written.ec == std::errc() ? std::string(text, written.ptr) : std::string();
}

std::string mergeTokenNumberString(const ns::Number* number) {
    // Decimal numbers (a subclass) write their own exact digits.
    if (!ns::dynamicCast<ns::DecimalNumber>(number) && std::isfinite(number->doubleValue())) {
        if (number->kind() == ns::Number::Kind::Double) return mergeTokenShortestDecimal(number->doubleValue());
        // Kept in single precision on purpose: 0.1f gives "0.1" here, but widened to double it
        // would give "0.10000000149011612".
        if (number->kind() == ns::Number::Kind::Float) return mergeTokenShortestDecimal(number->floatValue());
    }
    return number->stringValue();
}

} // namespace

// Tries the formatter first, then the value's own type. The type is that of the value itself; the
// token's valueClassName_ is not consulted.
std::string ZNRMergeToken::stringForValue(ns::Object* value) const {
    if (!value)
        return {};
    if (formatter_) {
        // A formatter that has no text for this value is passed over, and the default form below
        // is used.
        if (auto text = formatter_->stringForObjectValue(value))
            return *text;
    }
    if (auto* string = ns::dynamicCast<ns::String>(value))
        return string->string();
    if (auto* date = ns::dynamicCast<ns::Date>(value)) {
        // Without a formatter a date takes the date format, so its time of day shows only if the
        // user's format asks for it.
        const char* key = ZNRMergeTokenDateFormatString;
        const char* fallback = "%B %e, %Y";
        return date->descriptionWithCalendarFormat(preferredFormat(key, fallback), nullptr, nullptr);
    }
    if (auto* number = ns::dynamicCast<ns::Number>(value))
        return mergeTokenNumberString(number);
    return value->description();
}

bool ZNRMergeToken::isEqual(const ns::Object* other) const {
    if (other == this)
        return true;
    // Classes must match exactly, which is also what makes the static_cast below valid.
    if (!other || other->isa() != isa())
        return false;
    auto* token = static_cast<const ZNRMergeToken*>(other);
    // Template, default length and formatter are left out: two tokens that differ only in these
    // are equal.
    return token->entityName_ == entityName_ && token->keyPath_ == keyPath_ &&
           token->valueClassName_ == valueClassName_ && token->displayName_ == displayName_;
}

// Uses only fields that isEqual compares, so equal tokens hash alike. A field that isEqual ignores
// must not be added here.
std::size_t ZNRMergeToken::hash() const { return std::hash<std::string>{}(keyPath_) ^ std::hash<std::string>{}(entityName_); }

ns::Ref<ns::Object> ZNRMergeToken::copy() const {
    // adopt takes over the reference that `new` created instead of adding another. The result is a
    // plain ZNRMergeToken, so a derived class that has to keep its class overrides this.
    return ns::Ref<ZNRMergeToken>::adopt(new ZNRMergeToken(*this));
}

// The key strings are the stored format, shared with initWithCoder; renaming one makes existing
// archives lose that field.
void ZNRMergeToken::encodeWithCoder(ns::Coder* coder) const {
    if (!coder->allowsKeyedCoding())
        ns::raise(ns::NSInvalidArchiveOperationException, "%s archives only with a keyed coder", isa()->name());
    coder->encodeObject(ns::String::with(entityName_), "ZNREntityName");
    coder->encodeObject(ns::String::with(keyPath_), "ZNRKeyPath");
    coder->encodeObject(ns::String::with(valueClassName_), "ZNRValueClassName");
    // Left out when empty, and decodeString reads the missing key back as empty, so a derived name
    // stays derived after a round trip.
    if (!displayName_.empty())
        coder->encodeObject(ns::String::with(displayName_), "ZNRDisplayName");
    if (!templateString_.empty())
        coder->encodeObject(ns::String::with(templateString_), "ZNRTemplateString");
    coder->encodeInt(static_cast<int>(defaultLength_), "ZNRDefaultLength");
    if (formatter_)
        coder->encodeObject(formatter_.get(), "ZNRFormatter");
}

// A missing key is normal and gives an empty string, but an object of another type means a damaged
// archive and raises.
static std::string decodeString(ns::Coder* coder, std::string_view key) {
    auto object = coder->decodeObjectForKey(key);
    if (!object)
        return {};
    auto* string = ns::dynamicCast<ns::String>(object.get());
    if (!string)
        ns::raise(ns::NSInvalidUnarchiveOperationException, "merge token: %s is no string", std::string(key));
    return string->string();
}

// Fills the fields as they are read, so a raise part way leaves the token partly filled and it
// must be dropped.
ns::Ref<ns::Object> ZNRMergeToken::initWithCoder(ns::Coder* coder) {
    if (!coder->allowsKeyedCoding())
        ns::raise(ns::NSInvalidUnarchiveOperationException, "%s reads only from a keyed coder", isa()->name());
    entityName_ = decodeString(coder, "ZNREntityName");
    keyPath_ = decodeString(coder, "ZNRKeyPath");
    valueClassName_ = decodeString(coder, "ZNRValueClassName");
    displayName_ = decodeString(coder, "ZNRDisplayName");
    templateString_ = decodeString(coder, "ZNRTemplateString");
    int length = coder->decodeIntForKey("ZNRDefaultLength");
    // A negative length would turn into a huge unsigned one and pad the template accordingly; it
    // is read as 0, meaning not set.
    defaultLength_ = length > 0 ? static_cast<unsigned>(length) : 0;
    if (auto object = coder->decodeObjectForKey("ZNRFormatter")) {
        formatter_ = ns::dynamicCast<ns::Formatter>(object);
        // A formatter of the wrong type raises instead of being dropped, as the token would
        // otherwise print its values in another form unnoticed.
        if (!formatter_)
            ns::raise(ns::NSInvalidUnarchiveOperationException, "merge token: its formatter is no formatter");
    }
    return this;
}

// For a token of entity "Customer" and key path "lastName" this reads "<ZNRMergeToken Customer:
// Last Name>".
std::string ZNRMergeToken::description() const { return "<" + std::string(isa()->name()) + " " + longDisplayName() + ">"; }
