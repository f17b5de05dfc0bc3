#pragma once
// The editor of a number-to-words formatter: the style (from the bundle's
// "NumberToWordsFormats"), the positive, negative and digit formats, the
// letter cases of digits, currency and other words, the initial capital, and
// a sample of 12345.67.
#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"

#include "appkit/Button.h"
#include "appkit/PopUpButton.h"
#include "appkit/TextField.h"

class KLTNumberToWordsFormatter;

class QVNumberToWordsFormatterEditor : public QVFormatterEditor {
    NS_OBJECT(QVNumberToWordsFormatterEditor, QVFormatterEditor)
    static void describeClass(ns::ClassBuilder<QVNumberToWordsFormatterEditor>& b);

    void awakeFromNib() override;
    void revert() override;
    void updateFromFormatter(KLTNumberToWordsFormatter* formatter);
    void setWordFormatStyle(ns::Object* sender);
    void setPositiveFrom(ns::Object* sender);
    void setNegativeFrom(ns::Object* sender);
    void setCustomFrom(ns::Object* sender);
    void setDigitCaseType(ns::Object* sender);
    void setCurencyCaseType(ns::Object* sender);
    void setOtherCaseType(ns::Object* sender);
    void setInitialCapsType(ns::Object* sender);

    ns::PopUpButton* wordFormatStylePopUp() const { return wordFormatStylePopUp_.get(); }
    void setWordFormatStylePopUp(ns::PopUpButton* popUp) { wordFormatStylePopUp_ = ns::Ref<ns::PopUpButton>(popUp); }
    ns::TextField* positiveField() const { return positiveField_.get(); }
    void setPositiveField(ns::TextField* field) { positiveField_ = ns::Ref<ns::TextField>(field); }
    ns::TextField* negativeField() const { return negativeField_.get(); }
    void setNegativeField(ns::TextField* field) { negativeField_ = ns::Ref<ns::TextField>(field); }
    ns::TextField* customField() const { return customField_.get(); }
    void setCustomField(ns::TextField* field) { customField_ = ns::Ref<ns::TextField>(field); }
    ns::PopUpButton* digitCasePopup() const { return digitCasePopup_.get(); }
    void setDigitCasePopup(ns::PopUpButton* popUp) { digitCasePopup_ = ns::Ref<ns::PopUpButton>(popUp); }
    ns::PopUpButton* currencyCasePopup() const { return currencyCasePopup_.get(); }
    void setCurrencyCasePopup(ns::PopUpButton* popUp) { currencyCasePopup_ = ns::Ref<ns::PopUpButton>(popUp); }
    ns::PopUpButton* otherCasePopup() const { return otherCasePopup_.get(); }
    void setOtherCasePopup(ns::PopUpButton* popUp) { otherCasePopup_ = ns::Ref<ns::PopUpButton>(popUp); }
    ns::Button* initialCapsSwitch() const { return initialCapsSwitch_.get(); }
    void setInitialCapsSwitch(ns::Button* button) { initialCapsSwitch_ = ns::Ref<ns::Button>(button); }
    ns::TextField* sampleField() const { return sampleField_.get(); }
    void setSampleField(ns::TextField* field) { sampleField_ = ns::Ref<ns::TextField>(field); }

protected:
    QVNumberToWordsFormatterEditor();

private:
    ns::Ref<ns::PopUpButton> wordFormatStylePopUp_;
    ns::Ref<ns::TextField> positiveField_, negativeField_, customField_;
    ns::Ref<ns::PopUpButton> digitCasePopup_, currencyCasePopup_, otherCasePopup_;
    ns::Ref<ns::Button> initialCapsSwitch_;
    ns::Ref<ns::TextField> sampleField_;
};
