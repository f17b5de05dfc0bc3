#pragma once
// A text view over text with merge tokens. A token is one unit of editing:
// the selection never ends inside the characters of one token, deleting or
// typing over a selection takes its tokens whole, and before tokens are
// removed the view asks `doDeletionWarningIfNecessaryForTokens`
// ("_doDeletionWarningIfNecessaryForTokens:"), which a subclass overrides to
// warn (answer false to keep them).
//
// Its text goes to and comes from the pasteboard as an attributed string
// (KLTAttributedStringBinaryEncodingPasteboardType) with its tokens inside,
// so copied tokens paste whole; a selection of one token also goes as that
// token (QuiveraEngineMergeTokenPasteboardType), which pastes as its template
// text carrying it; plain text comes last. What cannot be read under one type
// is read under the next the pasteboard holds.
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include "appkit/TextView.h"
#include "foundation/values/Array.h"

#include <vector>

// Sent through the table (foundation/runtime/Dispatch.h), so that a warning
// a group enters on a subclass is the one asked.
NS_EXPORT extern ns::DispatchedMessage ZNRDoDeletionWarningIfNecessaryForTokens;

class NS_EXPORT ZNRMergeTokenTextView : public ns::TextView {
    NS_OBJECT(ZNRMergeTokenTextView, ns::TextView)
    static void describeClass(ns::ClassBuilder<ZNRMergeTokenTextView>& b);
    template <class T> static void enterDispatchedOverrides(ns::ClassBuilder<T>& b) {
        ns::TextView::enterDispatchedOverrides(b);
        NS_ENTER_OVERRIDE(b, ZNRDoDeletionWarningIfNecessaryForTokens, doDeletionWarningIfNecessaryForTokens,
                          const std::vector<ns::Ref<ZNRMergeToken>>&);
    }

    static ns::Ref<ZNRMergeTokenTextView> withFrame(ns::Rect frame);

    // Rich, editable, selectable, undoable text that is no field editor,
    // laid out by a ZNRMergeTokenLayoutManager (background layout on,
    // screen fonts off) so tokens show as tokens.
    virtual void standardConfiguration();

    // The range grown to cover every token it touches.
    ns::Range rangeIncludingTokensForRange(ns::Range range) const;
    ns::Range effectiveSelectedRange() const { return rangeIncludingTokensForRange(selectedRange()); }
    // The tokens in a range, in order, each once per place it stands.
    std::vector<ns::Ref<ZNRMergeToken>> tokensInRange(ns::Range range) const;

    // Answers whether the tokens may go; the base lets them.
    virtual bool doDeletionWarningIfNecessaryForTokens(const std::vector<ns::Ref<ZNRMergeToken>>& tokens);
    // Asks the warning as the receiver's table has it; callers use this.
    bool mayDeleteTokens(const std::vector<ns::Ref<ZNRMergeToken>>& tokens) {
        return tokens.empty() ||
               ns::send(this, ZNRDoDeletionWarningIfNecessaryForTokens,
                        &ZNRMergeTokenTextView::doDeletionWarningIfNecessaryForTokens, tokens);
    }

    void setSelectedRange(ns::Range range) override;
    void insertText(ns::Object* text) override;
    void doCommandBySelector(ns::SEL selector) override;
    void cut(ns::Object* sender);

    std::vector<std::string> readablePasteboardTypes() const override;
    std::vector<std::string> writablePasteboardTypes() const override;
    bool writeSelectionToPasteboard(ns::Object* pasteboard, const std::vector<std::string>& types) override;
    bool readSelectionFromPasteboard(ns::Object* pasteboard, const std::string& type) override;

protected:
    ZNRMergeTokenTextView() = default;
    explicit ZNRMergeTokenTextView(ns::Rect frame) : ns::TextView(frame) {}

private:
    // Whether deleting `range` may go ahead (asks the warning when it holds tokens).
    bool mayDelete(ns::Range range);
    // The token the effective selection holds whole and alone, or nil.
    ZNRMergeToken* selectedToken() const;
    // Replaces the effective selection as a user's change; false when refused.
    bool insertPastedText(const ns::AttributedString* text);
};
