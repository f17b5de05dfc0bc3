/*
 * Shows the formatter of one merge token and replaces that token when the formatter changes. The
 * revert methods collect tokens from the edited text or, when no text is edited, from the graphic,
 * and revertWithTokens sets up the pop-up, the description and the editor below. Changes arrive
 * through selectFormatter for another class, or formatterEditorDidEditFormatter for new settings,
 * and both go through updateMergeTokenWithFormatter before the undo step is named. While attached,
 * the pane also follows the field editor's notifications, refreshing itself by a delayed call.
 */
#include "QVTokenFormatterInspector.h"

#include "Formatter+ZNREditor.h"
#include "QVTokenFormatterInspectorPlugin.h"

#include "QVKApplication/alerts/KLTSimpleAlertSheets.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QVKFoundation/appkit/AttributedString+KLTGathering.h"
#include "QVKFoundation/formatters/Formatter+KLTFormatterAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/PopUpButtonCell.h"
#include "appkit/TextStorage.h"
#include "foundation/plist/PropertyListFiles.h"
#include "foundation/runloop/DelayedPerform.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"

#include <algorithm>

using namespace ns;

NS_DEFINE_CLASS(QVTokenFormatterInspector)

namespace {

// Scheduling and cancelling share this selector, since a pending request is found again by its
// target and selector.
const SEL tokenFormatterFieldEditorRevert("revertWithSelectedTokensInFieldEditor");

// The names of the bundle's "IgnoredFormatters" list; none when it is missing or no list of names.
std::vector<std::string> ignoredFormatterClassNames() {
    std::vector<std::string> names;
    std::string path = QVTokenFormatterResourcePath("IgnoredFormatters", "plist");
    if (path.empty()) return names;
    try {
        Ref<Object> contents = propertyListWithContentsOfFile(path);
        if (auto* list = dynamicCast<Array>(contents.get()))
            for (std::size_t i = 0; i < list->count(); ++i)
                if (auto* name = dynamicCast<String>(list->objectAtIndex(i))) names.push_back(name->string());
    } catch (const Exception&) {
        // A damaged list ignores nothing.
    }
    return names;
}

} // namespace

void QVTokenFormatterInspector::describeClass(ClassBuilder<QVTokenFormatterInspector>& b) {
    // The delayed refresh and the pop-up observer reach their methods by selector, so a method
    // renamed here must be renamed in those selectors too.
    NS_METHODS(b, graphic, currentToken, setToken, currentValueClass, titleForNoneFormatter,
               validateFormatterPopUpForClass, currentFormatterPopUpWillPopUp, revertWithTokens,
               revertWithSelectedTokensInFieldEditor, allTokensInFieldEditor, selectedTokensInFieldEditor,
               mergeTokenTextViewDidChangeSelection, mergeTokenTextViewDidChangeTypingAttributes,
               mergeTokenTextViewDidUpdate, selectFormatter, updateMergeTokenWithFormatter,
               formatterEditorDidEditFormatter, formatterClassNames)
        .method("tokensInFieldEditor:range:", &QVTokenFormatterInspector::tokensInFieldEditor)
        NS_PROPERTIES((currentFormatterPopUp, setCurrentFormatterPopUp),
                      (currentFormatterDescriptionField, setCurrentFormatterDescriptionField));
}

QVTokenFormatterInspector::~QVTokenFormatterInspector() {
    // A refresh still waiting in the run loop must not be delivered to a destroyed inspector.
    cancelPreviousPerformRequests(this);
}

std::string QVTokenFormatterInspector::inspectorDisplayName() {
    return QVTokenFormatterString("Token Formatter Inspector");
}

void QVTokenFormatterInspector::buildFormatterClassNames() {
    // This appends to the list without clearing it, so it is to run once per inspector, and before
    // awakeFromNib fills the pop-up from the result.
    const std::vector<std::string> ignored = ignoredFormatterClassNames();
    const std::vector<Class*> classes = QVFormatterClasses();
    for (auto cls = classes.rbegin(); cls != classes.rend(); ++cls) {
        std::string name = (*cls)->name();
        // Skips classes whose name starts with an underscore as well as those the bundle's list
        // names.
        if (name.starts_with("_") || std::find(ignored.begin(), ignored.end(), name) != ignored.end()) continue;
        formatterClassNames_.push_back(std::move(name));
    }
    formatterClassNames_.emplace_back(noFormatterMarker);
    // Sorting is by class name, so the pop-up follows that order and not the order of the display
    // names it shows. It also makes the direction of the loop above irrelevant.
    std::sort(formatterClassNames_.begin(), formatterClassNames_.end());
}

std::string QVTokenFormatterInspector::titleForNoneFormatter() {
    if (!noneTitle_) noneTitle_ = QVTokenFormatterString("- None -");
    return *noneTitle_;
}

