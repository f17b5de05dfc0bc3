/*
 * Reads pasteboard contents into the in-place text editor. The list of readable types sets the
 * preference, and the reader then branches on the chosen type: attributed strings and tokens go
 * through insert, which replaces the selection, while fonts and colours go through
 * applyDroppedAttribute, which leaves the characters alone. Types not handled here fall back to
 * the engine's token view. Two file-wide variables, set by the drop code, tell the restyling
 * whether to use the selection recorded at the drop or the current one.
 */
#include "QuiveraUI/documents/page-editor/ZNRMergeTokenTextEditView+ZNRPasteboard.h"

#include "QVKBasicApplication/AttributedString+KLTPasteboard.h"
#include "QVKBasicApplication/Font+KLTPasteboard.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextEditView.h"
#include "appkit/Application.h"
#include "appkit/AttributeNames.h"
#include "appkit/Color+Pasteboard.h"
#include "appkit/Color.h"
#include "appkit/Event.h"
#include "appkit/Font.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/TextStorage.h"
#include "foundation/runtime/Category.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

using namespace ns;

namespace {

// One value shared by the editors, not one for each view. It stays set after a drop, and
// applyDroppedAttribute ignores it unless performingDrop is true.
Range preDragSelectedRange{0, 0};
bool performingDrop = false;

// The reader is handed no event, so the modifier comes from the event the application is handling
// at that moment. Without a current event Shift counts as up.
bool shiftIsDown() {
    Event* event = Application::sharedApplication()->currentEvent();
    return event && (event->modifierFlags() & ShiftKeyMask);
}

// Sets one attribute over the text the latest drop landed on, or in the
// typing attributes at an insertion point.
bool applyDroppedAttribute(ZNRMergeTokenTextEditView* view, const char* name, Object* value) {
    // The range is widened so that a token is never styled in part. The test for an insertion
    // point comes after the widening, on the resulting range.
    Range range =
        view->rangeIncludingTokensForRange(performingDrop ? preDragSelectedRange : view->selectedRange());
    if (range.length == 0) {
        // Works on a copy, or on a new dictionary if there are no typing attributes, so the other
        // attributes of the next typed text are kept.
        Ref<MutableDictionary> typing =
            view->typingAttributes() ? dynamicCast<MutableDictionary>(view->typingAttributes()->mutableCopy())
                                     : make<MutableDictionary>();
        typing->setObjectForKey(value, name);
        view->setTypingAttributes(typing.get());
        return true;
    }
    // A recorded range may no longer fit the text: with 10 characters, {8, 4} ends at 12 and is
    // refused. The null replacement string tells the text view's delegate that attributes change
    // but characters don't.
    if (MaxRange(range) > view->textStorage()->length() || !view->shouldChangeTextInRange(range, nullptr))
        return false;
    TextStorage* storage = view->textStorage();
    storage->beginEditing();
    storage->addAttribute(name, value, range);
    storage->endEditing();
    view->didChangeText();
    view->setSelectedRange(range);
    return true;
}

// Replaces the selection with the text. Both questions, whether the tokens in the range may go and
// whether the text may change, are put before editing begins, so a refusal leaves the storage
// untouched and answers false.
bool insert(ZNRMergeTokenTextEditView* view, const AttributedString* text) {
    Range range = view->effectiveSelectedRange();
    std::vector<Ref<ZNRMergeToken>> replaced = view->tokensInRange(range);
    if (!view->mayDeleteTokens(replaced)) return false;
    Ref<String> plain = String::with(text->string());
    if (!view->shouldChangeTextInRange(range, plain.get())) return false;
    // The edit is bracketed so that the storage processes it as one change, and didChangeText
    // follows as the counterpart of the shouldChangeTextInRange call above.
    TextStorage* storage = view->textStorage();
    storage->beginEditing();
    storage->replaceCharactersInRangeWithAttributedString(range, text);
    storage->endEditing();
    view->didChangeText();
    // Leaves an insertion point behind the new text: replacing {4, 3} with 5 characters puts it at
    // 9, whatever the length of what was replaced.
    view->setSelectedRange({static_cast<unsigned>(range.location + plain->length()), 0});
    return true;
}

// Builds a token's text in the style that typing would have at this place. The token adds its
// attributes to a copy, so the view's own typing attributes don't become those of a token.
Ref<AttributedString> tokenText(ZNRMergeTokenTextEditView* view, const ZNRMergeToken* token) {
    Ref<MutableDictionary> attributes =
        view->typingAttributes() ? dynamicCast<MutableDictionary>(view->typingAttributes()->mutableCopy())
                                 : make<MutableDictionary>();
    token->addAttributesForMergeToken(attributes.get());
    return AttributedString::with(token->formattedTemplateString(), attributes.get());
}

} // namespace

