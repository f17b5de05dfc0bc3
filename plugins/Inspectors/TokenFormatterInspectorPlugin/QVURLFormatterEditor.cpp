/*
 * Builds the pane for a URL formatter and carries values between its fields and the formatter. The
 * constructor registers the pane's builder; once the outlets are set, awakeFromNib() connects the
 * fields' actions, fills the directive menu and shows a first sample with a formatter of the
 * editor's own. revert() copies the edited formatter's settings into the fields. Edits go the
 * other way as small lambdas given to QVEditFormatterCopy, so formatter() itself is not written to
 * here.
 */
#include "QVURLFormatterEditor.h"

#include "Formatter+ZNREditor.h"
#include "QVFormatterEdit.h"
#include "QVFormatterEditorPane.h"
#include "QVTokenFormatterInspectorPlugin.h"
#include "QVURLFormatterExamples.h"

#include "QVKFoundation/formatters/KLTURLFormatter.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "appkit/BorderType.h"
#include "appkit/Menu.h"
#include "appkit/ParagraphStyle.h"
#include "appkit/TableColumn.h"
#include "appkit/Text.h"
#include "appkit/Window.h"
#include "foundation/plist/PropertyListFiles.h"
#include "appkit/Nib.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

using namespace ns;

NS_DEFINE_CLASS(QVURLFormatterEditor)

namespace {

// Declared ahead because the pane's builder uses it before its definition further down.
Ref<Object> urlEditorSampleURL();

void buildURLFormatterEditorPane(NibBuilder& nib) {
    // The rows are placed from the top down, 28 points apart, at 188, 160, 132 and 104. The table
    // starts at 4 and is 94 high, so it ends at 98, 6 points under the sample.
    QVFormatterEditorPane pane(Size{250, 216}, "URLFormatterEditor");
    using E = QVURLFormatterEditor;
    Ref<Box> box = make<Box>(Rect{{0, 0}, {250, 216}});
    pane.add(box);
    nib.outlet(&E::setUrlFormatStringTextField, pane.labelledField(188, "Format:").get());
    nib.outlet(&E::setDirectivePopUpButton, pane.popUp(Rect{{76, 160}, {168, 24}}, true).get());
    nib.outlet(&E::setStringForNilTextField, pane.labelledField(132, "No value:").get());
    pane.label(Rect{{0, 104}, {72, 20}}, "Sample:");
    Ref<TextField> sample = pane.sampleField(Rect{{76, 104}, {168, 20}});
    // One line, as the examples below: a sample too long for it loses its
    // middle instead of wrapping into a line the field cannot show.
    sample->cell()->setLineBreakMode(LineBreakMode::TruncatingMiddle);
    nib.outlet(&E::setAppearanceSampleTextField, sample.get());
    // A few formats and what each makes of the sample URL.
    Ref<TableView> examples = pane.table(Rect{{4, 4}, {242, 94}}, {{"format", "Format"}, {"example", "Shows"}}).second;
    // A URL is one line: a long one loses its middle, not all but its scheme.
    const float formatWidth = 88;
    for (const Ref<TableColumn>& column : examples->tableColumns()) {
        // The identifier is the one given to pane.table() above, and QVURLFormatterExamples tests
        // for the same word to choose a cell's text. Renaming it means changing all three places.
        const bool isFormat = column->identifier() && column->identifier()->description() == "format";
        // The example column gets 242 - 22 - 88 = 132 points; the two columns together take 220 of
        // the table's 242.
        column->setWidth(isFormat ? formatWidth : 242 - 22 - formatWidth);
        column->dataCell()->setWraps(false);
        column->dataCell()->setLineBreakMode(LineBreakMode::TruncatingMiddle);
    }
    auto rows = nib.add(QVURLFormatterExamples::examplesOfFormats({"%a", "%h", "%s://%h%P", "%l#%f"}, urlEditorSampleURL().get()));
    examples->setDataSource(rows);
    examples->setAllowsEmptySelection(true);
    nib.outlet(&E::setExamplesTableView, examples.get());
    nib.outlet(&E::setContainingBox, box.get());
    pane.finish<QVInspectorSubEditor>(nib);
}

// The bundle's "URLFormatter": each directive's description.
Ref<Dictionary> urlDirectiveDescriptions() {
    const std::string path = QVTokenFormatterResourcePath("URLFormatter", "plist");
    // A missing file, a file that holds something other than a dictionary and an exception during
    // reading all end in the empty dictionary below. The menu is then still built, only without
    // descriptions.
    if (!path.empty()) try {
            if (Ref<Dictionary> descriptions = dynamicCast<Dictionary>(propertyListWithContentsOfFile(path)))
                return descriptions;
        } catch (const Exception& e) {
            Log("Skipping URL directive descriptions %@: %@", path, e.reason());
        }
    return make<Dictionary>();
}

Ref<Object> urlEditorSampleURL() { return QVFormatterSampleObjectValue(KLTURLFormatter::classObject()); }

} // namespace

void QVURLFormatterEditor::describeClass(ClassBuilder<QVURLFormatterEditor>& b) {
    NS_METHODS(b, setUrlFormatStringAction, setStringForNilAction, addDirectiveAction, changeFormatTo)
        NS_PROPERTIES((urlFormatStringTextField, setUrlFormatStringTextField),
                      (stringForNilTextField, setStringForNilTextField),
                      (directivePopUpButton, setDirectivePopUpButton),
                      (appearanceSampleTextField, setAppearanceSampleTextField),
                      (examplesTableView, setExamplesTableView), (containingBox, setContainingBox));
}

QVURLFormatterEditor::QVURLFormatterEditor() {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildURLFormatterEditorPane);
}