void QVTokenFormatterInspector::awakeFromNib() {
    QVInspectorWithEditors::awakeFromNib();
    if (!currentFormatterPopUp_) return;
    PopUpButton* popUp = currentFormatterPopUp_.get();
    setTargetAction(popUp, this, NS_ACTION(QVTokenFormatterInspector::selectFormatter));
    popUp->removeAllItems();
    // With automatic enabling the menu would decide the item states itself and override what
    // validateFormatterPopUpForClass sets.
    popUp->setAutoenablesItems(false);
    NotificationCenter::defaultCenter()->addObserver(this, SEL("currentFormatterPopUpWillPopUp:"),
                                                     NSPopUpButtonWillPopUpNotification, popUp);
    for (const std::string& name : formatterClassNames_) {
        if (name == noFormatterMarker) {
            // The null represented object is what marks this item later: selectFormatter reads it
            // as removing the formatter, and validation leaves the item enabled.
            QVPopUpButtonCellAddItem(popUp->popUpCell(), titleForNoneFormatter(), nullptr);
            continue;
        }
        Class* cls = Class::named(name);
        // Names without a loaded class, and classes that are not concrete, get no item. An index
        // in the pop-up therefore need not match one in formatterClassNames_.
        if (!cls || !KLTFormatterIsConcrete(cls)) continue;
        QVPopUpButtonCellAddItem(popUp->popUpCell(), KLTFormatterDisplayName(cls), cls);
    }
}

bool QVTokenFormatterInspector::isValidInspectorForDocumentPageSelection(ZNRDocument* document, ZNRPage*,
                                                                         const QVInspectorSelection& selection) {
    if (selection.size() != 1) return false;
    Ref<Array> tokens = selection.front()->mergeTokens();
    if (tokens && !tokens->empty()) return true;
    // A graphic that reports no tokens still qualifies while its text is being edited, if that
    // text carries one.
    if (!document || !document->editingGraphic()) return false;
    auto* fieldEditor = dynamicCast<TextView>(document->currentFieldEditor());
    return fieldEditor && !allTokensInFieldEditor(fieldEditor)->empty();
}

void QVTokenFormatterInspector::didAttach() {
    QVInspectorWithEditors::didAttach();
    addMergeTokenTextViewObserver();
}

void QVTokenFormatterInspector::willDetach() {
    removeMergeTokenTextViewObserver();
    // A refresh requested just before detaching would otherwise run on a pane that no longer
    // belongs to the selection. Observing stops first, so no new request can follow the cancel.
    cancelPreviousPerformRequests(this, tokenFormatterFieldEditorRevert, nullptr);
    QVInspectorWithEditors::willDetach();
}

ZNRGraphic* QVTokenFormatterInspector::graphic() const {
    const QVInspectorSelection& selection = currentSelection();
    return selection.empty() ? nullptr : selection.back().get();
}

Class* QVTokenFormatterInspector::currentValueClass() const {
    return currentToken_ ? Class::named(currentToken_->valueClassName()) : nullptr;
}

TextView* QVTokenFormatterInspector::editingFieldEditor() const {
    ZNRDocument* document = currentDocument();
    // The document's field editor counts only while a graphic is being edited; otherwise callers
    // fall back to the graphic.
    if (!document || !document->editingGraphic()) return nullptr;
    return dynamicCast<TextView>(document->currentFieldEditor());
}

void QVTokenFormatterInspector::revert(Object* sender) {
    ZNRGraphic* shown = graphic();
    TextView* fieldEditor = editingFieldEditor();
    QVInspectorWithEditors::revert(sender);
    // Edited text takes precedence. If its selection holds no token, the pane shows none, even
    // when the graphic has tokens elsewhere.
    if (fieldEditor) {
        revertWithTokens(selectedTokensInFieldEditor(fieldEditor).get());
        return;
    }
    Ref<Array> tokens = shown ? shown->mergeTokens() : nullptr;
    revertWithTokens(tokens ? tokens.get() : make<Array>().get());
}

