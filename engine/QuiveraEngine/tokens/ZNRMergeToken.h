#pragma once
// A merge token: a named stand-in inside text (under KLTMergeTokenAttributeName)
// or on an image graphic, replaced when printing by a value of the page set
// being printed. The base token names an attribute of the master entity by key
// path; families decide where their value comes from (valueInPageSet) and how
// they are named. A token is a value: equal when its class, entity, key path
// and value class are, copied with its formatter, archived inside attributed
// strings and written to the pasteboard as an archive.
#include "foundation/runtime/Object.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Formatter.h"
#include "foundation/values/Geometry.h"

#include <string>

namespace ns {
template <class T>
class ClassBuilder;
}

namespace ns {
class AttributedString;
class Pasteboard;
}
class ZNRMergePageSet;

class NS_EXPORT ZNRMergeToken : public ns::Object {
    NS_OBJECT(ZNRMergeToken, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRMergeToken>& b);

    static ns::Ref<ZNRMergeToken> mergeToken(std::string entityName, std::string keyPath,
                                             std::string valueClassName, std::string displayName = {});
    // A token of `tokenClass` (a ZNRMergeToken class) with everything of
    // `token` but its class and with `templateString` as its template.
    // Raises NSInvalidArgumentException for a nil token or a class of no token.
    static ns::Ref<ZNRMergeToken> mergeTokenOfClassWithMergeToken(ns::Class* tokenClass, const ZNRMergeToken* token,
                                                                  std::string templateString);

    // Pasteboard: the token archived under QuiveraEngineMergeTokenPasteboardType.
    static ns::Ref<ZNRMergeToken> mergeTokenFromPasteboard(ns::Pasteboard* pasteboard);
    bool writeToPasteboard(ns::Pasteboard* pasteboard) const;

    // Names: the key path's last key made readable ("lastName" -> "Last Name").
    static std::string displayNameForKey(std::string_view key);
    // "<<Display Name>>", the text a token stands as in a template.
    static std::string templateStringForKeyPath(std::string_view keyPath);
    // One character of text carrying the token (plus `attributes`).
    static ns::Ref<ns::AttributedString> attributedStringWithMergeToken(ZNRMergeToken* token,
                                                                          const ns::Dictionary* attributes = nullptr);
    // The token as text to place in a cell or box: with `inset`, in the
    // engine's default text attributes, so that it measures as it will draw.
    static ns::Ref<ns::AttributedString> attributedStringWithMergeTokenInset(ZNRMergeToken* token, bool inset);
    // Sizing text that stands for a value: the characters a value takes (the
    // default length when set, else a typical length for the value class),
    // and the size of `text` when it holds that many characters of its font,
    // widened by `widthScaling` or held to `maxWidth` (0: no limit).
    static unsigned widthForWidth(unsigned defaultLength, const std::string& valueClassName);
    // The characters a date, and a time of day, take in the user's formats
    // for date and time tokens: a long month name and two-digit fields.
    static unsigned defaultDateLength();
    static unsigned defaultTimeLength();
    static ns::Size sizeForAttributedString(const ns::AttributedString* text, unsigned maxCharacters, float widthScaling);
    static ns::Size sizeForAttributedStringMaxWidth(const ns::AttributedString* text, unsigned maxCharacters,
                                                    float maxWidth);

    const std::string& entityName() const { return entityName_; }
    void setEntityName(std::string name) { entityName_ = std::move(name); }
    const std::string& keyPath() const { return keyPath_; }
    void setKeyPath(std::string keyPath) { keyPath_ = std::move(keyPath); }
    const std::string& valueClassName() const { return valueClassName_; }
    void setValueClassName(std::string name) { valueClassName_ = std::move(name); }
    // The name set, else one made from the key path.
    virtual std::string displayName() const;
    void setDisplayName(std::string name) { displayName_ = std::move(name); }
    // Orders two tokens by display name, ignoring case ("apple" before "Banana"): -1, 0 or 1.
    int compareDisplayName(const ZNRMergeToken* other) const;
    // Where the token comes from too ("Entity: Display Name").
    virtual std::string longDisplayName() const;
    // The value class as users read it ("Text", "Number", "Date", ...).
    std::string valueClassDisplayName() const;
    static std::string displayNameForValueClassName(std::string_view valueClassName);
    bool hasImageValueClass() const;
    // Characters the template shows (0: the display name's length).
    unsigned defaultLength() const { return defaultLength_; }
    void setDefaultLength(unsigned length) { defaultLength_ = length; }
    // The text the token stands as in a template: the one set (a group's
    // token reads "(<<Region>>)"), else "<<Display Name>>".
    std::string templateString() const;
    void setTemplateString(std::string text) { templateString_ = std::move(text); }
    // The template text: the template string, padded to the default length.
    std::string formattedTemplateString() const;

    ns::Formatter* formatter() const { return formatter_.get(); }
    void setFormatter(ns::Formatter* formatter) { formatter_ = formatter; }
    // The formatter's class display name; empty without a formatter.
    std::string formatterDisplayName() const;

    // What a report group's token of an entity's key path shows and reads, set at once.
    void setEntityKeyPath(std::string displayName, std::string templateString, std::string entityName,
                          std::string keyPath, ns::Formatter* formatter) {
        setDisplayName(std::move(displayName));
        setTemplateString(std::move(templateString));
        setEntityName(std::move(entityName));
        setKeyPath(std::move(keyPath));
        setFormatter(formatter);
    }

    // Enters the token under KLTMergeTokenAttributeName.
    void addAttributesForMergeToken(ns::MutableDictionary* attributes) const;

    // The value this token takes in a page set; nil when there is none. The
    // base reads its key path from the page set's record.
    virtual ns::Ref<ns::Object> valueInPageSet(const ZNRMergePageSet& pageSet) const;
    // The value as text: the formatter's, else the value class's default
    // form (dates by the ZNRMergeToken...FormatString preferences).
    virtual std::string stringForValue(ns::Object* value) const;

    bool isEqual(const ns::Object* other) const override;
    std::size_t hash() const override;
    ns::Ref<ns::Object> copy() const override;
    NS_CODING_SUPPORTED
    std::string description() const override;

protected:
    ZNRMergeToken() = default;
    ZNRMergeToken(const ZNRMergeToken& other);

private:
    std::string entityName_;
    std::string keyPath_;
    std::string valueClassName_;
    std::string displayName_;
    std::string templateString_;
    unsigned defaultLength_ = 0;
    ns::Ref<ns::Formatter> formatter_;
};
