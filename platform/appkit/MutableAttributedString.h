#pragma once
// Attributed text that can be edited. Edits between beginEditing and
// endEditing leave equal neighbouring runs apart until the outermost
// endEditing merges them, so a batch of changes pays for that once.
#include "appkit/AttributedString.h"

namespace ns {

class NS_EXPORT MutableAttributedString : public AttributedString {
    NS_OBJECT(MutableAttributedString, AttributedString)
    static void describeClass(ClassBuilder<MutableAttributedString>& b);

    MutableAttributedString() = default;
    static Ref<MutableAttributedString> with(std::string_view text, const Dictionary* attributes = nullptr);

    // Ranges past the end raise NSRangeException and change nothing.
    // New characters take the attributes of the first replaced character, or,
    // when none is replaced, of the character before (the first one at 0).
    void replaceCharactersInRange(Range range, std::string_view text);
    void replaceCharactersInRangeWithAttributedString(Range range, const AttributedString* text);
    void insertAttributedString(const AttributedString* text, std::size_t index);
    void appendAttributedString(const AttributedString* text);
    void deleteCharactersInRange(Range range);
    void setAttributedString(const AttributedString* text);

    void setAttributes(const Dictionary* attributes, Range range);
    void addAttribute(std::string_view name, Object* value, Range range);
    void addAttributes(const Dictionary* attributes, Range range);
    void removeAttribute(std::string_view name, Range range);

    virtual void beginEditing() { ++editing_; }
    virtual void endEditing();

    // A paragraph has one paragraph style: that of its first character.
    void fixParagraphStyleAttributeInRange(Range range);
    // Only the attachment character may carry an attachment.
    void fixAttachmentAttributeInRange(Range range);
    void fixAttributesInRange(Range range);

    Ref<Object> copy() const override { return AttributedString::copy(); }

protected:
    // Told after every change, so that a subclass (the text storage) can
    // track what was edited: characters in `range` (before the change) were
    // replaced by `newLength` others, or the attributes over `range` changed.
    virtual void charactersReplaced(Range /*range*/, std::size_t /*newLength*/) {}
    virtual void attributesChanged(Range /*range*/) {}

private:
    // Splits runs so that one starts at `index`; answers its position.
    std::size_t splitAt(std::size_t index);
    void replace(Range range, std::u16string_view text, const std::vector<StoredRun>& runs);
    template <class F>
    void changeRuns(Range range, F&& change);
    void edited();
    Ref<Dictionary> attributesForInsertionAt(Range range) const;

    int editing_ = 0;
};

} // namespace ns
