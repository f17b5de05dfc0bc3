/*
 * Declares the editor for the settings of a number-to-words formatter. The nib hands over the
 * controls through the outlets, awakeFromNib completes them, revert and updateFromFormatter fill
 * them from the formatter, and the set methods carry single changes the other way. The methods
 * taking a sender expect the control that sent the action, since they read the new value from it.
 */
#pragma once
// The editor of a number-to-words formatter: the style (from the bundle's
// "NumberToWordsFormats"), the positive, negative and digit formats, the
// letter cases of digits, currency and other words, the initial capital, and
// a sample of 12345.67.
#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"

#include "appkit/Button.h"
#include "appkit/PopUpButton.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"

class KLTNumberToWordsFormatter;

class QVNumberToWordsFormatterEditor : public QVFormatterEditor {
    NS_OBJECT(QVNumberToWordsFormatterEditor, QVFormatterEditor)
    static void describeClass(ns::ClassBuilder<QVNumberToWordsFormatterEditor>& b);

    void awakeFromNib() override;
    void revert() override;
    // Null leaves the pane untouched, and outlets that are not set are skipped.
    void updateFromFormatter(KLTNumberToWordsFormatter* formatter);
    void setWordFormatStyle(ns::Object* sender);
    void setPositiveFrom(ns::Object* sender);
    void setNegativeFrom(ns::Object* sender);
    void setCustomFrom(ns::Object* sender);
    void setDigitCaseType(ns::Object* sender);
    void setCurencyCaseType(ns::Object* sender);
    void setOtherCaseType(ns::Object* sender);
    void setInitialCapsType(ns::Object* sender);

    NS_OUTLET(ns::PopUpButton, wordFormatStylePopUp, setWordFormatStylePopUp)
    NS_OUTLET(ns::TextField, positiveField, setPositiveField)
    NS_OUTLET(ns::TextField, negativeField, setNegativeField)
    NS_OUTLET(ns::TextField, customField, setCustomField)
    NS_OUTLET(ns::PopUpButton, digitCasePopup, setDigitCasePopup)
    NS_OUTLET(ns::PopUpButton, currencyCasePopup, setCurrencyCasePopup)
    NS_OUTLET(ns::PopUpButton, otherCasePopup, setOtherCasePopup)
    NS_OUTLET(ns::Button, initialCapsSwitch, setInitialCapsSwitch)
    NS_OUTLET(ns::TextField, sampleField, setSampleField)

protected:
    // Also registers the pane's builder under the class name.
    QVNumberToWordsFormatterEditor();

private:
    // The item tags of this pop-up are style numbers from the property list; those of the three
    // case pop-ups are the formatter's letter-case values.
    ns::Ref<ns::PopUpButton> wordFormatStylePopUp_;
    ns::Ref<ns::TextField> positiveField_, negativeField_, customField_;
    ns::Ref<ns::PopUpButton> digitCasePopup_, currencyCasePopup_, otherCasePopup_;
    ns::Ref<ns::Button> initialCapsSwitch_;
    ns::Ref<ns::TextField> sampleField_;
};