void QVTokenFormatterInspector::revertWithTokens(Array* tokens) {
    // Exactly one token can be edited. Zero and several share the other branch, which disables the
    // pop-up and differs only in the flag given to the editor lookup: three tokens pass true, none
    // passes false.
    const std::size_t count = tokens ? tokens->count() : 0;
    Formatter* formatter = nullptr;
    QVFormatterEditor* editor = nullptr;
    if (count == 1) {
        setToken(dynamicCast<ZNRMergeToken>(tokens->objectAtIndex(0)));
        formatter = currentToken_ ? currentToken_->formatter() : nullptr;
        if (currentFormatterDescriptionField_)
            currentFormatterDescriptionField_->setStringValue(currentToken_ ? currentToken_->displayName() : "");
        if (currentFormatterPopUp_) {
            currentFormatterPopUp_->setEnabled(true);
            // The token was set above, so currentValueClass already answers for the new token
            // here.
            validateFormatterPopUpForClass(currentValueClass());
            currentFormatterPopUp_->popUpCell()->setTitle(formatter ? KLTFormatterDisplayName(formatter->isa())
                                                                    : titleForNoneFormatter());
        }
        editor = QVFormatterEditor::formatterEditorForFormatterIsMultiple(formatter, false);
    } else {
        setToken(nullptr);
        if (currentFormatterPopUp_) {
            currentFormatterPopUp_->popUpCell()->setTitle(titleForNoneFormatter());
            currentFormatterPopUp_->setEnabled(false);
        }
        if (currentFormatterDescriptionField_) currentFormatterDescriptionField_->setStringValue("");
        editor = QVFormatterEditor::formatterEditorForFormatterIsMultiple(nullptr, count > 1);
    }
    if (currentFormatterPopUp_) currentFormatterPopUp_->setNeedsDisplay(true);
    setEditor(editor);
    if (editor) editor->setFormatter(formatter);
}

void QVTokenFormatterInspector::revertWithSelectedTokensInFieldEditor() {
    // The field editor is looked up again because this runs a turn after it was requested, and
    // editing may have ended by then.
    if (TextView* fieldEditor = editingFieldEditor()) revertWithTokens(selectedTokensInFieldEditor(fieldEditor).get());
}

Ref<Array> QVTokenFormatterInspector::tokensInFieldEditor(TextView* textView, Range range) const {
    Ref<MutableArray> tokens = make<MutableArray>();
    TextStorage* storage = textView ? textView->textStorage() : nullptr;
    if (!storage || storage->length() == 0) return tokens;
    // A selection reaching past the text (a stale range) reads what there is.
    const auto length = unsigned(storage->length());
    // The location is clamped first, so the unsigned subtraction below cannot wrap. In a text of
    // length 10, {8, 5} becomes {8, 2} and {12, 3} becomes {10, 0}.
    range.location = std::min(range.location, length);
    range.length = std::min(range.length, length - range.location);
    Ref<MutableArray> values = make<MutableArray>();
    // Values are gathered per run and not made unique, so one token in two separate runs is listed
    // twice and counts as two in revertWithTokens.
    KLTGetValuesAndLongestEffectiveRanges(storage, values.get(), nullptr, KLTMergeTokenAttributeName, range);
    // Runs without a token are no token of the selection.
    for (std::size_t i = 0; i < values->count(); ++i)
        if (auto* token = dynamicCast<ZNRMergeToken>(values->objectAtIndex(i))) tokens->addObject(token);
    return tokens;
}

Ref<Array> QVTokenFormatterInspector::allTokensInFieldEditor(TextView* textView) const {
    TextStorage* storage = textView ? textView->textStorage() : nullptr;
    return tokensInFieldEditor(textView, Range{0, storage ? unsigned(storage->length()) : 0u});
}

Ref<Array> QVTokenFormatterInspector::selectedTokensInFieldEditor(TextView* textView) const {
    return tokensInFieldEditor(textView, textView ? textView->selectedRange() : Range{0, 0});
}

void QVTokenFormatterInspector::mergeTokenTextViewDidChangeSelection(Notification* notification) {
    mergeTokenTextViewDidUpdate(notification);
}

void QVTokenFormatterInspector::mergeTokenTextViewDidChangeTypingAttributes(Notification* notification) {
    mergeTokenTextViewDidUpdate(notification);
}

void QVTokenFormatterInspector::mergeTokenTextViewDidUpdate(Notification* notification) {
    ZNRDocument* document = currentDocument();
    Object* fieldEditor = document ? document->currentFieldEditor() : nullptr;
    // Other text views post the same notifications; those not from the current document's field
    // editor are ignored.
    if (!notification || !fieldEditor || notification->object() != fieldEditor) return;
    // Cancelling before scheduling joins a burst into one refresh. If a selection change and a
    // typing-attribute change arrive in the same turn, the second drops the first's request and
    // leaves its own. The zero delay lets the text view finish its change before its tokens are
    // read.
    cancelPreviousPerformRequests(this, tokenFormatterFieldEditorRevert, nullptr);
    ns::performSelector(this, tokenFormatterFieldEditorRevert, nullptr, 0.0);
}

