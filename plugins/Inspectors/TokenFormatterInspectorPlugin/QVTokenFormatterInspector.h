#pragma once
// The pane of a merge token's formatter: the one token of the selected
// graphic, or the one selected in the text being edited, with a pop-up of the
// formatter classes and, below it, the editor of the token's formatter. Every
// change replaces the token in its graphic by a copy carrying the new
// formatter; the engine records the undo step and the pane names it.
#include "QuiveraUI/inspection/inspectors/QVInspectorWithEditors.h"

#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "appkit/PopUpButton.h"
#include "appkit/TextField.h"
#include "appkit/TextView.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/values/Array.h"
#include "foundation/values/Formatter.h"

#include <optional>
#include <string>
#include <vector>

class QVFormatterEditor;

class QVTokenFormatterInspector : public QVInspectorWithEditors {
    NS_OBJECT(QVTokenFormatterInspector, QVInspectorWithEditors)
    static void describeClass(ns::ClassBuilder<QVTokenFormatterInspector>& b);

    // The entry for no formatter in the class list; its leading blank sorts it first.
    static constexpr const char* noFormatterMarker = " _NoFormatter_ ";

    QV_INSPECTOR_PANE
    void didAttach() override;
    void willDetach() override;

    // The last graphic of the selection.
    ZNRGraphic* graphic() const;
    NS_OUTLET(ZNRMergeToken, currentToken, setToken)
    // The class the current token's value class names; nil when none.
    ns::Class* currentValueClass() const;
    std::string titleForNoneFormatter();
    std::vector<std::string> formatterClassNames() const { return formatterClassNames_; }

    // Enables the items whose class formats values of `valueClass`; the item of no formatter always.
    void validateFormatterPopUpForClass(ns::Class* valueClass);
    void currentFormatterPopUpWillPopUp(ns::Notification* notification);
    void revertWithTokens(ns::Array* tokens);
    void revertWithSelectedTokensInFieldEditor();
    // The tokens of the text view's text in `range`, once per run that carries one.
    ns::Ref<ns::Array> tokensInFieldEditor(ns::TextView* textView, ns::Range range) const;
    ns::Ref<ns::Array> allTokensInFieldEditor(ns::TextView* textView) const;
    ns::Ref<ns::Array> selectedTokensInFieldEditor(ns::TextView* textView) const;

    void mergeTokenTextViewDidChangeSelection(ns::Notification* notification);
    void mergeTokenTextViewDidChangeTypingAttributes(ns::Notification* notification);
    // Asks for one field-editor refresh on the next turn, whatever the burst.
    void mergeTokenTextViewDidUpdate(ns::Notification* notification);

    void selectFormatter(ns::Object* sender);
    // False, with the "Update Formatter" sheet, when the engine refuses; the copy becomes current in both cases.
    bool updateMergeTokenWithFormatter(ns::Formatter* formatter);
    void formatterEditorDidEditFormatter(QVFormatterEditor* editor);

    NS_OUTLET(ns::PopUpButton, currentFormatterPopUp, setCurrentFormatterPopUp)
    NS_OUTLET(ns::TextField, currentFormatterDescriptionField, setCurrentFormatterDescriptionField)

protected:
    QVTokenFormatterInspector();
    ~QVTokenFormatterInspector() override;

private:
    void buildFormatterClassNames();
    void nameUndoStep(std::string_view format, ns::Class* formatterClass);
    ns::TextView* editingFieldEditor() const;

    ns::Ref<ns::PopUpButton> currentFormatterPopUp_;
    ns::Ref<ns::TextField> currentFormatterDescriptionField_;
    ns::Ref<ZNRMergeToken> currentToken_;
    std::vector<std::string> formatterClassNames_;
    std::optional<std::string> noneTitle_;
};
