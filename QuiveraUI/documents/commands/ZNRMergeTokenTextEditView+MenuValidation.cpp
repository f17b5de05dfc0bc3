/*
 * Validates the menu items of an in-place text editor, setting a check mark or a title on the item
 * along the way. Validation enters through validateMenuItem:, which passes the item on by selector
 * to the validators that the category at the end binds to commands. Underline and strikethrough
 * share one helper, which reads either the selection or the typing attributes. Items that reach
 * the failure method are answered by the implementation in ZNRMergeTokenTextView.
 */
#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/PageEditorCommands.h"
#include "QuiveraUI/documents/commands/ZNRMergeTokenTextEditView+MenuValidation.h"

#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "QuiveraEngine/tokens/TextStorage+ZNRMergeTokens.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextEditView.h"
#include "appkit/AttributeNames.h"
#include "appkit/CommandBinding.h"
#include "appkit/MenuItem.h"
#include "appkit/TextStorage.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

using namespace ns;

namespace {

// A value that is not a Number reads as 0, the same as the off state that the underline and
// strikethrough validators pass.
unsigned unsignedValueOf(Object* value) {
    auto* number = dynamicCast<Number>(value);
    return number ? number->unsignedIntValue() : 0;
}

std::string textMenuTitle(const char* english) {
    return QVLocalizedString(english, "CoreClassMenuTitles");
}

bool validateAvailable(ZNRMergeTokenTextEditView*, MenuItem*) {
    return true;
}

// Only the mark varies. The item stays enabled without a selection too, because the style can
// still apply to text about to be typed.
bool validateUnderline(ZNRMergeTokenTextEditView* view, MenuItem* item) {
    ZNRMergeTokenTextEditViewValidateNumericAttribute(view, NSUnderlineStyleAttributeName, item, 0);
    return true;
}

bool validateStrikethrough(ZNRMergeTokenTextEditView* view, MenuItem* item) {
    ZNRMergeTokenTextEditViewValidateNumericAttribute(view, NSStrikethroughStyleAttributeName, item, 0);
    return true;
}

bool validateInvisibleCharacters(ZNRMergeTokenTextEditView* view, MenuItem* item) {
    item->setTitle(textMenuTitle(view->showsInvisibleCharacters() ? "Hide Invisible Characters"
                                                                  : "Show Invisible Characters"));
    return true;
}

bool validateControlCharacters(ZNRMergeTokenTextEditView* view, MenuItem* item) {
    item->setTitle(textMenuTitle(view->showsControlCharacters() ? "Hide Control Characters"
                                                                : "Show Control Characters"));
    return true;
}

// The text view's own validation, which knows the items of no group.
bool validateFailedTextItem(ZNRMergeTokenTextEditView* view, MenuItem* item) {
    KLTValidateMenuItemFailedBySelector(view, item);
    // The method is looked up on ZNRMergeTokenTextView because the category below puts its own
    // validateMenuItem: on the edit view. Sending that message to the view would start the same
    // validation again.
    const Method* inherited =
        ZNRMergeTokenTextView::classObject()->instanceMethodForSelector("validateMenuItem:");
    // With no inherited implementation the item stays enabled.
    if (!inherited) return true;
    Object* arguments[] = {item};
    return fromObject<bool>(inherited->imp(view, arguments).get());
}

} // namespace

bool ZNRMergeTokenTextEditViewValidateMenuItem(ZNRMergeTokenTextEditView* view, MenuItem* item) {
    return KLTValidateMenuItemBySelector(view, item);
}

void ZNRMergeTokenTextEditViewValidateNumericAttribute(ZNRMergeTokenTextEditView* view, const char* attribute,
                                                       MenuItem* item, unsigned offState) {
    Range selected = view->selectedRange();
    // An insertion point covers no characters to gather from, so the typing attributes decide. A
    // missing dictionary or a missing attribute counts as off.
    if (selected.length == 0) {
        Object* typing =
            view->typingAttributes() ? view->typingAttributes()->objectForKey(attribute) : nullptr;
        item->setState(typing && unsignedValueOf(typing) != offState ? OnState : OffState);
        return;
    }
    Ref<MutableArray> values = make<MutableArray>();
    Ref<Number> off = Number::withUnsigned(offState);
    ZNRTextStorageGatherAttribute(view->textStorage(), String::with(attribute).get(), values.get(), selected,
                                  off.get());
    // The number of values gathered decides the mark. With an off state of 0, the single value 1
    // gives on and the single value 0 gives off. The values 1 and 0 together give mixed, and so do
    // two different styles that are both on.
    if (values->count() == 0)
        item->setState(OffState);
    else if (values->count() == 1)
        item->setState(unsignedValueOf(values->objectAtIndex(0)) == offState ? OffState : OnState);
    else
        item->setState(MixedState);
}

NS_DEFINE_CATEGORY(ZNRRegisterMergeTokenTextEditViewMenuValidation) {
    Category<ZNRMergeTokenTextEditView> category;
    category.method("validateMenuItem:", &ZNRMergeTokenTextEditViewValidateMenuItem)
        .method("validateMenuItemFailedBySelector:", &validateFailedTextItem)
        .method(
            "_validateNumericAttribute:menuItem:offState:",
            +[](ZNRMergeTokenTextEditView* self, std::string attribute, MenuItem* item, unsigned offState) {
                // The C string points into the by-value argument, so it is valid only during this
                // call.
                ZNRMergeTokenTextEditViewValidateNumericAttribute(self, attribute.c_str(), item, offState);
            });
    auto commands = bindCommands(category);
    commands.validator(kUnderline, &validateUnderline)
        .validator(kStrikethrough, &validateStrikethrough)
        .validator(kToggleShowsInvisibleCharacters, &validateInvisibleCharacters)
        .validator(kToggleShowsControlCharacters, &validateControlCharacters);
    // These commands each apply one fixed style, so they have no mark to work out and need only an
    // answer of true.
    for (const Command& always :
         {kTurnOffUnderline, kUnderlineAll, kDoubleUnderlineAll, kUnderlineWords, kDoubleUnderlineWords,
          kTurnOffStrikethrough, kStrikethroughAll, kDoubleStrikethroughAll, kStrikethroughWords,
          kDoubleStrikethroughWords, kStrikeoutAll, kStrikeoutWords})
        commands.validator(always, &validateAvailable);
}
