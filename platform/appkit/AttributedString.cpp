/*
 * Keeps text as UTF-16 beside a list of runs sorted by start, each naming the attribute dictionary
 * that holds from there to the next run. Lookups check the index, find the run by binary search
 * and, where asked, widen over neighbours with equal attributes. Non-empty text must have a run
 * starting at 0, and empty text has none; creation, substrings and unarchiving all keep to this.
 * Dictionaries are shared between strings and runs, so they pass through frozen on the way in and
 * must not be changed afterwards.
 */
#include "appkit/AttributedString.h"

#include "appkit/MutableAttributedString.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "foundation/values/Set.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS_NAMED(AttributedString, "NSAttributedString")

void AttributedString::describeClass(ClassBuilder<AttributedString>& b) {
    b NS_PROPERTIES((string), (length))
        NS_MEMBERS(attributedSubstringFromRange, isEqualToAttributedString);
}

namespace {
// The detached reference is never released, so the dictionary outlives every string. Strings
// without attributes share it and compare equal by pointer alone.
Dictionary* emptyAttributes() {
    static Dictionary* empty = make<Dictionary>().detach(); // shared for the whole process
    return empty;
}

// Two nulls count as equal and a null never equals an object, which lets callers compare
// attributes that may be absent. Identity is tried first to spare the deep comparison of shared
// dictionaries.
bool sameValue(const Object* a, const Object* b) { return a == b || (a && b && a->isEqual(b)); }

// Writes seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes AC
// 02. The loop tests at its end so that zero still writes one byte.
void appendVarint(std::vector<std::uint8_t>& bytes, std::size_t value) {
    do {
        std::uint8_t byte = value & 0x7f;
        value >>= 7;
        bytes.push_back(value ? (byte | 0x80) : byte);
    } while (value);
}

// Reverses appendVarint and leaves `at` after the number: AC 02 gives 44 + (2 << 7) = 300. It
// answers false when the bytes end in mid-number or when nine bytes all ask for another; the limit
// on `shift` keeps it below the width of a 64-bit value.
bool readVarint(const std::uint8_t*& at, const std::uint8_t* end, std::size_t& value) {
    value = 0;
    for (int shift = 0; at < end && shift < 63; shift += 7) {
        std::uint8_t byte = *at++;
        value |= static_cast<std::size_t>(byte & 0x7f) << shift;
        if (!(byte & 0x80)) return true;
    }
    return false;
}

[[noreturn]] void damaged(const char* why) {
    raise(NSInvalidArchiveOperationException, "Damaged attributed string in archive: %s", why);
}

// Whether `value`, or anything in it as a collection, is an object still
// being read: one that encloses this string (the text graphic or table cell
// it belongs to, or their container).
bool holdsObjectBeingRead(const Object* value, const Coder* coder) {
    // Tested before looking inside, so an enclosing collection is recognised itself rather than
    // walked while half read.
    if (coder->isDecodingObject(value)) return true;
    if (auto* array = ns::dynamicCast<const Array>(value))
        return std::any_of(array->begin(), array->end(),
                           [&](const Ref<Object>& item) { return holdsObjectBeingRead(item.get(), coder); });
    if (auto* set = ns::dynamicCast<const Set>(value))
        return std::any_of(set->begin(), set->end(),
                           [&](const Ref<Object>& item) { return holdsObjectBeingRead(item.get(), coder); });
    if (auto* dictionary = ns::dynamicCast<const Dictionary>(value))
        return std::any_of(dictionary->begin(), dictionary->end(), [&](const auto& entry) {
            return holdsObjectBeingRead(entry.first.get(), coder) ||
                   holdsObjectBeingRead(entry.second.get(), coder);
        });
    // Objects other than these collections are not looked into.
    return false;
}

// Attributes are named by text, and hold nothing that holds this string: a
// key or value that is the graphic the text belongs to would keep both alive
// for ever.
const Dictionary* archivedAttributes(const Dictionary* attributes, const Coder* coder) {
    for (const auto& entry : *attributes)
        if (!ns::dynamicCast<const String>(entry.first.get()))
            damaged("an attribute named by something other than text");
    if (holdsObjectBeingRead(attributes, coder)) damaged("an attribute holds what holds the text");
    return attributes;
}
} // namespace

// Gives a dictionary that can be kept and shared. An exact Dictionary is held as it is, but an
// instance of a subclass may be mutable and is copied, so that a caller's later changes don't
// reach the text. Null and empty both become the shared empty dictionary, so a run's attributes
// need no null check.
Ref<Dictionary> AttributedString::frozen(const Dictionary* attributes) {
    if (!attributes || attributes->count() == 0) return Ref<Dictionary>(emptyAttributes());
    if (attributes->isMemberOfClass(Dictionary::classObject())) return Ref<Dictionary>(const_cast<Dictionary*>(attributes));
    return dynamicCast<Dictionary>(attributes->copy());
}

