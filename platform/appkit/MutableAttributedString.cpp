/*
 * Edits UTF-16 text together with the attribute runs that cover it. A run stores just its start
 * and reaches to the next run's start, so `runs_` must stay sorted and in step with `text_`. Edits
 * split runs at both ends of the range, then `changeRuns` gives the runs between new attributes,
 * or `replace` swaps them along with the characters. Both finish by merging runs, unless an
 * editing group is open, and then report what changed through `attributesChanged` or
 * `charactersReplaced`. The public methods check their ranges before they reach these two.
 */
#include "appkit/MutableAttributedString.h"

#include "appkit/AttributeNames.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS_NAMED(MutableAttributedString, "NSMutableAttributedString")

void MutableAttributedString::describeClass(ClassBuilder<MutableAttributedString>& b) {
    b NS_MEMBERS(appendAttributedString, setAttributedString, deleteCharactersInRange, beginEditing,
                 endEditing);
}

Ref<MutableAttributedString> MutableAttributedString::with(std::string_view text, const Dictionary* attributes) {
    auto string = make<MutableAttributedString>();
    string->copyContentsFrom(AttributedString::with(text, attributes).get());
    return string;
}

// While an editing group is open, merging waits for `endEditing`; until then neighbouring runs may
// carry equal attributes.
void MutableAttributedString::edited() {
    if (editing_ == 0) mergeRuns();
}

// Groups nest, and the outermost end does the merging. A call without an open group does nothing,
// so the count cannot drop below zero.
void MutableAttributedString::endEditing() {
    if (editing_ > 0 && --editing_ == 0) mergeRuns();
}

// Makes a run start at `index` and returns its position in `runs_`. With runs starting at 0 and 5,
// splitting at 3 inserts a run at 3 with the first run's attributes and returns 1. At or past the
// end of the text it returns the run count, which serves as the end of a half-open span.
std::size_t MutableAttributedString::splitAt(std::size_t index) {
    if (index >= text_.size()) return runs_.size();
    std::size_t run = runIndexAt(index);
    if (runs_[run].start == index) return run;
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(run) + 1, {index, runs_[run].attributes});
    return run + 1;
}

template <class F>
void MutableAttributedString::changeRuns(Range range, F&& change) {
    if (range.length == 0) return;
    // The lower end is split first: a split there shifts later positions in `runs_`, which would
    // make an already computed `last` stale.
    std::size_t first = splitAt(range.location);
    std::size_t last = splitAt(MaxRange(range));
    // The two halves of a split run share one dictionary, so `change` has to return a dictionary
    // to use and must not modify the one it is given.
    for (std::size_t run = first; run < last; ++run) runs_[run].attributes = frozen(change(runs_[run].attributes.get()).get());
    edited();
    attributesChanged(range);
}

// The `runs` starts count from the beginning of `text`. Example: with 8 characters and runs at 0
// and 5, replacing {3, 4} by two characters splits to 0, 3, 5, 7, erases the middle two, moves 7
// to 5 and inserts one at 3, leaving 0, 3, 5 over 6 characters.
void MutableAttributedString::replace(Range range, std::u16string_view text, const std::vector<StoredRun>& runs) {
    // Both splits come before `text_` changes, because `splitAt` compares against the current text
    // size.
    std::size_t first = splitAt(range.location);
    std::size_t last = splitAt(MaxRange(range));
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(first), runs_.begin() + static_cast<std::ptrdiff_t>(last));
    // Signed, since the text can shrink and the later runs then move back.
    std::ptrdiff_t delta = static_cast<std::ptrdiff_t>(text.size()) - static_cast<std::ptrdiff_t>(range.length);
    for (std::size_t run = first; run < runs_.size(); ++run)
        runs_[run].start = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(runs_[run].start) + delta);
    std::vector<StoredRun> inserted;
    for (const StoredRun& run : runs) inserted.push_back({run.start + range.location, run.attributes});
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(first), inserted.begin(), inserted.end());
    text_.replace(range.location, range.length, text);
    edited();
    charactersReplaced(range, text.size());
}

// Typed text takes the attributes of the first character it replaces, or, for a pure insertion,
// those of the character before it. Inserting at 5 looks at index 4; inserting at 0 looks at the
// first character.
Ref<Dictionary> MutableAttributedString::attributesForInsertionAt(Range range) const {
    if (text_.empty()) return frozen(nullptr);
    std::size_t index = range.length > 0 || range.location == 0 ? range.location : range.location - 1;
    return runs_[runIndexAt(std::min(index, text_.size() - 1))].attributes;
}

void MutableAttributedString::replaceCharactersInRange(Range range, std::string_view text) {
    checkRange(range, "replaceCharactersInRange:withString:");
    std::u16string characters = utf16FromUtf8(text);
    std::vector<StoredRun> runs;
    // Empty text passes no run, as a run of no characters would share its start with the one after
    // it.
    if (!characters.empty()) runs.push_back({0, attributesForInsertionAt(range)});
    replace(range, characters, runs);
}

void MutableAttributedString::replaceCharactersInRangeWithAttributedString(Range range, const AttributedString* text) {
    checkRange(range, "replaceCharactersInRange:withAttributedString:");
    if (!text) raise(NSInvalidArgumentException, "-[NSMutableAttributedString replaceCharactersInRange:withAttributedString:]: nil string");
    // Copy first: the text may be this string itself.
    std::u16string characters = text->characters();
    std::vector<StoredRun> runs;
    // Counted references keep these dictionaries alive when `replace` erases the runs that held
    // them, which matters when the string is put into itself.
    for (const Run& run : text->attributeRuns()) runs.push_back({run.range.location, Ref<Dictionary>(run.attributes)});
    replace(range, characters, runs);
}

