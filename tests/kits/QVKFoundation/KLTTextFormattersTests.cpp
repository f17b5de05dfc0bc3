#include "QVKFoundation/formatters/KLTArrayFormatter.h"
#include "QVKFoundation/formatters/KLTAttributedStringFormatter.h"
#include "QVKFoundation/formatters/KLTEnumerationFormatter.h"
#include "QVKFoundation/formatters/KLTKeyValueFormatter.h"
#include "QVKFoundation/formatters/KLTStringCaseFormatter.h"
#include "QVKFoundation/formatters/KLTURLFormatter.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"
#include "foundation/values/URL.h"

#include <gtest/gtest.h>

namespace {

ns::Ref<ns::Array> strings(std::initializer_list<const char*> items) {
    auto array = ns::make<ns::MutableArray>();
    for (const char* item : items) array->addObject(item ? static_cast<ns::Object*>(ns::String::with(item).get()) : ns::Null::null());
    return array;
}

std::string joined(const ns::Array* array) {
    std::string text;
    for (const auto& item : *array) text += (ns::isa<ns::Null>(item.get()) ? std::string("<null>") : item->description()) + "|";
    return text;
}

TEST(KLTStringCaseFormatter, CaseTypesFollowUnicode) {
    struct Case {
        int type;
        const char* text;
        const char* expected;
    } cases[] = {
        {KLTStringCaseFormatter::KLTAsIsCase, "mIxEd Case", "mIxEd Case"},
        {KLTStringCaseFormatter::KLTUppercase, "straße café", "STRASSE CAFÉ"},
        {KLTStringCaseFormatter::KLTLowercase, "ÉCOLE ΣΟΦΊΑ", "école σοφία"},
        {KLTStringCaseFormatter::KLTCapitalizedCase, "élan vital of o'neill", "Élan Vital Of O'neill"},
        {KLTStringCaseFormatter::KLTSentenceCase, "hELLO world. ÜNTER den LINDEN! and more", "Hello world. Ünter den linden! And more"},
        {KLTStringCaseFormatter::KLTUppercase, "", ""},
        {99, "Unknown Type", "Unknown Type"},
    };
    auto formatter = ns::make<KLTStringCaseFormatter>();
    for (const Case& c : cases) {
        formatter->setValueForKey(ns::Number::withInt(c.type).get(), "caseType");
        EXPECT_EQ(formatter->stringForObjectValue(ns::String::with(c.text).get()), c.expected) << c.type << " " << c.text;
    }
    formatter->setCaseType(KLTStringCaseFormatter::KLTUppercase);
    EXPECT_EQ(formatter->stringForObjectValue(ns::Number::withDouble(1.5).get()), "1.5");
    EXPECT_EQ(formatter->stringForObjectValue(nullptr), std::nullopt);
    EXPECT_EQ(formatter->objectValueForString("Keep As Typed", nullptr)->description(), "Keep As Typed");
    EXPECT_EQ(KLTStringCaseFormatter::caseTypeNames()->count(), 5u);
}

TEST(KLTArrayFormatter, JoinsMembersWithTheirSeparators) {
    auto formatter = ns::make<KLTArrayFormatter>();
    struct Case {
        ns::Ref<ns::Array> list;
        const char* expected;
    } cases[] = {
        {strings({}), ""},
        {strings({"a"}), "a"},
        {strings({"a", "b"}), "a and b"},
        {strings({"a", "b", "c"}), "a, b and c"},
        {strings({"a", nullptr, "c", "d"}), "a, , c and d"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatter->stringForObjectValue(c.list.get()), c.expected) << c.expected;

    formatter->setMemberSeparator("; ");
    formatter->setLastMemberSeparator("; or ");
    formatter->setPairSeparator(" or ");
    formatter->setStringForEmpty("(none)");
    formatter->setStringForNil("(nil)");
    formatter->setStringForNilMember("?");
    EXPECT_EQ(formatter->stringForObjectValue(strings({}).get()), "(none)");
    EXPECT_EQ(formatter->stringForObjectValue(nullptr), "(nil)");
    EXPECT_EQ(formatter->stringForObjectValue(strings({"x", nullptr}).get()), "x or ?");
    auto mixed = ns::make<ns::MutableArray>();
    mixed->addObject(ns::Number::withInt(1).get());
    mixed->addObject(ns::String::with("two").get());
    mixed->addObject(ns::Number::withDouble(3.5).get());
    EXPECT_EQ(formatter->stringForObjectValue(mixed.get()), "1; two; or 3.5");
    EXPECT_EQ(formatter->stringForObjectValue(ns::String::with("a").get()), std::nullopt);

    formatter->setLimitCount(2);
    formatter->setStringForLimit(" etc.");
    EXPECT_EQ(formatter->stringForObjectValue(strings({"a", "b", "c"}).get()), "a; b etc.");
    EXPECT_EQ(formatter->stringForObjectValue(strings({"a", "b"}).get()), "a or b");
    formatter->setValueForKey(ns::String::with("not a number").get(), "limitCount");
    EXPECT_EQ(formatter->limitCount(), 0);
}

TEST(KLTArrayFormatter, ReadsListsBackUnlessShortened) {
    auto formatter = ns::make<KLTArrayFormatter>();
    formatter->setStringForNilMember("-");
    struct Case {
        ns::Ref<ns::Array> list;
    } cases[] = {{strings({})}, {strings({"one"})}, {strings({"one", "two"})}, {strings({"a", "b", "c", "d"})},
                 {strings({"x", nullptr, "z"})}};
    for (const Case& c : cases) {
        std::string text = *formatter->stringForObjectValue(c.list.get());
        std::string error;
        auto read = ns::dynamicCast<ns::Array>(formatter->objectValueForString(text, &error));
        ASSERT_TRUE(read) << text << ": " << error;
        EXPECT_EQ(joined(read.get()), joined(c.list.get())) << text;
    }
    formatter->setLimitCount(1);
    std::string error;
    EXPECT_FALSE(formatter->objectValueForString(*formatter->stringForObjectValue(strings({"a", "b"}).get()), &error));
    EXPECT_NE(error.find("shortened"), std::string::npos);
}

TEST(KLTURLFormatter, DirectivesPickTheParts) {
    auto url = ns::URL::URLWithString("http://ann@www.example.com:80/URLFormatter/Example%20Page.html?q=1#anchor");
    struct Case {
        const char* format;
        const char* expected;
    } cases[] = {
        {"%a", "http://ann@www.example.com:80/URLFormatter/Example%20Page.html?q=1#anchor"},
        {"%s://%h:%p", "http://www.example.com:80"},
        {"%u at %h", "ann at www.example.com"},
        {"%P", "/URLFormatter/Example Page.html"},
        {"%l", "Example Page.html"},
        {"%q / %f", "q=1 / anchor"},
        {"100%% %x %", "100% %x %"},
        {"", ""},
    };
    auto formatter = ns::make<KLTURLFormatter>();
    for (const Case& c : cases) {
        formatter->setUrlFormatString(c.format);
        EXPECT_EQ(formatter->stringForObjectValue(url.get()), c.expected) << c.format;
    }
    formatter->setUrlFormatString("%h%P");
    EXPECT_EQ(formatter->stringForObjectValue(ns::String::with("mailto:someone").get()), "someone");
    EXPECT_EQ(formatter->stringForObjectValue(ns::String::with("not a url").get()), std::nullopt);
    formatter->setStringForNil("no link");
    EXPECT_EQ(formatter->stringForObjectValue(nullptr), "no link");
    std::string error;
    EXPECT_TRUE(ns::isa<ns::URL>(formatter->objectValueForString("https://example.org/", &error).get()));
    EXPECT_FALSE(formatter->objectValueForString("two words", &error));
    EXPECT_NE(error.find("not a URL"), std::string::npos);
    EXPECT_EQ(KLTURLFormatter::directives()->count(), 10u);
}

TEST(KLTAttributedStringFormatter, TextOfTextValuesAndFlagsByKey) {
    auto formatter = ns::make<KLTAttributedStringFormatter>();
    EXPECT_EQ(formatter->stringForObjectValue(ns::String::with("plain").get()), "plain");
    EXPECT_EQ(formatter->stringForObjectValue(ns::Number::withInt(3).get()), std::nullopt);
    formatter->setStringForNil("empty");
    EXPECT_EQ(formatter->stringForObjectValue(ns::Null::null()), "empty");
    for (const char* key : {"setFont", "limitFontSize", "scaleFontSize", "setColour"}) {
        EXPECT_FALSE(ns::fromObject<bool>(formatter->valueForKey(key).get())) << key;
        formatter->setValueForKey(ns::Number::withBool(true).get(), key);
        EXPECT_TRUE(ns::fromObject<bool>(formatter->valueForKey(key).get())) << key;
    }
    EXPECT_TRUE(formatter->setFont() && formatter->limitFontSize() && formatter->scaleFontSize() && formatter->setColour());
}

class DictionaryBasedFormatters : public testing::Test {
protected:
    static ns::Ref<ns::Dictionary> table(const char* name, std::initializer_list<std::pair<const char*, const char*>> values) {
        auto entries = ns::make<ns::MutableDictionary>();
        for (auto [key, value] : values) entries->setObjectForKey(ns::String::with(value).get(), key);
        auto dictionary = ns::make<ns::MutableDictionary>();
        if (name) dictionary->setObjectForKey(ns::String::with(name).get(), KLTDictionaryBasedFormatterNameKey);
        dictionary->setObjectForKey(entries.get(), KLTDictionaryBasedFormatterValuesKey);
        dictionary->setObjectForKey(ns::String::with("n/a").get(), KLTDictionaryBasedFormatterStringForNilKey);
        dictionary->setObjectForKey(ns::String::with("unknown (%@)").get(), KLTDictionaryBasedFormatterFormatForUnknownKey);
        return dictionary;
    }
};

TEST_F(DictionaryBasedFormatters, EnumerationsByNameBothWays) {
    KLTEnumerationFormatter::registerEnumerationDictionary(table("Weekday", {{"1", "Monday"}, {"2", "Tuesday"}}).get());
    KLTEnumerationFormatter::registerEnumerationDictionary(table("Status", {{"open", "Open"}, {"shut", "Closed"}}).get());
    KLTKeyValueFormatter::registerLookupDictionary(table("Country", {{"DE", "Germany"}}).get());
    EXPECT_EQ(joined(KLTEnumerationFormatter::enumerationNames().get()), "Weekday|Status|");
    EXPECT_EQ(joined(KLTKeyValueFormatter::lookupNames().get()), "Country|");

    auto formatter = ns::dynamicCast<KLTEnumerationFormatter>(KLTEnumerationFormatter::classObject()->createInstance());
    auto answer = formatter->performSelector("initWithEnumerationDictionaryName:", ns::String::with("Weekday").get());
    ASSERT_EQ(answer.get(), formatter.get());
    EXPECT_EQ(formatter->dictionaryName(), "Weekday");
    EXPECT_EQ(formatter->stringForObjectValue(ns::Number::withInt(2).get()), "Tuesday");
    EXPECT_EQ(formatter->stringForObjectValue(ns::Number::withInt(7).get()), "unknown (7)");
    EXPECT_EQ(formatter->stringForObjectValue(nullptr), "n/a");
    EXPECT_TRUE(ns::fromObject<long long>(formatter->objectValueForString("Monday", nullptr).get()) == 1);
    EXPECT_TRUE(ns::isa<ns::Number>(formatter->objectValueForString("Monday", nullptr).get()));
    std::string error;
    EXPECT_FALSE(formatter->objectValueForString("Sunday", &error));
    EXPECT_NE(error.find("Weekday"), std::string::npos);

    auto status = ns::make<KLTEnumerationFormatter>();
    status->initWithEnumerationDictionaryName("Status");
    EXPECT_EQ(status->objectValueForString("Closed", nullptr)->description(), "shut");
    // Each class has its own tables; an unknown name makes nothing.
    EXPECT_FALSE(ns::make<KLTEnumerationFormatter>()->initWithEnumerationDictionaryName("Country"));
    auto country = ns::make<KLTKeyValueFormatter>();
    ASSERT_TRUE(country->initWithLookupDictionaryName("Country"));
    EXPECT_EQ(country->stringForObjectValue(ns::String::with("DE").get()), "Germany");
    EXPECT_TRUE(ns::isa<ns::String>(country->objectValueForString("Germany", nullptr).get()));
}

TEST_F(DictionaryBasedFormatters, RegistrationAndDictionariesAreGuarded) {
    EXPECT_THROW(KLTKeyValueFormatter::registerLookupDictionary(table(nullptr, {}).get()), ns::Exception);
    KLTKeyValueFormatter::registerLookupDictionary(table("Size", {{"S", "Small"}}).get());
    KLTKeyValueFormatter::registerLookupDictionary(table("Size", {{"S", "Short"}}).get()); // replaces
    EXPECT_EQ(joined(KLTKeyValueFormatter::lookupNames().get()), "Size|");
    auto formatter = ns::make<KLTKeyValueFormatter>();
    formatter->initWithLookupDictionaryName("Size");
    EXPECT_EQ(formatter->stringForObjectValue(ns::String::with("S").get()), "Short");

    // A formatter without a table, or with a damaged one, shows the value itself.
    auto bare = ns::make<KLTKeyValueFormatter>();
    EXPECT_EQ(bare->stringForObjectValue(ns::String::with("XL").get()), "XL");
    auto damaged = ns::make<ns::MutableDictionary>();
    damaged->setObjectForKey(ns::String::with("not a table").get(), KLTDictionaryBasedFormatterValuesKey);
    bare->setDictionary(damaged.get());
    EXPECT_EQ(bare->stringForObjectValue(ns::String::with("XL").get()), "XL");
    EXPECT_FALSE(bare->objectValueForString("XL", nullptr));
}

} // namespace
