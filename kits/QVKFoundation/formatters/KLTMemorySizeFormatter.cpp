/*
 * Turns byte counts into short texts in steps of 1024 and reads such texts back. Both directions
 * compute with decimals, round to a whole byte and refuse anything above 2^64 - 1 before
 * converting to an integer. Unit names come from the framework's string table when writing and
 * when reading, so a translated unit is recognised again. The formatter has no settings, so its
 * archive methods pass an empty key list.
 */
#include "QVKFoundation/formatters/KLTMemorySizeFormatter.h"

#include "QVKFoundation/formatters/KLTFormatterSupport.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/values/Number.h"

#include <unicode/unistr.h>

#include <cmath>
#include <limits>
#include <unistd.h>

NS_DEFINE_CLASS(KLTMemorySizeFormatter)

namespace {

// The position gives the power: entry i stands for 1024^(i + 1). Writing and reading both count on
// this order.
constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};

// Applied to the typed unit and to the table's text alike, so the comparison ignores case for
// translated names too.
std::string folded(const std::string& text) {
    std::string out;
    icu::UnicodeString::fromUTF8(text).foldCase().toUTF8String(out);
    return out;
}

} // namespace

void KLTMemorySizeFormatter::describeClass(ns::ClassBuilder<KLTMemorySizeFormatter>& b) {
    NS_METHODS(b, physicalMemorySize);
}

std::uint64_t KLTMemorySizeFormatter::physicalMemorySize() {
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf answers -1 when it cannot tell; the result is then 0 instead of a huge unsigned
    // product.
    return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) : 0;
}

std::string KLTMemorySizeFormatter::stringForByteCount(std::uint64_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + " " + KLTFormatterText(bytes == 1 ? "byte" : "bytes");
    // Tenths of the unit, rounded; a value that rounds up to 1024 moves to the next unit.
    long double value = static_cast<long double>(bytes);
    std::size_t unit = 0;
    value /= 1024;
    // The test looks at the rounded tenths, not the raw value: 1048575 bytes are 1023.999 KB,
    // which would print as "1024 KB", so they move on to "1 MB". The bound keeps the largest
    // counts in the last unit.
    while (unit + 1 < std::size(kUnits) && std::roundl(value * 10) >= 1024 * 10) {
        value /= 1024;
        ++unit;
    }
    long long tenths = std::llroundl(value * 10);
    std::string number = std::to_string(tenths / 10);
    // 1536 bytes give 15 tenths and so "1.5 KB"; 2048 give 20 and so "2 KB".
    if (tenths % 10) number += "." + std::to_string(tenths % 10);
    return number + " " + KLTFormatterText(kUnits[unit]);
}

std::optional<std::string> KLTMemorySizeFormatter::stringForObjectValue(ns::Object* value) const {
    std::optional<ns::Decimal> decimal = KLTDecimalOfValue(value);
    // A zero carrying a negative sign still counts as zero.
    if (!decimal || decimal->isNaN || (decimal->isNegative && decimal->mantissa != 0)) return std::nullopt;
    ns::Decimal whole;
    ns::DecimalRound(whole, *decimal, 0, ns::RoundPlain);
    // Compared while still a decimal, because the conversion below needs a value that fits 64
    // bits.
    if (ns::DecimalCompare(whole, ns::DecimalFromUnsignedLongLong(std::numeric_limits<std::uint64_t>::max())) ==
        ns::ComparisonResult::Descending)
        return std::nullopt;
    return stringForByteCount(ns::DecimalToUnsignedLongLong(whole));
}

ns::Ref<ns::Object> KLTMemorySizeFormatter::objectValueForString(const std::string& text, std::string* error) const {
    auto fail = [&]() -> ns::Ref<ns::Object> {
        if (error) *error = ns::format("\"%@\" is not a memory size", text);
        return nullptr;
    };
    // Only digits and points belong to the number, so a sign or a leading space leaves end at 0
    // and the text is refused.
    std::size_t end = 0;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) ++end;
    std::optional<ns::Decimal> number = ns::DecimalFromString(text.substr(0, end));
    if (end == 0 || !number || number->isNaN || text.find('.') != text.rfind('.')) return fail();
    // Spaces between number and unit are skipped, but trailing ones stay in the unit and make it
    // unknown.
    std::string unit = folded(text.substr(text.find_first_not_of(' ', end) == std::string::npos
                                              ? text.size()
                                              : text.find_first_not_of(' ', end)));
    int power = -1;
    // A bare number is taken as bytes.
    if (unit.empty() || unit == folded(KLTFormatterText("bytes")) || unit == folded(KLTFormatterText("byte"))) power = 0;
    for (std::size_t i = 0; i < std::size(kUnits); ++i)
        if (unit == folded(KLTFormatterText(kUnits[i]))) power = static_cast<int>(i) + 1;
    if (power < 0) return fail();
    ns::Decimal bytes = *number;
    // "1.5 KB" has power 1 and becomes 1536; "2 MB" is multiplied twice.
    for (int i = 0; i < power; ++i) {
        ns::Decimal product;
        ns::DecimalMultiply(product, bytes, ns::DecimalFromLongLong(1024), ns::RoundPlain);
        bytes = product;
    }
    ns::Decimal whole;
    // Rounded only after scaling, so "0.3 KB" is 307.2 and reads as 307 bytes.
    ns::DecimalRound(whole, bytes, 0, ns::RoundPlain);
    bytes = whole;
    if (ns::DecimalCompare(bytes, ns::DecimalFromUnsignedLongLong(std::numeric_limits<std::uint64_t>::max())) ==
        ns::ComparisonResult::Descending)
        return fail();
    return ns::Number::withUnsigned(ns::DecimalToUnsignedLongLong(bytes));
}

// The call matters even without keys, since it refuses coders that are not keyed.
void KLTMemorySizeFormatter::encodeWithCoder(ns::Coder* coder) const { KLTEncodeFormatterProperties(coder, this, {}); }

ns::Ref<ns::Object> KLTMemorySizeFormatter::initWithCoder(ns::Coder* coder) {
    KLTDecodeFormatterProperties(coder, this, {});
    return ns::Ref<ns::Object>(this);
}