void MutableAttributedString::insertAttributedString(const AttributedString* text, std::size_t index) {
    // The full-width index is checked before it is narrowed to unsigned below; a huge one could
    // otherwise wrap to a valid position. An index equal to the length appends.
    if (index > length())
        raise(NSRangeException, "-[NSMutableAttributedString insertAttributedString:atIndex:]: Index %lu out of bounds; string length %lu",
              index, length());
    replaceCharactersInRangeWithAttributedString({static_cast<unsigned>(index), 0}, text);
}

void MutableAttributedString::appendAttributedString(const AttributedString* text) {
    replaceCharactersInRangeWithAttributedString({static_cast<unsigned>(length()), 0}, text);
}

void MutableAttributedString::deleteCharactersInRange(Range range) {
    checkRange(range, "deleteCharactersInRange:");
    replace(range, {}, {});
}

void MutableAttributedString::setAttributedString(const AttributedString* text) {
    replaceCharactersInRangeWithAttributedString({0, static_cast<unsigned>(length())}, text);
}

void MutableAttributedString::setAttributes(const Dictionary* attributes, Range range) {
    checkRange(range, "setAttributes:range:");
    // Frozen once, so all runs in the range share one dictionary.
    Ref<Dictionary> value = frozen(attributes);
    changeRuns(range, [&](Dictionary*) { return value; });
}

void MutableAttributedString::addAttribute(std::string_view name, Object* value, Range range) {
    checkRange(range, "addAttribute:value:range:");
    if (!value) raise(NSInvalidArgumentException, "-[NSMutableAttributedString addAttribute:value:range:]: nil value for %s", name);
    changeRuns(range, [&](Dictionary* attributes) {
        // Works on a copy because other runs may share this dictionary, and changing it in place
        // would alter text outside the range.
        auto changed = dynamicCast<MutableDictionary>(attributes->mutableCopy());
        changed->setObjectForKey(value, name);
        return changed;
    });
}

void MutableAttributedString::addAttributes(const Dictionary* attributes, Range range) {
    checkRange(range, "addAttributes:range:");
    // With nothing to add, no run is split and no change is reported.
    if (!attributes || attributes->count() == 0) return;
    changeRuns(range, [&](Dictionary* current) {
        auto changed = dynamicCast<MutableDictionary>(current->mutableCopy());
        changed->addEntriesFromDictionary(attributes);
        return changed;
    });
}

void MutableAttributedString::removeAttribute(std::string_view name, Range range) {
    checkRange(range, "removeAttribute:range:");
    changeRuns(range, [&](Dictionary* current) {
        auto changed = dynamicCast<MutableDictionary>(current->mutableCopy());
        changed->removeObjectForKey(name);
        return changed;
    });
}

// Gives each paragraph touched by the range the style of its first character, or no style if that
// character has none. In "ab\ncd\n" the range {4, 1} widens back to 3 and on through the break, so
// the style at 3 is applied to {3, 3}.
void MutableAttributedString::fixParagraphStyleAttributeInRange(Range range) {
    checkRange(range, "fixParagraphStyleAttributeInRange:");
    auto isBreak = [](char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2029 || c == 0x2028; };
    // Widen to whole paragraphs.
    std::size_t start = range.location;
    while (start > 0 && !isBreak(text_[start - 1])) --start;
    // The group puts off merging until all paragraphs are done, so it runs once and not after each
    // one.
    beginEditing();
    // An empty range still counts as one character here, so the paragraph at its location is fixed
    // too.
    std::size_t limit = std::max<std::size_t>(MaxRange(range), range.location + 1);
    while (start < text_.size() && start < limit) {
        std::size_t end = start;
        while (end < text_.size() && !isBreak(text_[end])) ++end;
        if (end < text_.size()) ++end; // the break belongs to its paragraph
        Object* style = attributeAtIndex(NSParagraphStyleAttributeName, start);
        Range paragraph{static_cast<unsigned>(start), static_cast<unsigned>(end - start)};
        if (style)
            addAttribute(NSParagraphStyleAttributeName, style, paragraph);
        else
            removeAttribute(NSParagraphStyleAttributeName, paragraph);
        if (end == start) break;
        start = end;
    }
    endEditing();
}

// Leaves the attachment attribute only on attachment characters within the range; ordinary text
// that picked it up loses it.
void MutableAttributedString::fixAttachmentAttributeInRange(Range range) {
    checkRange(range, "fixAttachmentAttributeInRange:");
    beginEditing();
    // Run by run: only the characters of runs holding an attachment are looked at.
    for (std::size_t at = range.location; at < MaxRange(range);) {
        Range run{};
        bool attached = attributeAtIndex(NSAttachmentAttributeName, at, &run) != nullptr;
        // At least one character is passed each time, so the loop advances, and a run reaching
        // beyond the range is cut off at its end.
        std::size_t end = std::min<std::size_t>(std::max<std::size_t>(MaxRange(run), at + 1), MaxRange(range));
        // Removing the attribute splits runs during this loop, but `at`, `i` and `end` are
        // character positions and the text does not change, so they stay valid.
        if (attached)
            for (std::size_t i = at; i < end; ++i)
                if (text_[i] != AttachmentCharacter) removeAttribute(NSAttachmentAttributeName, {static_cast<unsigned>(i), 1});
        at = end;
    }
    endEditing();
}

// The paragraph pass can change attributes outside the given range, up to the paragraph ends; the
// attachment pass stays inside it.
void MutableAttributedString::fixAttributesInRange(Range range) {
    fixParagraphStyleAttributeInRange(range);
    fixAttachmentAttributeInRange(range);
}

} // namespace ns
