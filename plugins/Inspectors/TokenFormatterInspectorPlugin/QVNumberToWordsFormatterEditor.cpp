/*
 * Builds and runs the pane that edits how a number is spelled out in words. Constructing an editor
 * registers the pane's builder; awakeFromNib then fills the style pop-up from a property list and
 * connects the controls the builder left unconnected. From there data goes two ways: revert reads
 * the current formatter and updateFromFormatter spreads its settings over the controls and the
 * sample, while the set methods take one value from the sending control and apply it through
 * QVEditFormatterCopy. Pop-up item tags carry the formatter's own style and letter-case values in
 * both directions.
 */
#include "QVNumberToWordsFormatterEditor.h"

#include "QVFormatterEdit.h"
#include "QVFormatterEditorPane.h"
#include "QVTokenFormatterInspectorPlugin.h"

#include "QVKFoundation/appkit/PopUpButton+KLTPopUpButtonAdditions.h"
#include "QVKFoundation/formatters/KLTNumberToWordsFormatter.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/plist/PropertyListFiles.h"
#include "appkit/Nib.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include <cstdlib>

using namespace ns;

NS_DEFINE_CLASS(QVNumberToWordsFormatterEditor)

namespace {

constexpr int numberToWordsDigitsStyle = KLTNumberToWordsFormatter::KLTDigitsStyle;

// Serves the digit, currency and other-word cases alike. The items are tagged with the formatter's
// letter-case values, so a selected tag can go straight to a setter and a stored case can select
// its item; the titles can change freely.
Ref<PopUpButton> letterCasePopUp(QVFormatterEditorPane& pane, float y, const char* label) {
    pane.label(Rect{{0, y + 2}, {72, 20}}, label);
    Ref<PopUpButton> popUp = pane.popUp(Rect{{76, y}, {168, 24}});
    const std::pair<long, const char*> cases[] = {{KLTNumberToWordsFormatter::KLTLowerLetterCase, "lower case"},
                                                  {KLTNumberToWordsFormatter::KLTUpperLetterCase, "UPPER CASE"},
                                                  {KLTNumberToWordsFormatter::KLTCapitalizedLetterCase, "Capitalised"}};
    for (const auto& [tag, title] : cases) KLTAddItemWithTitleAndTag(popUp.get(), pane.text(title), tag);
    return popUp;
}

void buildNumberToWordsFormatterEditorPane(NibBuilder& nib) {
    QVFormatterEditorPane pane(Size{250, 290}, "NumberToWordsFormatterEditor");
    using E = QVNumberToWordsFormatterEditor;
    pane.label(Rect{{0, 264}, {72, 20}}, "Style:");
    Ref<PopUpButton> style = pane.popUp(Rect{{76, 262}, {168, 24}});
    Ref<TextField> positive = pane.labelledField(234, "Positive:");
    Ref<TextField> negative = pane.labelledField(208, "Negative:");
    Ref<TextField> custom = pane.labelledField(182, "Digits by:");
    Ref<PopUpButton> digits = letterCasePopUp(pane, 154, "Numbers:");
    Ref<PopUpButton> currency = letterCasePopUp(pane, 126, "Currency:");
    Ref<PopUpButton> other = letterCasePopUp(pane, 98, "Others:");
    Ref<Button> initialCaps = pane.switchButton(Rect{{76, 74}, {168, 20}}, "Initial capital");
    pane.label(Rect{{0, 46}, {72, 20}}, "Sample:");
    // Four lines: the sample's words for 12345.67 in the currency style
    // ("... sixty-seven cents") take them all.
    Ref<TextField> sample = pane.sampleField(Rect{{76, 4}, {168, 62}});
    sample->cell()->setWraps(true);

    // The style pop-up and the three fields are connected here; the rest on waking.
    nib.action(style.get(), NS_ACTION(E::setWordFormatStyle));
    nib.action(positive.get(), NS_ACTION(E::setPositiveFrom));
    nib.action(negative.get(), NS_ACTION(E::setNegativeFrom));
    nib.action(custom.get(), NS_ACTION(E::setCustomFrom));
    nib.outlet(&E::setWordFormatStylePopUp, style.get());
    nib.outlet(&E::setPositiveField, positive.get());
    nib.outlet(&E::setNegativeField, negative.get());
    nib.outlet(&E::setCustomField, custom.get());
    nib.outlet(&E::setDigitCasePopup, digits.get());
    nib.outlet(&E::setCurrencyCasePopup, currency.get());
    nib.outlet(&E::setOtherCasePopup, other.get());
    nib.outlet(&E::setInitialCapsSwitch, initialCaps.get());
    nib.outlet(&E::setSampleField, sample.get());
    pane.finish<QVInspectorSubEditor>(nib);
}

// The bundle's styles: each entry's "description" titles the item tagged with its "format".
Ref<Array> numberToWordsStyles() {
    // Gives an empty array, not null, when there is no path, when the file's top level is no array
    // or when reading it throws, so the caller can loop over the result unchecked.
    const std::string path = QVTokenFormatterResourcePath("NumberToWordsFormats", "plist");
    if (path.empty()) return make<Array>();
    try {
        if (Ref<Array> styles = dynamicCast<Array>(propertyListWithContentsOfFile(path))) return styles;
    } catch (const Exception& e) {
        Log("Skipping number-to-words styles %@: %@", path, e.reason());
    }
    return make<Array>();
}

// Accepts the format as a number or as text: both 3 and "3" give tag 3. Text without a leading
// number gives 0 through atol, and so does a missing or other value, so such entries share tag 0.
long numberToWordsStyleTag(Object* format) {
    if (auto* number = dynamicCast<Number>(format)) return number->intValue();
    if (auto* text = dynamicCast<String>(format)) return std::atol(text->string().c_str());
    return 0;
}

} // namespace

