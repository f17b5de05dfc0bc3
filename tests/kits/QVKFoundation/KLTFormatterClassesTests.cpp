/*
 * Holds the formatter classes to one shared contract: each can be looked up by name at run time,
 * copied, sent through a keyed archive and asked which value classes it suits. A table of class
 * names drives the first test, and a table of class pairs drives the validity test. A single
 * helper does the archive round trip for the remaining checks, on fresh formatters, on edited ones
 * and on damaged data. Most questions go through performSelector, so the methods must be
 * registered with the runtime as well as compiled.
 */
#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "QVKFoundation/formatters/Formatter+KLTFormatterAdditions.h"
#include "QVKFoundation/formatters/KLTArrayFormatter.h"
#include "QVKFoundation/formatters/KLTEnumerationFormatter.h"
#include "QVKFoundation/formatters/KLTNumberToWordsFormatter.h"
#include "QVKFoundation/formatters/KLTTimeIntervalFormatter.h"
#include "foundation/archives/Archiver.h"
#include "foundation/archives/Coder.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Exception.h"
#include "foundation/time/DateFormatter.h"
#include "foundation/values/Null.h"
#include "foundation/values/NumberFormatter.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The first test expects as many distinct display names as there are entries here, so a class
// added to this list needs a display name that no other entry uses.
const char* const kFormatterClasses[] = {
    "KLTAttributedStringFormatter", "KLTEnumerationFormatter",   "KLTKeyValueFormatter",
    "KLTStringCaseFormatter",       "KLTRomanNumeralFormatter",  "KLTArrayFormatter",
    "KLTNumberToWordsFormatter",    "KLTURLFormatter",           "KLTTimeIntervalFormatter",
    "KLTTimeIntervalHoursFormatter", "KLTMemorySizeFormatter",   "NSDateFormatter",
    "NSNumberFormatter"};

// An exception from either the encoding or the decoding passes through to the caller, which the
// damaged archive test relies on. The temporary archive data lives until the decoding call has
// returned.
ns::Ref<ns::Object> roundTrip(ns::Object* object) {
    return ns::KeyedUnarchiver::unarchiveObjectWithData(ns::KeyedArchiver::archivedDataWithRootObject(object).get());
}

TEST(KLTFormatterClasses, EveryFormatterIsConcreteNamedCopyableAndArchivable) {
    std::set<std::string> subclasses;
    // The names found here need only contain the listed ones, so a further subclass of Formatter
    // does not fail the test.
    for (ns::Class* cls : KLTSubclassesOfClass(ns::Formatter::classObject())) subclasses.insert(cls->name());
    std::set<std::string> displayNames;
    for (const char* name : kFormatterClasses) {
        ns::Class* cls = ns::Class::named(name);
        // The test has to stop here when a name is unknown, because cls is dereferenced from here
        // on.
        ASSERT_TRUE(cls) << name;
        EXPECT_TRUE(subclasses.count(name)) << name;
        EXPECT_TRUE(ns::fromObject<bool>(cls->performSelector("isConcreteFormatter").get())) << name;
        std::string displayName = ns::fromObject<std::string>(cls->performSelector("displayName").get());
        EXPECT_NE(displayName, name) << "no user's name for " << name;
        displayNames.insert(displayName);
        ns::Ref<ns::Object> formatter = cls->createInstance();
        // Comparing the exact class catches a copy made as one of the base classes, which a mere
        // null check would let through.
        EXPECT_EQ(formatter->copy()->isa(), cls) << name;
        ns::Ref<ns::Object> decoded = roundTrip(formatter.get());
        ASSERT_TRUE(decoded) << name;
        EXPECT_EQ(decoded->isa(), cls) << name;
        // Formatters archive by key only, so the archiver without keys has to raise for the same
        // object that just survived the keyed round trip.
        EXPECT_THROW(ns::Archiver::archivedDataWithRootObject(formatter.get()), ns::Exception) << name;
    }
    EXPECT_EQ(displayNames.size(), std::size(kFormatterClasses)); // users can tell them apart
    // The two base classes answer false, which lets code that lists the subclasses of Formatter
    // leave out those that cannot be used themselves.
    for (ns::Class* abstract : {ns::Formatter::classObject(), KLTDictionaryBasedFormatter::classObject()})
        EXPECT_FALSE(ns::fromObject<bool>(abstract->performSelector("isConcreteFormatter").get())) << abstract->name();
}

TEST(KLTFormatterClasses, ValidityForValueClasses) {
    // Several rows name a subclass of the value class a formatter handles, such as NSMutableArray
    // for the array formatter, so an answer based on an exact class match would fail. The URL
    // formatter is valid for both NSURL and NSString.
    struct Case {
        const char* formatter;
        const char* valueClass;
        bool valid;
    } cases[] = {
        {"NSDateFormatter", "NSCalendarDate", true},    {"NSDateFormatter", "NSNumber", false},
        {"NSNumberFormatter", "NSDecimalNumber", true}, {"NSNumberFormatter", "NSString", false},
        {"KLTRomanNumeralFormatter", "NSNumber", true}, {"KLTRomanNumeralFormatter", "NSDate", false},
        {"KLTStringCaseFormatter", "NSMutableString", true}, {"KLTStringCaseFormatter", "NSArray", false},
        {"KLTArrayFormatter", "NSMutableArray", true},  {"KLTArrayFormatter", "NSString", false},
        {"KLTURLFormatter", "NSURL", true},             {"KLTURLFormatter", "NSString", true},
        {"KLTEnumerationFormatter", "NSNumber", true},  {"KLTKeyValueFormatter", "NSString", true},
        {"KLTKeyValueFormatter", "NSDate", false},      {"KLTTimeIntervalHoursFormatter", "NSNumber", true},
        {"KLTMemorySizeFormatter", "NSString", false},  {"KLTAttributedStringFormatter", "NSString", true},
    };
    for (const Case& c : cases) {
        ns::Class* formatter = ns::Class::named(c.formatter);
        ns::Class* value = ns::Class::named(c.valueClass);
        // Both lookups must succeed before the question is put: formatter is dereferenced next,
        // and a null value class would ask the separate question that the last check of this test
        // covers.
        ASSERT_TRUE(formatter && value) << c.formatter << " " << c.valueClass;
        EXPECT_EQ(ns::fromObject<bool>(formatter->performSelector("isValidFormatterForClass:", value).get()), c.valid)
            << c.formatter << " for " << c.valueClass;
    }
    EXPECT_TRUE(KLTFormatterIsValidForClass(ns::DateFormatter::classObject(), nullptr)); // no value class: anything goes
}

