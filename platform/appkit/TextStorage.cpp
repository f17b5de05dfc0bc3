/*
 * Gathers edits to attributed text into one record and reports them to the delegate, observers and
 * layout managers. charactersReplaced and attributesChanged lead to edited, which merges range,
 * mask and length change. processEditing runs at once outside a batch, or when the outermost
 * endEditing finds something recorded. It announces the edit, fixes attributes, announces again,
 * empties the record and only then tells the layout managers.
 */
#include "appkit/TextStorage.h"

#include "appkit/LayoutManager.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

namespace ns {

NS_DEFINE_STRINGS(NSTextStorageWillProcessEditingNotification, NSTextStorageDidProcessEditingNotification);

NS_DEFINE_CLASS_NAMED(TextStorage, "NSTextStorage")

void TextStorage::describeClass(ClassBuilder<TextStorage>& b) {
    NS_METHODS(b, addLayoutManager, removeLayoutManager, processEditing, editedMask, editedRange, changeInLength)
        .property("delegate", &TextStorage::delegate, &TextStorage::setDelegate)
        .method("edited:range:changeInLength:", &TextStorage::edited);
}

Ref<TextStorage> TextStorage::with(std::string_view text, const Dictionary* attributes) {
    auto storage = make<TextStorage>();
    storage->replaceCharactersInRangeWithAttributedString({0, 0}, AttributedString::with(text, attributes).get());
    // Starting text is not an edit anybody saw.
    storage->editedMask_ = 0;
    storage->editedRange_ = {NotFound, 0};
    storage->changeInLength_ = 0;
    return storage;
}

TextStorage::~TextStorage() {
    // A manager may outlive the storage, so it must not be left pointing to it.
    for (const Ref<LayoutManager>& manager : layoutManagers_) manager->setTextStorage(nullptr);
}

void TextStorage::addLayoutManager(LayoutManager* manager) {
    if (!manager || std::find(layoutManagers_.begin(), layoutManagers_.end(), manager) != layoutManagers_.end()) return;
    layoutManagers_.emplace_back(manager);
    manager->setTextStorage(this);
}

void TextStorage::removeLayoutManager(LayoutManager* manager) {
    auto found = std::find(layoutManagers_.begin(), layoutManagers_.end(), manager);
    if (found == layoutManagers_.end()) return;
    // Erasing may drop the last other reference, and the manager is still needed for the call
    // after it.
    Ref<LayoutManager> kept = *found;
    layoutManagers_.erase(found);
    kept->setTextStorage(nullptr);
}

void TextStorage::beginEditing() {
    MutableAttributedString::beginEditing();
    ++batch_;
}

void TextStorage::endEditing() {
    // An endEditing too many is ignored, so batch_ cannot fall below 0.
    if (batch_ == 0) return;
    MutableAttributedString::endEditing();
    if (--batch_ == 0 && editedMask_ != 0 && !processing_) processEditing();
}

void TextStorage::charactersReplaced(Range range, std::size_t newLength) {
    edited(TextStorageEditedCharacters | TextStorageEditedAttributes, range,
           static_cast<long>(newLength) - static_cast<long>(range.length));
}

void TextStorage::attributesChanged(Range range) { edited(TextStorageEditedAttributes, range, 0); }

// range is in the text before the edit, delta the change in length. With {2, 3} recorded,
// replacing {4, 2} by 5 characters gives delta 3 and now {4, 5}; the earlier end 5 lies inside the
// replaced part and moves to 9, the start stays, and the union is {2, 7}.
void TextStorage::edited(unsigned mask, Range range, long delta) {
    // The new edit's range in the text as it is now.
    Range now{range.location, static_cast<unsigned>(std::max(0L, static_cast<long>(range.length) + delta))};
    if (editedMask_ == 0) {
        editedRange_ = now;
    } else {
        // Move the earlier range into the new text, then take the union.
        std::size_t start = editedRange_.location;
        std::size_t end = MaxRange(editedRange_);
        if (end >= MaxRange(range)) end = static_cast<std::size_t>(static_cast<long>(end) + delta);
        else if (end > range.location) end = MaxRange(now);
        if (start > MaxRange(range)) start = static_cast<std::size_t>(static_cast<long>(start) + delta);
        else if (start > range.location) start = range.location;
        start = std::min<std::size_t>(start, now.location);
        end = std::max<std::size_t>(end, MaxRange(now));
        editedRange_ = {static_cast<unsigned>(start), static_cast<unsigned>(end - start)};
    }
    editedMask_ |= mask;
    changeInLength_ += delta;
    // While processing, a further edit only joins the record, so observers and attribute fixing
    // cannot start processEditing inside itself.
    if (batch_ == 0 && !processing_) processEditing();
}

void TextStorage::notify(const char* name, const char* delegateSelector) {
    Ref<Notification> notification = Notification::notificationWithName(name, this);
    // The delegate is told before the centre's observers, and only if it has the method.
    if (Object* delegate = delegate_.get(); delegate && delegate->respondsToSelector(delegateSelector))
        delegate->performSelector(delegateSelector, notification.get());
    NotificationCenter::defaultCenter()->postNotification(notification.get());
}

void TextStorage::processEditing() {
    Ref<TextStorage> keep(this); // observers may let the last owner go
    processing_ = true;
    notify(NSTextStorageWillProcessEditingNotification, "textStorageWillProcessEditing:");
    // What the characters did, before fixing widens the range to whole paragraphs.
    Range edited = editedRange_;
    long delta = changeInLength_;
    // An empty range, as after a pure deletion, has no characters to fix.
    if (edited.location != NotFound && MaxRange(edited) <= length() && edited.length > 0) fixAttributesInRange(edited);
    notify(NSTextStorageDidProcessEditingNotification, "textStorageDidProcessEditing:");
    processing_ = false;

    // Read after fixing, so the managers get the widened range besides the narrow one. Emptying
    // the record before telling them lets an edit made by a manager start a record of its own.
    unsigned mask = editedMask_;
    Range invalidated = editedRange_;
    editedMask_ = 0;
    editedRange_ = {NotFound, 0};
    changeInLength_ = 0;
    // Copy: a layout manager may remove itself while told.
    std::vector<Ref<LayoutManager>> managers = layoutManagers_;
    for (const Ref<LayoutManager>& manager : managers) manager->textStorageEdited(this, mask, edited, delta, invalidated);
}

} // namespace ns