void QVNumberToWordsFormatterEditor::describeClass(ClassBuilder<QVNumberToWordsFormatterEditor>& b) {
    // The selectors used in awakeFromNib name some of these methods, so a rename has to be made
    // here, there and in the header together, with setCurencyCaseType spelled alike in the three.
    NS_METHODS(b, updateFromFormatter, setWordFormatStyle, setPositiveFrom, setNegativeFrom, setCustomFrom,
               setDigitCaseType, setCurencyCaseType, setOtherCaseType, setInitialCapsType)
        NS_PROPERTIES((wordFormatStylePopUp, setWordFormatStylePopUp), (positiveField, setPositiveField),
                      (negativeField, setNegativeField), (customField, setCustomField),
                      (digitCasePopup, setDigitCasePopup), (currencyCasePopup, setCurrencyCasePopup),
                      (otherCasePopup, setOtherCasePopup), (initialCapsSwitch, setInitialCapsSwitch),
                      (sampleField, setSampleField));
}

QVNumberToWordsFormatterEditor::QVNumberToWordsFormatterEditor() {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildNumberToWordsFormatterEditorPane);
}

void QVNumberToWordsFormatterEditor::awakeFromNib() {
    QVFormatterEditor::awakeFromNib();
    if (wordFormatStylePopUp_) {
        wordFormatStylePopUp_->removeAllItems();
        Ref<Array> styles = numberToWordsStyles();
        for (std::size_t i = 0; i < styles->count(); ++i) {
            auto* entry = dynamicCast<Dictionary>(styles->objectAtIndex(i));
            // A null title covers both an entry that is no dictionary and one without a string
            // description. Such entries are skipped, and entry is known to be non-null wherever
            // title is.
            auto* title = entry ? dynamicCast<String>(entry->objectForKey("description")) : nullptr;
            if (title) KLTAddItemWithTitleAndTag(wordFormatStylePopUp_.get(), title->string(),
                                                 numberToWordsStyleTag(entry->objectForKey("format")));
        }
    }
    for (TextField* field : {positiveField_.get(), negativeField_.get(), customField_.get()})
        if (field) field->setDelegate(this);
    using E = QVNumberToWordsFormatterEditor;
    const std::pair<Control*, SEL> controls[] = {{digitCasePopup_.get(), NS_ACTION(E::setDigitCaseType).selector()},
                                                 {currencyCasePopup_.get(), NS_ACTION(E::setCurencyCaseType).selector()},
                                                 {otherCasePopup_.get(), NS_ACTION(E::setOtherCaseType).selector()},
                                                 {initialCapsSwitch_.get(), NS_ACTION(E::setInitialCapsType).selector()}};
    // These four controls got outlets but no action in the builder; without this loop a change to
    // them would not reach the formatter.
    for (const auto& [control, action] : controls) setTargetAction(control, this, action);
}

void QVNumberToWordsFormatterEditor::revert() {
    // With no formatter, or one of another class, the cast gives null and the controls keep what
    // they show.
    if (auto* shown = dynamicCast<KLTNumberToWordsFormatter>(formatter())) updateFromFormatter(shown);
}