// Runs the base's setup first, then handles each outlet only if it is connected, so a missing one
// skips just its own part. The pop-up comes last because its absence ends the method.
void QVURLFormatterEditor::awakeFromNib() {
    QVFormatterEditor::awakeFromNib();
    // The member keeps this formatter alive after the method returns, whatever the sample's cell
    // does with its pointer.
    sampleFormatter_ = Ref<Formatter>(make<KLTURLFormatter>().get());
    if (containingBox_) {
        containingBox_->setBorderType(NoBorder);
        // A box's default title would show over the format's label.
        containingBox_->setTitlePosition(NoTitle);
    }
    using E = QVURLFormatterEditor;
    const std::pair<TextField*, SEL> fields[] = {
        {urlFormatStringTextField_.get(), NS_ACTION(E::setUrlFormatStringAction).selector()},
        {stringForNilTextField_.get(), NS_ACTION(E::setStringForNilAction).selector()},
    };
    for (const auto& [field, action] : fields) {
        if (!field) continue;
        field->setTarget(this);
        field->setAction(action);
        field->setDelegate(this);
    }
    // The sample formatter is not handed on: the editor's delegate may already
    // be the inspector, which would put it on the token.
    showSampleWith(sampleFormatter_.get());
    if (!directivePopUpButton_) return;
    // Choosing a directive must not take the focus from the format field: addDirectiveAction()
    // inserts at the cursor only while that field's editor is still the first responder.
    directivePopUpButton_->setRefusesFirstResponder(true);
    directivePopUpButton_->setAutoenablesItems(false);
    directivePopUpButton_->removeAllItems();
    Menu* menu = directivePopUpButton_->menu();
    const std::string title = QVTokenFormatterString("Add format directive", "URLFormatterEditor");
    // A pull-down shows its first item as its title, so this text takes that place and the
    // directives follow it.
    directivePopUpButton_->addItemWithTitle(title);
    Ref<Dictionary> descriptions = urlDirectiveDescriptions();
    Ref<Array> directives = KLTURLFormatter::directives();
    // A missing menu ends the loop before its first pass. Entries that are not strings are
    // skipped, while a directive without a description still gets an item, with nothing after the
    // tab.
    for (std::size_t i = 0; menu && i < directives->count(); ++i) {
        auto* directive = dynamicCast<String>(directives->objectAtIndex(i));
        if (!directive) continue;
        auto* description = dynamicCast<String>(descriptions->objectForKey(directive->string()));
        // Added to the menu itself: the pop-up's own adding keeps one item per title.
        Ref<MenuItem> item = MenuItem::itemWithTitle(format("%@\t%@", directive->string(), description ? description->string() : ""),
                                                     NS_ACTION(E::addDirectiveAction).selector());
        // addDirectiveAction() reads the directive from here, since the item's title also holds
        // the tab and the description.
        item->setRepresentedObject(directive);
        item->setTarget(this);
        menu->addItem(item.get());
    }
}

// Puts the formatter into the cell before setting the value, so that the sample URL is set with
// the new formatter already in place. Setting the value again is what brings the text up to date
// when only the formatter has changed.
void QVURLFormatterEditor::showSampleWith(Formatter* shown) {
    if (!appearanceSampleTextField_) return;
    appearanceSampleTextField_->cell()->setFormatter(shown);
    appearanceSampleTextField_->setObjectValue(urlEditorSampleURL().get());
}

// Leaves the fields as they are when the edited formatter is not a KLTURLFormatter. Otherwise the
// sample's cell gets the edited formatter in place of the one made in awakeFromNib().
void QVURLFormatterEditor::revert() {
    auto* shown = dynamicCast<KLTURLFormatter>(formatter());
    if (!shown) return;
    showSampleWith(shown);
    if (stringForNilTextField_) stringForNilTextField_->setStringValue(shown->stringForNil());
    if (urlFormatStringTextField_) urlFormatStringTextField_->setStringValue(shown->urlFormatString());
}

// Takes the whole new format, not the piece that was added. The field's action and the directive
// menu both come through here, so a format is applied in the same way from either.
void QVURLFormatterEditor::changeFormatTo(const std::string& format) {
    QVEditFormatterCopy<KLTURLFormatter>(this, [&](KLTURLFormatter& changed) { changed.setUrlFormatString(format); });
}

void QVURLFormatterEditor::setUrlFormatStringAction(Object* sender) { changeFormatTo(QVSenderString(sender)); }

void QVURLFormatterEditor::setStringForNilAction(Object* sender) {
    QVEditFormatterCopy<KLTURLFormatter>(this, [&](KLTURLFormatter& changed) { changed.setStringForNil(QVSenderString(sender)); });
}

void QVURLFormatterEditor::addDirectiveAction(Object* sender) {
    auto* item = dynamicCast<MenuItem>(sender);
    auto* directive = item ? dynamicCast<String>(item->representedObject()) : nullptr;
    if (!directive || !urlFormatStringTextField_) return;
    Window* window = urlFormatStringTextField_->window();
    auto* fieldEditor = dynamicCast<Text>(urlFormatStringTextField_->currentEditor());
    // A window lends one field editor to its text fields in turn, so being first responder is not
    // enough: the delegate shows whether it is working for the format field now.
    if (window && fieldEditor && window->firstResponder() == fieldEditor &&
        fieldEditor->delegate() == urlFormatStringTextField_.get()) {
        // With nothing selected the range is empty, and the directive goes in at the cursor.
        fieldEditor->replaceCharactersInRange(fieldEditor->selectedRange(), directive->string());
        return;
    }
    const std::string appended = urlFormatStringTextField_->stringValue() + directive->string();
    // Setting a field's text from code does not send its action, so the format has to be applied
    // explicitly afterwards.
    urlFormatStringTextField_->setStringValue(appended);
    changeFormatTo(appended);
}