Ref<AttributedString> AttributedString::with(std::string_view text, const Dictionary* attributes) {
    auto string = make<AttributedString>();
    string->text_ = utf16FromUtf8(text);
    // Empty text gets no run, since a run has to cover at least one character.
    if (!string->text_.empty()) string->runs_.push_back({0, frozen(attributes)});
    return string;
}

std::string AttributedString::string() const { return utf8FromUtf16(text_); }

// An index equal to the length is refused, so empty text refuses every index. Lookups call this
// first because runIndexAt needs a character to find.
void AttributedString::checkIndex(std::size_t index, const char* operation) const {
    if (index >= text_.size())
        raise(NSRangeException, "-[NSAttributedString %s]: Index %lu out of bounds; string length %lu", operation,
              index, text_.size());
}

void AttributedString::checkRange(Range range, const char* operation) const {
    // Subtracting instead of adding location and length avoids overflow, and the first test keeps
    // the subtraction from wrapping. With 10 units of text, {4, 6} and {10, 0} pass and {4, 7}
    // raises.
    if (range.location > text_.size() || range.length > text_.size() - range.location)
        raise(NSRangeException, "-[NSAttributedString %s]: Range {%u, %u} out of bounds; string length %lu",
              operation, range.location, range.length, text_.size());
}

// Finds the first run that starts after `index` and steps back one: with starts 0, 5, 9, index 5
// finds the run at 9 and answers 1. There must be a run at or before `index`, or the step back
// wraps below zero. Where an empty run shares its start with the next, the later one is chosen.
std::size_t AttributedString::runIndexAt(std::size_t index) const {
    auto at = std::upper_bound(runs_.begin(), runs_.end(), index,
                               [](std::size_t i, const StoredRun& run) { return i < run.start; });
    return static_cast<std::size_t>(at - runs_.begin()) - 1;
}

Dictionary* AttributedString::attributesAtIndex(std::size_t index, Range* effectiveRange) const {
    checkIndex(index, "attributesAtIndex:effectiveRange:");
    std::size_t run = runIndexAt(index);
    // This is the stored run, which may stop short where the next run holds equal attributes; the
    // longest-range variant joins those.
    if (effectiveRange)
        *effectiveRange = {static_cast<unsigned>(runs_[run].start), static_cast<unsigned>(runEnd(run) - runs_[run].start)};
    return runs_[run].attributes.get();
}

// The range answered is that of the whole run, so it can end where only some other attribute
// changes.
Object* AttributedString::attributeAtIndex(std::string_view name, std::size_t index, Range* effectiveRange) const {
    return attributesAtIndex(index, effectiveRange)->objectForKey(name);
}

Dictionary* AttributedString::attributesAtIndexLongestEffectiveRange(std::size_t index, Range* range,
                                                                     Range rangeLimit) const {
    checkIndex(index, "attributesAtIndex:longestEffectiveRange:inRange:");
    checkRange(rangeLimit, "attributesAtIndex:longestEffectiveRange:inRange:");
    std::size_t run = runIndexAt(index);
    Dictionary* attributes = runs_[run].attributes.get();
    if (range) {
        // Widens run by run while the neighbour's attributes are equal and the limit is not yet
        // reached. With starts 0, 5, 9 in 12 units, the first two runs equal, index 6 and limit
        // {2, 8}, it takes in runs 0 and 1 and clips 0–9 to {2, 7}.
        std::size_t first = run, last = run;
        while (first > 0 && runs_[first].start > rangeLimit.location &&
               sameValue(runs_[first - 1].attributes.get(), attributes))
            --first;
        while (last + 1 < runs_.size() && runEnd(last) < MaxRange(rangeLimit) &&
               sameValue(runs_[last + 1].attributes.get(), attributes))
            ++last;
        std::size_t start = std::max<std::size_t>(runs_[first].start, rangeLimit.location);
        // A limit that lies clear of the runs found puts `end` before `start`, and the length is
        // then given as 0 instead of wrapping.
        std::size_t end = std::min<std::size_t>(runEnd(last), MaxRange(rangeLimit));
        *range = {static_cast<unsigned>(start), static_cast<unsigned>(end > start ? end - start : 0)};
    }
    return attributes;
}

