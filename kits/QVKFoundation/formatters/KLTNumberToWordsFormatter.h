#pragma once
// Numbers written out in words, as on cheques and in contracts:
//   0 words of the number rounded to a whole: "twelve thousand three hundred forty-six"
//   1 words with the decimals read digit by digit: "... forty-five point six seven"
//   2 words with the cents as a fraction: "... forty-five and 67/100"
//   3 currency: "... forty-five dollars and sixty-seven cents"
//   4 cheque: "... forty-five and 67/100 dollars"
//   5 digit by digit, the digit format between the digits: "one two three point four"
// The result goes through the positive or negative format ("%@" stands for
// the words; the negative one is applied to the magnitude). Number words,
// currency words and the other words ("and", "point") each take their own
// letter case; initial capitalization then raises the first letter. Words
// come from the framework's string table, so they can be translated.
#include "foundation/values/Formatter.h"

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT KLTNumberToWordsFormatter : public ns::Formatter {
    NS_OBJECT(KLTNumberToWordsFormatter, ns::Formatter)
    static void describeClass(ns::ClassBuilder<KLTNumberToWordsFormatter>& b);

    enum WordFormatStyle : int {
        KLTWordsStyle = 0,
        KLTWordsWithDecimalsStyle = 1,
        KLTWordsWithFractionStyle = 2,
        KLTCurrencyStyle = 3,
        KLTChequeStyle = 4,
        KLTDigitsStyle = 5,
    };
    enum LetterCase : int { KLTLowerLetterCase = 0, KLTUpperLetterCase = 1, KLTCapitalizedLetterCase = 2 };

    // Styles outside the list are taken as style 0.
    int wordFormatStyle() const { return wordFormatStyle_; }
    void setWordFormatStyle(int style) { wordFormatStyle_ = style; }
    const std::string& positiveFormat() const { return positiveFormat_; }
    void setPositiveFormat(const std::string& format) { positiveFormat_ = format; }
    const std::string& negativeFormat() const { return negativeFormat_; }
    void setNegativeFormat(const std::string& format) { negativeFormat_ = format; }
    // Between the digits of style 5.
    const std::string& digitFormat() const { return digitFormat_; }
    void setDigitFormat(const std::string& format) { digitFormat_ = format; }
    int digitLetterCase() const { return digitLetterCase_; }
    void setDigitLetterCase(int letterCase) { digitLetterCase_ = letterCase; }
    int currencyLetterCase() const { return currencyLetterCase_; }
    void setCurrencyLetterCase(int letterCase) { currencyLetterCase_ = letterCase; }
    int otherLetterCase() const { return otherLetterCase_; }
    void setOtherLetterCase(int letterCase) { otherLetterCase_ = letterCase; }
    bool initialLetterCapitalization() const { return initialLetterCapitalization_; }
    void setInitialLetterCapitalization(bool on) { initialLetterCapitalization_ = on; }

    // Numbers (and decimal numbers up to 39 whole digits; style 5 any);
    // nothing for other values, not-a-number and larger numbers.
    std::optional<std::string> stringForObjectValue(ns::Object* value) const override;
    // Refused: words are not read back into numbers.
    ns::Ref<ns::Object> objectValueForString(const std::string& text, std::string* error) const override;

    ns::Ref<ns::Object> copy() const override { return ns::make<KLTNumberToWordsFormatter>(*this); }
    NS_CODING_SUPPORTED

protected:
    KLTNumberToWordsFormatter() = default;
    KLTNumberToWordsFormatter(const KLTNumberToWordsFormatter& other);

private:
    int wordFormatStyle_ = KLTWordsStyle;
    std::string positiveFormat_ = "%@", negativeFormat_ = "minus %@", digitFormat_ = " ";
    int digitLetterCase_ = KLTLowerLetterCase, currencyLetterCase_ = KLTLowerLetterCase,
        otherLetterCase_ = KLTLowerLetterCase;
    bool initialLetterCapitalization_ = false;
};
