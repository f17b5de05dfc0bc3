/*
 * Answers the questions a text-input client is asked, using the page's selected graphics in place
 * of a text of its own. Text can be read only when exactly one graphic is selected and it responds
 * to attributedString; the range and the substring methods both rest on that lookup. Incoming
 * attributed text goes the other way, to all selected graphics that accept glyph attributes.
 */
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView+NSTextInput.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"

#include "appkit/AttributeNames.h"
#include "appkit/AttributedString.h"
#include "foundation/runtime/Category.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

using namespace ns;

namespace {
namespace pageEditorTextInput {

// The typography-feature and glyph-info attributes have no use in our text
// system; their names are the platform's so input methods recognise them.
const char* const glyphInfoAttributeName = "NSGlyphInfo";
const char* const typographyFeatureAttributeName = "NSTypographyFeatureAttributeName";

// Null when the selection is empty or holds several graphics, when the graphic has no such method,
// or when its answer is not an attributed string.
AttributedString* singleSelectedText(ZNRPageEditorView* view) {
    static const SEL text("attributedString");
    ZNRGraphic* graphic = view->numberOfSelectedGraphics() == 1 ? view->selectedGraphics().front().get() : nullptr;
    if (!graphic || !graphic->respondsToSelector(text)) return nullptr;
    return dynamicCast<AttributedString>(graphic->performSelector(text).get());
}

} // namespace pageEditorTextInput
} // namespace

// The characters themselves are not inserted. Only the attributes at index 0 are used, so later
// runs with other attributes have no effect; the length test makes index 0 valid.
void ZNRPageEditorViewInsertAttributedString(ZNRPageEditorView* view, AttributedString* text) {
    static const SEL apply("applyAttributedStringGlyphAttributes:");
    if (!text || text->length() == 0) return;
    Ref<Dictionary> attributes(text->attributesAtIndex(0, nullptr));
    // A copy of the list, so a graphic that changes the selection while taking the attributes
    // cannot upset the loop.
    ZNRGraphicList graphics = view->selectedGraphics();
    for (const auto& graphic : graphics)
        if (graphic->respondsToSelector(apply)) graphic->performSelector(apply, attributes.get());
}

// A text of 12 characters gives {0, 12}; with no readable text the range is {0, 0}.
Range ZNRPageEditorViewSelectedRange(ZNRPageEditorView* view) {
    using namespace pageEditorTextInput;
    AttributedString* text = singleSelectedText(view);
    return {0, text ? static_cast<unsigned>(text->length()) : 0u};
}

// The range asked for is ignored: the whole text comes back, in step with the selected range
// above, or a null reference when there is none.
Ref<AttributedString> ZNRPageEditorViewAttributedSubstring(ZNRPageEditorView* view, Range) {
    using namespace pageEditorTextInput;
    return Ref<AttributedString>(singleSelectedText(view));
}

Ref<Array> ZNRPageEditorViewValidAttributesForMarkedText(ZNRPageEditorView*) {
    using namespace pageEditorTextInput;
    return Array::withStrings({NSFontAttributeName, NSUnderlineStyleAttributeName, NSForegroundColorAttributeName,
                               NSBackgroundColorAttributeName, NSUnderlineColorAttributeName, glyphInfoAttributeName,
                               typographyFeatureAttributeName});
}

// Marked text is accepted and dropped, so hasMarkedText stays false and the marked range empty.
// With no character layout to consult, the rectangle is empty and the index is NotFound.
NS_DEFINE_CATEGORY(ZNRRegisterPageEditorViewTextInput) {
    Category<ZNRPageEditorView>()
        .method("setMarkedText:selectedRange:", +[](ZNRPageEditorView*, Object*, Range) {})
        .method("unmarkText", +[](ZNRPageEditorView*) {})
        .method("hasMarkedText", +[](ZNRPageEditorView*) { return false; })
        .method("markedRange", +[](ZNRPageEditorView*) { return Range{0, 0}; })
        .method("selectedRange", &ZNRPageEditorViewSelectedRange)
        .method("attributedSubstringFromRange:", &ZNRPageEditorViewAttributedSubstring)
        .method("validAttributesForMarkedText", &ZNRPageEditorViewValidAttributesForMarkedText)
        .method("conversationIdentifier", +[](ZNRPageEditorView* view) { return Ref<Object>(view); })
        .method("firstRectForCharacterRange:", +[](ZNRPageEditorView*, Range) { return Rect{}; })
        .method("characterIndexForPoint:", +[](ZNRPageEditorView*, Point) { return NotFound; });
}