Object* AttributedString::attributeAtIndexLongestEffectiveRange(std::string_view name, std::size_t index, Range* range,
                                                                Range rangeLimit) const {
    checkIndex(index, "attribute:atIndex:longestEffectiveRange:inRange:");
    checkRange(rangeLimit, "attribute:atIndex:longestEffectiveRange:inRange:");
    std::size_t run = runIndexAt(index);
    // Only this attribute's value is compared with the neighbours', so changes in other attributes
    // don't end the range. An absent value is null and matches other absent ones, which gives the
    // stretch lacking the attribute.
    Object* value = runs_[run].attributes->objectForKey(name);
    if (range) {
        std::size_t first = run, last = run;
        while (first > 0 && runs_[first].start > rangeLimit.location &&
               sameValue(runs_[first - 1].attributes->objectForKey(name), value))
            --first;
        while (last + 1 < runs_.size() && runEnd(last) < MaxRange(rangeLimit) &&
               sameValue(runs_[last + 1].attributes->objectForKey(name), value))
            ++last;
        std::size_t start = std::max<std::size_t>(runs_[first].start, rangeLimit.location);
        std::size_t end = std::min<std::size_t>(runEnd(last), MaxRange(rangeLimit));
        *range = {static_cast<unsigned>(start), static_cast<unsigned>(end > start ? end - start : 0)};
    }
    return value;
}

Ref<AttributedString> AttributedString::attributedSubstringFromRange(Range range) const {
    checkRange(range, "attributedSubstringFromRange:");
    auto result = make<AttributedString>();
    result->text_ = text_.substr(range.location, range.length);
    // Must come before the run search: an empty range may sit at the very end of the text, where
    // runIndexAt has no character to find.
    if (range.length == 0) return result;
    // Starts are shifted to the new text, and the first run is cut to begin at 0. Taking {6, 5}
    // from runs at 0, 5, 9 gives starts 0 and 3.
    for (std::size_t run = runIndexAt(range.location); run < runs_.size() && runs_[run].start < MaxRange(range); ++run)
        result->runs_.push_back({std::max<std::size_t>(runs_[run].start, range.location) - range.location,
                                 runs_[run].attributes});
    return result;
}

std::vector<AttributedString::Run> AttributedString::attributeRuns() const {
    std::vector<Run> runs;
    runs.reserve(runs_.size());
    for (std::size_t i = 0; i < runs_.size(); ++i)
        runs.push_back({{static_cast<unsigned>(runs_[i].start), static_cast<unsigned>(runEnd(i) - runs_[i].start)},
                        runs_[i].attributes.get()});
    return runs;
}

// Restores the shortest run list. Dropping a run is enough to join it to the one before, because
// runs store no length. Starts 0, 5, 5, 9 with attributes A, B, A, C become 0 and 9: B is empty
// and the second A continues the first.
void AttributedString::mergeRuns() {
    std::vector<StoredRun> merged;
    merged.reserve(runs_.size());
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (runEnd(i) == runs_[i].start) continue; // an empty run holds no character
        if (!merged.empty() && sameValue(merged.back().attributes.get(), runs_[i].attributes.get())) continue;
        // The move empties only entry i's dictionary; later passes read the entries after it and
        // compare against `merged`.
        merged.push_back(std::move(runs_[i]));
    }
    runs_ = std::move(merged);
}

// Shares the dictionaries rather than copying them, and takes the runs over as they are split.
void AttributedString::copyContentsFrom(const AttributedString* other) {
    text_ = other->text_;
    runs_ = other->runs_;
}

bool AttributedString::isEqualToAttributedString(const AttributedString* other) const {
    if (!other) return false;
    if (other == this) return true;
    if (other->text_ != text_) return false;
    // Compare over the boundaries of both, so runs split differently but
    // holding equal attributes still compare equal.
    std::size_t index = 0;
    while (index < text_.size()) {
        std::size_t mine = runIndexAt(index), theirs = other->runIndexAt(index);
        if (!sameValue(runs_[mine].attributes.get(), other->runs_[theirs].attributes.get())) return false;
        // Steps to the nearer of the two run ends: with ends 5, 12 here and 3, 12 there, it
        // compares at 0, 3 and 5.
        index = std::min(runEnd(mine), other->runEnd(theirs));
    }
    return true;
}

bool AttributedString::isEqual(const Object* other) const {
    auto* string = ns::dynamicCast<const AttributedString>(other);
    return string && isEqualToAttributedString(string);
}

// Leaves the attributes out, which still gives equal strings equal hashes; strings that differ
// only in attributes collide.
std::size_t AttributedString::hash() const { return std::hash<std::u16string>{}(text_); }