void QVNumberToWordsFormatterEditor::updateFromFormatter(KLTNumberToWordsFormatter* shown) {
    if (!shown) return;
    const int style = shown->wordFormatStyle();
    if (wordFormatStylePopUp_) wordFormatStylePopUp_->selectItemWithTag(style);
    if (positiveField_) positiveField_->setStringValue(shown->positiveFormat());
    if (negativeField_) negativeField_->setStringValue(shown->negativeFormat());
    if (customField_) {
        customField_->setStringValue(shown->digitFormat());
        // The digit format is shown for any style but can be edited only in the digits style.
        customField_->setEnabled(style == numberToWordsDigitsStyle);
    }
    if (digitCasePopup_) {
        digitCasePopup_->setEnabled(true);
        digitCasePopup_->selectItemWithTag(shown->digitLetterCase());
    }
    // Styles without currency words, and the digits style without other words, offer no case for them.
    const bool hasCurrency = style != 0 && style != 1 && style != 2 && style != numberToWordsDigitsStyle;
    // Styles 0, 1, 2 and the digits style turn this pop-up off. It then selects tag 0 instead of
    // the stored currency case, which stays as it is in the formatter because nothing is written
    // back here.
    if (currencyCasePopup_) {
        currencyCasePopup_->setEnabled(hasCurrency);
        currencyCasePopup_->selectItemWithTag(hasCurrency ? shown->currencyLetterCase() : 0);
    }
    const bool hasOtherWords = style != numberToWordsDigitsStyle;
    // Of the three case pop-ups, the digits style leaves just the digit case enabled. A style
    // outside 0, 1, 2 and digits enables all three.
    if (otherCasePopup_) {
        otherCasePopup_->setEnabled(hasOtherWords);
        otherCasePopup_->selectItemWithTag(hasOtherWords ? shown->otherLetterCase() : 0);
    }
    if (initialCapsSwitch_) initialCapsSwitch_->setState(shown->initialLetterCapitalization() ? OnState : OffState);
    // The sample value is parsed from decimal text, so it is exactly 12345.67 with no binary
    // rounding to disturb the cents. If the formatter yields no string, the field is emptied.
    if (sampleField_)
        sampleField_->setStringValue(
            shown->stringForObjectValue(DecimalNumber::decimalNumberWithString("12345.67").get()).value_or(""));
}

// Takes the tag of the chosen item as the style number, the same number awakeFromNib gave the item
// from its "format" entry.
void QVNumberToWordsFormatterEditor::setWordFormatStyle(Object* sender) {
    QVEditFormatterCopy<KLTNumberToWordsFormatter>(this, [&](auto& f) { f.setWordFormatStyle(int(QVSenderSelectedTag(sender))); });
}
void QVNumberToWordsFormatterEditor::setPositiveFrom(Object* sender) {
    QVEditFormatterCopy<KLTNumberToWordsFormatter>(this, [&](auto& f) { f.setPositiveFormat(QVSenderString(sender)); });
}
void QVNumberToWordsFormatterEditor::setNegativeFrom(Object* sender) {
    QVEditFormatterCopy<KLTNumberToWordsFormatter>(this, [&](auto& f) { f.setNegativeFormat(QVSenderString(sender)); });
}
// The custom field holds the digit format, so this is the counterpart of the digitFormat() call in
// updateFromFormatter.
void QVNumberToWordsFormatterEditor::setCustomFrom(Object* sender) {
    QVEditFormatterCopy<KLTNumberToWordsFormatter>(this, [&](auto& f) { f.setDigitFormat(QVSenderString(sender)); });
}
void QVNumberToWordsFormatterEditor::setDigitCaseType(Object* sender) {
    QVEditFormatterCopy<KLTNumberToWordsFormatter>(this, [&](auto& f) { f.setDigitLetterCase(int(QVSenderSelectedTag(sender))); });
}
void QVNumberToWordsFormatterEditor::setCurencyCaseType(Object* sender) {
    QVEditFormatterCopy<KLTNumberToWordsFormatter>(this, [&](auto& f) { f.setCurrencyLetterCase(int(QVSenderSelectedTag(sender))); });
}
void QVNumberToWordsFormatterEditor::setOtherCaseType(Object* sender) {
    QVEditFormatterCopy<KLTNumberToWordsFormatter>(this, [&](auto& f) { f.setOtherLetterCase(int(QVSenderSelectedTag(sender))); });
}
// A switch has a state, not a tagged choice, so on or off is read as a boolean;
// updateFromFormatter sets the same switch with OnState and OffState.
void QVNumberToWordsFormatterEditor::setInitialCapsType(Object* sender) {
    QVEditFormatterCopy<KLTNumberToWordsFormatter>(this, [&](auto& f) { f.setInitialLetterCapitalization(QVSenderIsOn(sender)); });
}
