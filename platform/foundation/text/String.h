#pragma once
// The object form of text, used inside collections, property lists, archives
// and key-value coding. UTF-8 inside; lengths, indexes and ranges count UTF-16
// units as the platform did, so ranges and archived offsets agree. Indexing
// goes through a TextIndex built on first use, so a loop over the characters
// is linear, not quadratic.
#include "foundation/values/Geometry.h"
#include "foundation/runtime/Object.h"
#include "foundation/text/TextIndex.h"
#include "foundation/text/Unicode.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

class Array;

enum class ComparisonResult { Ascending = -1, Same = 0, Descending = 1 };

class NS_EXPORT String : public Object {
    NS_OBJECT(String, Object)

    static Ref<String> with(std::string_view text) { return make<String>(std::string(text)); }

    const std::string& string() const { return text_; }
    const char* UTF8String() const { return text_.c_str(); }
    // Length in UTF-16 units.
    std::size_t length() const;
    char16_t characterAtIndex(std::size_t index) const;
    // Ranges in UTF-16 units; raises NSRangeException when out of bounds.
    std::string substringWithRange(Range range) const;
    std::string substringFromIndex(std::size_t index) const;
    std::string substringToIndex(std::size_t index) const;
    Range rangeOfString(std::string_view search) const;
    // Between UTF-16 ranges and byte ranges of string(), for the text layout
    // library; raise NSRangeException beyond the text.
    ByteRange byteRangeOfRange(Range range) const { return textIndex().byteRangeOfRange(range); }
    Range rangeOfByteRange(ByteRange range) const { return textIndex().rangeOfByteRange(range); }
    // Built on first use and dropped when the text changes.
    const TextIndex& textIndex() const;

    bool isEqual(const Object* other) const override;
    bool isEqualToString(std::string_view other) const { return text_ == other; }
    std::size_t hash() const override;
    std::string description() const override { return text_; }
    const std::string* textIfString() const noexcept override { return &text_; }
    Ref<Object> copy() const override;
    Ref<Object> mutableCopy() const override;

    ComparisonResult compare(std::string_view other) const;
    ComparisonResult caseInsensitiveCompare(std::string_view other) const;
    // An empty prefix or suffix answers false, as the platform's did.
    bool hasPrefix(std::string_view prefix) const { return !prefix.empty() && text_.starts_with(prefix); }
    bool hasSuffix(std::string_view suffix) const { return !suffix.empty() && text_.ends_with(suffix); }
    std::vector<std::string> componentsSeparatedByString(std::string_view separator) const;
    std::string lowercaseString() const;
    std::string uppercaseString() const;

    // Numeric values as the platform read them: leading space, sign and digits; 0 otherwise.
    int intValue() const;
    long long longLongValue() const;
    double doubleValue() const;
    float floatValue() const { return static_cast<float>(doubleValue()); }
    // "YES"/"Y"/"T"/"true" (any case) or a non-zero number.
    bool boolValue() const;

    // Path helpers.
    std::string lastPathComponent() const;
    std::string pathExtension() const;
    std::string stringByAppendingPathComponent(std::string_view component) const;
    std::string stringByAppendingPathExtension(std::string_view extension) const;
    std::string stringByDeletingLastPathComponent() const;
    std::string stringByDeletingPathExtension() const;
    std::string stringByAbbreviatingWithTildeInPath() const;
    std::string stringByExpandingTildeInPath() const;
    std::string stringByStandardizingPath() const;
    std::vector<std::string> pathComponents() const;
    bool isAbsolutePath() const { return !text_.empty() && (text_[0] == '/' || text_[0] == '~'); }

protected:
    String() = default;
    explicit String(std::string text) : text_(std::move(text)) {}
    void textChanged() {
        utf16Length_ = npos;
        index_.reset();
    }
    std::string text_;

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    mutable std::size_t utf16Length_ = npos;
    mutable std::unique_ptr<TextIndex> index_;
};

class NS_EXPORT MutableString : public String {
    NS_OBJECT(MutableString, String)

    void appendString(std::string_view text);
    void setString(std::string_view text);
    void replaceCharactersInRange(Range range, std::string_view text);
    void deleteCharactersInRange(Range range) { replaceCharactersInRange(range, {}); }
    Ref<Object> copy() const override;

protected:
    MutableString() = default;
    explicit MutableString(std::string text) : String(std::move(text)) {}
};

// The same helpers on plain text, for typed code that holds std::string.
namespace path {
NS_EXPORT std::string lastPathComponent(std::string_view path);
NS_EXPORT std::string pathExtension(std::string_view path);
NS_EXPORT std::string appendingComponent(std::string_view path, std::string_view component);
NS_EXPORT std::string deletingLastComponent(std::string_view path);
NS_EXPORT std::string deletingExtension(std::string_view path);
NS_EXPORT std::string abbreviatingWithTilde(std::string_view path);
NS_EXPORT std::string expandingTilde(std::string_view path);
NS_EXPORT std::string standardizing(std::string_view path);
NS_EXPORT std::vector<std::string> components(std::string_view path);
} // namespace path

// The user's home folder: $QUIVERA_HOME when set (tests, side-by-side runs), else $HOME.
NS_EXPORT std::string homeDirectory();

} // namespace ns