Range ZNRMergeTokenTextEditViewPreDragSelectedRange() {
    return preDragSelectedRange;
}

void ZNRMergeTokenTextEditViewSetPreDragSelectedRange(Range range) {
    preDragSelectedRange = range;
}

void ZNRMergeTokenTextEditViewSetPerformingDrop(bool flag) {
    performingDrop = flag;
}

std::vector<std::string>
ZNRMergeTokenTextEditViewReadablePasteboardTypes(const ZNRMergeTokenTextEditView* view) {
    // Order matters, since a lookup with this list takes the first match. The engine's list is
    // appended without these two types, which keeps them in front and free of duplicates.
    std::vector<std::string> types{KLTAttributedStringBinaryEncodingPasteboardType,
                                   QuiveraEngineMergeTokenPasteboardType};
    for (std::string& type : view->ZNRMergeTokenTextView::readablePasteboardTypes())
        if (type != KLTAttributedStringBinaryEncodingPasteboardType &&
            type != QuiveraEngineMergeTokenPasteboardType)
            types.push_back(std::move(type));
    // The text view reads no colours itself; a dropped colour colours the text.
    types.emplace_back(NSColorPboardType);
    types.emplace_back(KLTFontPasteboardType);
    return types;
}

bool ZNRMergeTokenTextEditViewReadSelectionFromPasteboard(ZNRMergeTokenTextEditView* view, Object* object,
                                                          const std::string& type) {
    auto* pasteboard = dynamicCast<Pasteboard>(object);
    // An object that isn't a Pasteboard can't be read by the branches below. The qualified call
    // reaches the engine view's reading without being dispatched back to an override in the
    // editor.
    if (!pasteboard) return view->ZNRMergeTokenTextView::readSelectionFromPasteboard(object, type);
    if (type == KLTAttributedStringBinaryEncodingPasteboardType) {
        Ref<AttributedString> text = KLTAttributedStringFromPasteboard(pasteboard);
        return text && insert(view, text.get());
    }
    if (type == QuiveraEngineMergeTokenPasteboardType) {
        Ref<ZNRMergeToken> token = ZNRMergeToken::mergeTokenFromPasteboard(pasteboard);
        return token && insert(view, tokenText(view, token.get()).get());
    }
    if (type == KLTFontPasteboardType) {
        Ref<Font> font = KLTFontFromPasteboard(pasteboard);
        return font && applyDroppedAttribute(view, NSFontAttributeName, font.get());
    }
    if (type == NSColorPboardType) {
        Ref<Color> color = ColorFromPasteboard(pasteboard);
        // Shift is looked at when the colour is read, not when the drag began. The branch doesn't
        // ask whether a drop is under way, so the key counts for a pasted colour too.
        const char* name = shiftIsDown() ? NSBackgroundColorAttributeName : NSForegroundColorAttributeName;
        return color && applyDroppedAttribute(view, name, color.get());
    }
    return view->ZNRMergeTokenTextView::readSelectionFromPasteboard(object, type);
}

NS_DEFINE_CATEGORY(ZNRRegisterMergeTokenTextEditViewPasteboard) {
    Category<ZNRMergeTokenTextEditView>()
        .method("readablePasteboardTypes", &ZNRMergeTokenTextEditViewReadablePasteboardTypes)
        .method("readSelectionFromPasteboard:type:", &ZNRMergeTokenTextEditViewReadSelectionFromPasteboard)
        .method("writablePasteboardTypes", &ZNRMergeTokenTextEditView::writablePasteboardTypes)
        .method(
            "writeSelectionToPasteboard:type:",
            +[](ZNRMergeTokenTextEditView* self, Object* pasteboard, std::string type) {
                // Wraps the single type in a one-element list, so that both selectors share one
                // writing method.
                return self->writeSelectionToPasteboard(pasteboard, {type});
            })
        .method("writeSelectionToPasteboard:types:", &ZNRMergeTokenTextEditView::writeSelectionToPasteboard)
        .method("preferredPasteboardTypeFromArray:restrictedToTypesFromArray:",
                &ZNRMergeTokenTextEditView::preferredPasteboardTypeFromArray)
        .method("readSelectionFromPasteboard:",
                &ZNRMergeTokenTextEditView::readSelectionFromPasteboardOfAnyType);
}