std::string AttributedString::description() const {
    std::string text;
    for (const Run& run : attributeRuns())
        text += utf8FromUtf16(std::u16string_view(text_).substr(run.range.location, run.range.length)) +
                run.attributes->description();
    return text;
}

Ref<Object> AttributedString::copy() const {
    // An instance of exactly this class can stand as its own copy. A subclass instance, which may
    // be mutable, gets a separate plain string with its runs merged.
    if (isa() == classObject()) return Ref<Object>(const_cast<AttributedString*>(this));
    auto string = make<AttributedString>();
    string->copyContentsFrom(this);
    string->mergeRuns();
    return string;
}

Ref<Object> AttributedString::mutableCopy() const {
    auto string = make<MutableAttributedString>();
    string->copyContentsFrom(this);
    return string;
}

// Writes one of three forms: text alone when there are no attributes, text with one dictionary
// when a single run covers it, or text with an array of dictionaries and a packed run table.
// initWithCoder tells them apart by what it finds under NSAttributes.
void AttributedString::encodeWithCoder(Coder* coder) const {
    coder->encodeObject(String::with(string()), "NSString");
    std::vector<StoredRun> runs = runs_;
    if (runs.empty() || (runs.size() == 1 && runs[0].attributes->count() == 0)) return;
    if (runs.size() == 1) {
        coder->encodeObject(runs[0].attributes.get(), "NSAttributes");
        return;
    }
    // Distinct dictionaries once, then (run length, dictionary index) pairs.
    std::vector<Ref<Dictionary>> distinct;
    std::vector<std::uint8_t> info;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        // Indexes follow the order of first use. Runs of 5 with A, 4 with B and 3 with A store the
        // array A, B and the bytes 5 0 4 1 3 0.
        auto at = std::find_if(distinct.begin(), distinct.end(),
                               [&](const Ref<Dictionary>& d) { return sameValue(d.get(), runs_[i].attributes.get()); });
        if (at == distinct.end()) at = distinct.insert(distinct.end(), runs_[i].attributes);
        appendVarint(info, runEnd(i) - runs_[i].start);
        appendVarint(info, static_cast<std::size_t>(at - distinct.begin()));
    }
    coder->encodeObject(Array::with(distinct), "NSAttributes");
    coder->encodeObject(Data::with(std::span<const std::uint8_t>(info)), "NSAttributeInfo");
}

Ref<Object> AttributedString::initWithCoder(Coder* coder) {
    auto string = dynamicCast<String>(coder->decodeObjectForKey("NSString"));
    text_ = string ? utf16FromUtf8(string->string()) : std::u16string();
    runs_.clear();
    Ref<Object> attributes = coder->decodeObjectForKey("NSAttributes");
    if (text_.empty()) return this;
    if (!attributes) {
        // Text archived without attributes still needs its one run at 0 for lookups to work.
        runs_.push_back({0, frozen(nullptr)});
        return this;
    }
    if (auto* single = ns::dynamicCast<Dictionary>(attributes.get())) {
        runs_.push_back({0, frozen(archivedAttributes(single, coder))});
        return this;
    }
    auto* list = ns::dynamicCast<Array>(attributes.get());
    auto info = dynamicCast<Data>(coder->decodeObjectForKey("NSAttributeInfo"));
    if (!list || !info) damaged("attributes without their runs");
    const std::uint8_t* at = info->bytes();
    const std::uint8_t* end = at + info->length();
    std::size_t start = 0;
    // Remembers which dictionaries have passed the check, so one named by many runs is walked
    // once.
    std::vector<bool> checked(list->count());
    while (at < end) {
        std::size_t length = 0, index = 0;
        if (!readVarint(at, end, length) || !readVarint(at, end, index)) damaged("truncated run table");
        auto* dictionary = index < list->count() ? ns::dynamicCast<Dictionary>(list->objectAtIndex(index)) : nullptr;
        if (!dictionary) damaged("run names no attribute dictionary");
        // `start` never exceeds the text's size, as each length is checked here before it is
        // added, so the subtraction cannot wrap.
        if (length > text_.size() - start) damaged("runs longer than the text");
        if (!checked[index]) archivedAttributes(dictionary, coder);
        checked[index] = true;
        runs_.push_back({start, frozen(dictionary)});
        start += length;
    }
    // A short table would otherwise stretch the last run over the remaining text, or leave text
    // with no run at all.
    if (start != text_.size()) damaged("runs shorter than the text");
    // The table may hold zero lengths or equal neighbours, which are dropped and joined here.
    mergeRuns();
    return this;
}

} // namespace ns