TEST(KLTFormatterClasses, ArchivesKeepTheEditedProperties) {
    auto words = ns::make<KLTNumberToWordsFormatter>();
    words->setWordFormatStyle(KLTNumberToWordsFormatter::KLTChequeStyle);
    words->setNegativeFormat("less %@");
    words->setCurrencyLetterCase(KLTNumberToWordsFormatter::KLTUpperLetterCase);
    words->setInitialLetterCapitalization(true);
    auto list = ns::make<KLTArrayFormatter>();
    list->setMemberSeparator(" / ");
    list->setLimitCount(3);
    list->setStringForNilMember("\u2014");
    auto interval = ns::make<KLTTimeIntervalHoursFormatter>();
    interval->setStringForZero("--");
    auto enumeration = ns::make<KLTEnumerationFormatter>();
    // The table holds a name and no values, so this formatter has nothing to look a sample up in.
    auto table = ns::make<ns::MutableDictionary>();
    table->setObjectForKey(ns::String::with("Week").get(), KLTDictionaryBasedFormatterNameKey);
    enumeration->setDictionary(table.get());

    auto members = ns::make<ns::MutableArray>();
    for (const char* member : {"a", "b", "c", "d"}) members->addObject(ns::String::with(member).get());
    members->addObject(ns::Null::null());
    // Not every sample suits every formatter. That does no harm, because the results are only
    // compared with each other, and having no string for a sample counts as a result too.
    ns::Ref<ns::Object> samples[] = {ns::DecimalNumber::decimalNumberWithString("-12.5"), nullptr,
                                     ns::Number::withInt(0), ns::Number::withInt(3), members};
    // The list type is spelled out because the four pointers have different classes, from which
    // the loop could not deduce a common element type.
    for (ns::Formatter* formatter : std::initializer_list<ns::Formatter*>{words.get(), list.get(), interval.get(), enumeration.get()}) {
        auto decoded = ns::dynamicCast<ns::Formatter>(roundTrip(formatter));
        ASSERT_TRUE(decoded) << formatter->className();
        auto copy = ns::dynamicCast<ns::Formatter>(formatter->copy());
        for (const auto& sample : samples) {
            // The original is asked again for each sample, so a property lost in the archive shows
            // up as soon as one sample depends on it.
            EXPECT_EQ(decoded->stringForObjectValue(sample.get()), formatter->stringForObjectValue(sample.get()))
                << formatter->className();
            EXPECT_EQ(copy->stringForObjectValue(sample.get()), formatter->stringForObjectValue(sample.get()))
                << formatter->className();
        }
    }
    // The name is an entry of the table, so it can come back only if the dictionary itself went
    // into the archive.
    EXPECT_EQ(ns::dynamicCast<KLTEnumerationFormatter>(roundTrip(enumeration.get()))->dictionaryName(), "Week");
    // With a limit of 3, the five members shrink to the first three joined by " / ". The cut is
    // then marked with ", ...", which does not use the separator that was set.
    EXPECT_EQ(ns::dynamicCast<ns::Formatter>(roundTrip(list.get()))->stringForObjectValue(members.get()), "a / b / c, ...");
}

// Writes itself as a list formatter whose member separator is a dictionary,
// as a damaged or hostile archive would hold it.
struct ForgedListFormatter : ns::Object {
    bool supportsCoding() const override { return true; }
    // The archive records this class in place of the object's own, so decoding creates a
    // KLTArrayFormatter and hands it the entry written below.
    ns::Class* classForCoder() const override { return KLTArrayFormatter::classObject(); }
    void encodeWithCoder(ns::Coder* coder) const override {
        coder->encodeObject(ns::make<ns::Dictionary>().get(), "memberSeparator");
    }
};

TEST(KLTFormatterClasses, DamagedArchivesFailToDecode) {
    // Encoding stands outside the expectation, so an exception raised while writing cannot pass
    // for the one wanted from the decoder.
    auto data = ns::KeyedArchiver::archivedDataWithRootObject(ns::make<ForgedListFormatter>().get());
    EXPECT_THROW(ns::KeyedUnarchiver::unarchiveObjectWithData(data.get()), ns::Exception);

    // A table that is not one is kept but shows values as they are.
    auto damaged = ns::make<ns::MutableDictionary>();
    // The values entry should be a dictionary but is the number 5, which the round trip has to
    // accept without raising.
    damaged->setObjectForKey(ns::Number::withInt(5).get(), KLTDictionaryBasedFormatterValuesKey);
    auto enumeration = ns::make<KLTEnumerationFormatter>();
    enumeration->setDictionary(damaged.get());
    auto decoded = ns::dynamicCast<KLTEnumerationFormatter>(roundTrip(enumeration.get()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->stringForObjectValue(ns::Number::withInt(5).get()), "5");
}

} // namespace
