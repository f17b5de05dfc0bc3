#pragma once
// The text of the text system: attributed text that records what each edit
// changed (the edited range, in the text as it now is, and the change in
// length) and, when an edit or the outermost batch of them ends, processes
// the edit: fixes the attributes over the edited range, tells its delegate
// and observers, and has its layout managers lay the text out again.
#include "appkit/MutableAttributedString.h"
#include "foundation/runtime/Weak.h"

#include <vector>

namespace ns {

class LayoutManager;

NS_EXPORT_STRINGS(NSTextStorageWillProcessEditingNotification, NSTextStorageDidProcessEditingNotification);

// What an edit changed (the platform's mask bits).
enum TextStorageEditActions : unsigned {
    TextStorageEditedAttributes = 1,
    TextStorageEditedCharacters = 2,
};

class NS_EXPORT TextStorage : public MutableAttributedString {
    NS_OBJECT(TextStorage, MutableAttributedString)
    static void describeClass(ClassBuilder<TextStorage>& b);

    static Ref<TextStorage> with(std::string_view text, const Dictionary* attributes = nullptr);
    ~TextStorage() override;

    // The storage owns its layout managers; each links back to it weakly.
    const std::vector<Ref<LayoutManager>>& layoutManagers() const { return layoutManagers_; }
    void addLayoutManager(LayoutManager* manager);
    void removeLayoutManager(LayoutManager* manager);

    // Edits between these are processed once, at the outermost endEditing.
    void beginEditing() override;
    void endEditing() override;

    // Records an edit: `range` is the range changed, in the text before the
    // change; `delta` the change in length. Processes at once outside a batch.
    void edited(unsigned mask, Range range, long delta);
    // Valid while an edit is pending or being processed.
    unsigned editedMask() const { return editedMask_; }
    Range editedRange() const { return editedRange_; }
    long changeInLength() const { return changeInLength_; }
    // Tells the delegate and observers, fixes attributes and invalidates the
    // layout managers' layouts; runs when an edit or batch ends.
    virtual void processEditing();

    // Sent textStorageWillProcessEditing: and textStorageDidProcessEditing:
    // with the notification, when it answers them.
    Object* delegate() const { return delegate_.get(); }
    void setDelegate(Object* delegate) { delegate_ = delegate; }

protected:
    TextStorage() = default;
    void charactersReplaced(Range range, std::size_t newLength) override;
    void attributesChanged(Range range) override;

private:
    void notify(const char* name, const char* delegateSelector);

    std::vector<Ref<LayoutManager>> layoutManagers_;
    Weak<Object> delegate_;
    int batch_ = 0;
    bool processing_ = false;
    unsigned editedMask_ = 0;
    Range editedRange_{NotFound, 0};
    long changeInLength_ = 0;
};

} // namespace ns
