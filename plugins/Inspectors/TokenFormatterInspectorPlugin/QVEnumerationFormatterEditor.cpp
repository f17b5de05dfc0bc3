/*
 * Fills in what the shared dictionary editor leaves open for two formatter classes: where the
 * table names come from, how a chosen name becomes a formatter, what to show for a table without a
 * name, and which action the pop-up sends. Each constructor registers a pane builder and then
 * enters the bundle's tables with its formatter class, so those names can be offered once an
 * editor exists. The two halves run the same way and differ in formatter class, string table and
 * plist resource.
 */
#include "QVEnumerationFormatterEditor.h"

#include "QVFormatterTables.h"
#include "QVTokenFormatterInspectorPlugin.h"

#include "QVKFoundation/formatters/KLTEnumerationFormatter.h"
#include "QVKFoundation/formatters/KLTKeyValueFormatter.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "appkit/Nib.h"
#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

NS_DEFINE_CLASS(QVEnumerationFormatterEditor)
NS_DEFINE_CLASS(QVKeyValueFormatterEditor)

// ---- Enumerations

void QVEnumerationFormatterEditor::describeClass(ClassBuilder<QVEnumerationFormatterEditor>& b) {
    NS_METHODS(b, enumerationNames, selectEnumeration);
}

QVEnumerationFormatterEditor::QVEnumerationFormatterEditor() {
    QVRegisterPaneNib(classObject()->name(), classObject(),
                      [](NibBuilder& nib) { QVBuildDictionaryFormatterEditorPane(nib, "EnumerationFormatterEditor"); });
    // Runs for each editor constructed. Tables whose names enumerationNames already answers are
    // passed over, so a second editor does not enter them twice.
    QVRegisterBundleFormatterTables("EnumerationTables", &KLTEnumerationFormatter::enumerationNames,
                                    &KLTEnumerationFormatter::registerEnumerationDictionary);
}

Ref<Array> QVEnumerationFormatterEditor::tableNames() const {
    return sortedNames(KLTEnumerationFormatter::enumerationNames());
}

Ref<Formatter> QVEnumerationFormatterEditor::formatterForTableNamed(const std::string& name) const {
    // The cast turns a missing or unsuitable result of the initializer into nil, which the base
    // class takes to mean that there is no such table.
    return dynamicCast<Formatter>(make<KLTEnumerationFormatter>()->initWithEnumerationDictionaryName(name));
}

std::string QVEnumerationFormatterEditor::unknownTableText() const {
    return QVTokenFormatterString("Unknown enumeration", "EnumerationFormatterEditor", "<Unknown>");
}

SEL QVEnumerationFormatterEditor::selectAction() const {
    // Names this class's own forwarding method, which in turn calls the shared selectTable.
    return NS_ACTION(QVEnumerationFormatterEditor::selectEnumeration).selector();
}

// ---- Lookups

void QVKeyValueFormatterEditor::describeClass(ClassBuilder<QVKeyValueFormatterEditor>& b) {
    NS_METHODS(b, lookupNames, selectLookup);
}

QVKeyValueFormatterEditor::QVKeyValueFormatterEditor() {
    QVRegisterPaneNib(classObject()->name(), classObject(),
                      [](NibBuilder& nib) { QVBuildDictionaryFormatterEditorPane(nib, "KeyValueFormatterEditor"); });
    // The same steps as for enumerations, but with the lookup resource and the lookup registry, so
    // equal names in the two sets do not collide here.
    QVRegisterBundleFormatterTables("LookupTables", &KLTKeyValueFormatter::lookupNames,
                                    &KLTKeyValueFormatter::registerLookupDictionary);
}

Ref<Array> QVKeyValueFormatterEditor::tableNames() const { return sortedNames(KLTKeyValueFormatter::lookupNames()); }

Ref<Formatter> QVKeyValueFormatterEditor::formatterForTableNamed(const std::string& name) const {
    return dynamicCast<Formatter>(make<KLTKeyValueFormatter>()->initWithLookupDictionaryName(name));
}

std::string QVKeyValueFormatterEditor::unknownTableText() const {
    return QVTokenFormatterString("Unknown key/value", "KeyValueFormatterEditor", "<Unknown>");
}

SEL QVKeyValueFormatterEditor::selectAction() const {
    return NS_ACTION(QVKeyValueFormatterEditor::selectLookup).selector();
}
