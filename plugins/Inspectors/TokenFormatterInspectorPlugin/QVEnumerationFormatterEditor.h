/*
 * Declares two concrete editors over the abstract dictionary editor, each answering its hooks for
 * one formatter class. The public methods are thin forwards to tableNames and selectTable, so each
 * class has action and list names of its own while the work stays in the base.
 */
#pragma once
// The editors of the table-based formatters: the enumeration editor lists
// its values in plain order (upper case before lower case), the key-value
// editor ignoring case.
#include "QVDictionaryFormatterEditor.h"

class QVEnumerationFormatterEditor : public QVDictionaryFormatterEditor {
    NS_OBJECT(QVEnumerationFormatterEditor, QVDictionaryFormatterEditor)
    static void describeClass(ns::ClassBuilder<QVEnumerationFormatterEditor>& b);

    ns::Ref<ns::Array> enumerationNames() const { return tableNames(); }
    void selectEnumeration(ns::Object* sender) { selectTable(sender); }

protected:
    QVEnumerationFormatterEditor();
    ns::Ref<ns::Array> tableNames() const override;
    ns::Ref<ns::Formatter> formatterForTableNamed(const std::string& name) const override;
    std::string unknownTableText() const override;
    // Plain comparison puts "Zeta" before "alpha", since 'Z' is 90 and 'a' is 97.
    bool sortsKeysIgnoringCase() const override { return false; }
    ns::SEL selectAction() const override;
};

class QVKeyValueFormatterEditor : public QVDictionaryFormatterEditor {
    NS_OBJECT(QVKeyValueFormatterEditor, QVDictionaryFormatterEditor)
    static void describeClass(ns::ClassBuilder<QVKeyValueFormatterEditor>& b);

    ns::Ref<ns::Array> lookupNames() const { return tableNames(); }
    void selectLookup(ns::Object* sender) { selectTable(sender); }

protected:
    QVKeyValueFormatterEditor();
    ns::Ref<ns::Array> tableNames() const override;
    ns::Ref<ns::Formatter> formatterForTableNamed(const std::string& name) const override;
    std::string unknownTableText() const override;
    // Ignoring case, "alpha" comes before "Zeta", the reverse of the enumeration editor's order.
    bool sortsKeysIgnoringCase() const override { return true; }
    ns::SEL selectAction() const override;
};
