#pragma once
// The sub-editor of a merge token's formatter. A factory hands out one shared
// editor per editor class, chosen by the formatter's class (its class
// operation `formatterEditorClassName`); the editors for several tokens, for a
// formatter class that names no editor and for a token without formatter
// have no code of their own.
#include "QuiveraUI/inspection/inspectors/QVInspectorSubEditor.h"

namespace ns {
class Formatter;
}

class NS_EXPORT QVFormatterEditor : public QVInspectorSubEditor {
    NS_OBJECT(QVFormatterEditor, QVInspectorSubEditor)
    static void describeClass(ns::ClassBuilder<QVFormatterEditor>& b);

    // The shared editor for this case, or nil when the formatter's class names
    // no editor (answers nil) or names a class that does not exist.
    static QVFormatterEditor* formatterEditorForFormatterIsMultiple(ns::Formatter* formatter, bool isMultiple);

    ns::Formatter* formatter() const { return formatter_.get(); }
    // Keeps the formatter, then reverts.
    void setFormatter(ns::Formatter* formatter);
    // Keeps a copy (the same object is kept as it is), tells the delegate
    // formatterEditorDidEditFormatter: when it answers it, then reverts.
    void setFormatterTo(ns::Formatter* formatter);

protected:
    QVFormatterEditor() = default;

private:
    ns::Ref<ns::Formatter> formatter_;
};

class NS_EXPORT QVMultipleFormatterEditor : public QVFormatterEditor {
    NS_OBJECT(QVMultipleFormatterEditor, QVFormatterEditor)
    static void describeClass(ns::ClassBuilder<QVMultipleFormatterEditor>& b);

protected:
    QVMultipleFormatterEditor();
};

class NS_EXPORT QVNAFormatterEditor : public QVFormatterEditor {
    NS_OBJECT(QVNAFormatterEditor, QVFormatterEditor)
    static void describeClass(ns::ClassBuilder<QVNAFormatterEditor>& b);

protected:
    QVNAFormatterEditor();
};

class NS_EXPORT QVNoneFormatterEditor : public QVFormatterEditor {
    NS_OBJECT(QVNoneFormatterEditor, QVFormatterEditor)
    static void describeClass(ns::ClassBuilder<QVNoneFormatterEditor>& b);

protected:
    QVNoneFormatterEditor();
};