void QVTokenFormatterInspector::validateFormatterPopUpForClass(Class* valueClass) {
    if (!currentFormatterPopUp_) return;
    for (long i = 0; i < currentFormatterPopUp_->numberOfItems(); ++i) {
        MenuItem* item = currentFormatterPopUp_->itemAtIndex(i);
        auto* cls = dynamicCast<Class>(item->representedObject());
        item->setEnabled(!cls || KLTFormatterIsValidForClass(cls, valueClass));
    }
}

void QVTokenFormatterInspector::currentFormatterPopUpWillPopUp(Notification*) {
    // The states are worked out again as the menu opens, from the value class the token has at
    // that moment.
    validateFormatterPopUpForClass(currentValueClass());
}

void QVTokenFormatterInspector::nameUndoStep(std::string_view format, Class* formatterClass) {
    ZNRGraphic* shown = graphic();
    // While the text is typed, Edit > Undo offers the typing history, where
    // the change was recorded (updateMergeTokenWithFormatter).
    TextView* fieldEditor = editingFieldEditor();
    UndoManager* undo = fieldEditor && fieldEditor->allowsUndo() ? fieldEditor->undoManager()
                        : shown                                  ? shown->undoManager()
                                                                 : nullptr;
    // The name goes to the step just recorded, so callers come here only after
    // updateMergeTokenWithFormatter has returned true.
    if (undo) KLTSetActionNameWithFormat(undo, QVTokenFormatterString(format), KLTFormatterDisplayName(formatterClass));
}

void QVTokenFormatterInspector::selectFormatter(Object*) {
    if (!currentToken_ || !currentFormatterPopUp_) return;
    // The reference keeps the old formatter alive while the token that carries it is replaced
    // below.
    Ref<Formatter> old(currentToken_->formatter());
    Class* oldClass = old ? old->isa() : nullptr;
    MenuItem* item = currentFormatterPopUp_->selectedItem();
    auto* chosen = item ? dynamicCast<Class>(item->representedObject()) : nullptr;
    // Choosing the class already in use changes nothing, so the formatter keeps its settings
    // instead of giving way to a fresh one. Choosing no formatter when there is none ends here
    // too, as both sides are null.
    if (chosen == oldClass) return;
    if (chosen) {
        Ref<Formatter> fresh = dynamicCast<Formatter>(chosen->createInstance());
        if (fresh && updateMergeTokenWithFormatter(fresh.get())) nameUndoStep("add %@", chosen);
    } else if (updateMergeTokenWithFormatter(nullptr)) {
        nameUndoStep("remove %@", oldClass);
    }
    ok(this);
    // Reads the tokens again from the text or the graphic, so after a refused replacement the pane
    // shows what is really there and not the copy.
    revert(this);
}

bool QVTokenFormatterInspector::updateMergeTokenWithFormatter(Formatter* formatter) {
    if (!currentToken_) return false;
    // The formatter is set on a copy, so the token still held by the graphic keeps its old one and
    // can be handed over as the token to replace.
    Ref<ZNRMergeToken> replacement = dynamicCast<ZNRMergeToken>(currentToken_->copy());
    replacement->setFormatter(formatter);
    ZNRGraphic* shown = graphic();
    // The text being typed takes the new token: the field editor records the
    // text as it was, so that Undo while typing puts the old format back.
    if (TextView* fieldEditor = editingFieldEditor())
        if (TextStorage* storage = fieldEditor->textStorage(); storage && storage->length() > 0)
            fieldEditor->shouldChangeTextInRange(Range{0, unsigned(storage->length())}, nullptr);
    // This must follow the call to the field editor, or the text it records would already hold the
    // new token. Having no graphic counts as a refusal.
    const bool replaced = shown && shown->replaceMergeToken(currentToken_.get(), replacement.get());
    if (!replaced) {
        ZNRDocument* document = currentDocument();
        // A document without window controllers has no window to ask for, so the alert is begun
        // with a null window.
        Window* window = document && !document->windowControllers().empty() ? currentDocumentWindow() : nullptr;
        KLTBeginSimpleCriticalAlertSheet(
            QVTokenFormatterString("Update Formatter"), window,
            QVTokenFormatterString("Alert Sheet Replace Failed", "",
                                   "Failed to replace merge token formatter for merge token %@"),
            currentToken_->displayName());
    }
    // After a success the graphic holds the copy, so the next edit must name the copy as the token
    // to replace. The alert above needs the old token's name and so comes before this.
    setToken(replacement.get());
    return replaced;
}

void QVTokenFormatterInspector::formatterEditorDidEditFormatter(QVFormatterEditor* editor) {
    Formatter* formatter = editor ? editor->formatter() : nullptr;
    // Unlike selectFormatter, this does not revert the pane, so the editor the user is working in
    // stays in place.
    if (updateMergeTokenWithFormatter(formatter)) nameUndoStep("update %@", formatter ? formatter->isa() : nullptr);
}
