/*
 * Ties formatter classes to their editors and sample values through one table, and makes the
 * answers reachable both as functions and as selectors. At registration each row enters its
 * selectors on its own class. The answers behind those selectors do not remember a row. They call
 * the public functions, which search the table again from the class they are given and climb its
 * superclasses, so a subclass without a row is served by its nearest bound ancestor. The sample
 * string joins the two halves: the class picks the value and the formatter instance turns it into
 * text.
 */
#include "Formatter+ZNREditor.h"

#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "QVKFoundation/formatters/KLTArrayFormatter.h"
#include "QVKFoundation/formatters/KLTAttributedStringFormatter.h"
#include "QVKFoundation/formatters/KLTEnumerationFormatter.h"
#include "QVKFoundation/formatters/KLTKeyValueFormatter.h"
#include "QVKFoundation/formatters/KLTMemorySizeFormatter.h"
#include "QVKFoundation/formatters/KLTNumberToWordsFormatter.h"
#include "QVKFoundation/formatters/KLTRomanNumeralFormatter.h"
#include "QVKFoundation/formatters/KLTStringCaseFormatter.h"
#include "QVKFoundation/formatters/KLTTimeIntervalFormatter.h"
#include "QVKFoundation/formatters/KLTURLFormatter.h"
#include "appkit/MenuItem.h"
#include "appkit/PopUpButtonCell.h"
#include "foundation/runtime/Category.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/time/DateFormatter.h"
#include "foundation/values/Array.h"
#include "foundation/values/Formatter.h"
#include "foundation/values/Number.h"
#include "foundation/values/NumberFormatter.h"
#include "foundation/values/URL.h"
#include "foundation/runtime/Boxing.h"

using namespace ns;

namespace {

// One formatter class and its editor. A further editor of this bundle is one
// more row here, with its formatter class's header included above.
struct FormatterEditorBinding {
    // A function rather than a class pointer, so building the table asks for no class object; the
    // class is fetched at each comparison.
    Class* (*formatterClass)();
    const char* editorClassName;
    // Nil when the class shows no sample.
    Ref<Object> (*sampleObjectValue)();
    // The template instance behind this pointer knows only the class to extend, so the row itself
    // is passed in to tell which selectors to add.
    void (*enter)(const FormatterEditorBinding& row);
    // The roman numeral's editor shows its sample with a formatter of its own.
    bool answersSampleString = true;
};

// Made afresh at each call, so two requests for the date sample can differ.
Ref<Object> currentDate() { return CalendarDate::calendarDate(); }
Ref<Object> numberSample() { return Number::withFloat(1234.5678f); }
// Lies between 1 and 31, so the sample is a small positive whole number on any day.
Ref<Object> todaysDayOfMonth() { return Number::withInt(CalendarDate::calendarDate()->dayOfMonth()); }
Ref<Object> exampleURL() { return URL::URLWithString(QVURLFormatterSampleURL); }
// Read as seconds this is 3600 + 23 * 60 + 45, or 1 hour, 23 minutes and 45 seconds, so no part of
// the sample is zero.
Ref<Object> timeIntervalSample() { return Number::withDouble(5025.0); }
Ref<Object> physicalMemorySample() { return Number::withUnsigned(KLTMemorySizeFormatter::physicalMemorySize()); }

const FormatterEditorBinding* editorBindingForClass(Class* formatterClass);

// Turns the missing name of an unbound class into nil, since a selector's answer has to be an
// object.
Ref<Object> editorClassNameAnswer(Class* cls) {
    std::optional<std::string> name = QVFormatterEditorClassName(cls);
    return name ? toObject(*name) : nullptr;
}
Ref<Object> sampleObjectValueAnswer(Class* cls) { return QVFormatterSampleObjectValue(cls); }
std::string sampleStringAnswer(const Formatter* formatter) { return QVFormatterSampleStringForFormat(formatter); }

template <class F>
void enterEditorBinding(const FormatterEditorBinding& row) {
    Category<F> group;
    group.classMethod("formatterEditorClassName", &editorClassNameAnswer);
    // A row without a sample adds only the editor's name; neither sample selector is entered for
    // it.
    if (!row.sampleObjectValue) return;
    group.classMethod("sampleObjectValue", &sampleObjectValueAnswer);
    if (row.answersSampleString) group.method("sampleStringForFormat", &sampleStringAnswer);
}

// In each row the template argument of the last function must name the same class as the first
// column; otherwise the selectors would land on one class while the lookup answers for another. A
// class should have one row, as the search stops at the first match.
const FormatterEditorBinding formatterEditorBindings[] = {
    {&DateFormatter::classObject, "QVDateFormatterEditor", &currentDate, &enterEditorBinding<DateFormatter>},
    {&NumberFormatter::classObject, "QVNumberFormatterEditor", &numberSample, &enterEditorBinding<NumberFormatter>},
    {&KLTAttributedStringFormatter::classObject, "QVAttributedStringFormatterEditor", nullptr,
     &enterEditorBinding<KLTAttributedStringFormatter>},
    {&KLTEnumerationFormatter::classObject, "QVEnumerationFormatterEditor", nullptr,
     &enterEditorBinding<KLTEnumerationFormatter>},
    {&KLTKeyValueFormatter::classObject, "QVKeyValueFormatterEditor", nullptr, &enterEditorBinding<KLTKeyValueFormatter>},
    {&KLTStringCaseFormatter::classObject, "QVStringCaseFormatterEditor", nullptr,
     &enterEditorBinding<KLTStringCaseFormatter>},
    {&KLTRomanNumeralFormatter::classObject, "QVRomanNumeralFormatterEditor", &todaysDayOfMonth,
     &enterEditorBinding<KLTRomanNumeralFormatter>, false},
    {&KLTArrayFormatter::classObject, "QVArrayFormatterEditor", nullptr, &enterEditorBinding<KLTArrayFormatter>},
    {&KLTNumberToWordsFormatter::classObject, "QVNumberToWordsFormatterEditor", nullptr,
     &enterEditorBinding<KLTNumberToWordsFormatter>},
    {&KLTURLFormatter::classObject, "QVURLFormatterEditor", &exampleURL, &enterEditorBinding<KLTURLFormatter>},
    {&KLTTimeIntervalHoursFormatter::classObject, "QVTimeIntervalHoursFormatterEditor", &timeIntervalSample,
     &enterEditorBinding<KLTTimeIntervalHoursFormatter>},
    {&KLTTimeIntervalFormatter::classObject, "QVTimeIntervalFormatterEditor", &timeIntervalSample,
     &enterEditorBinding<KLTTimeIntervalFormatter>},
    {&KLTMemorySizeFormatter::classObject, "QVMemorySizeFormatterEditor", &physicalMemorySample,
     &enterEditorBinding<KLTMemorySizeFormatter>},
};

// The class chain is the outer loop, so the nearest class wins whatever the order of the rows. For
// an unbound subclass of KLTURLFormatter the first pass matches no row, and the pass for its
// superclass finds the URL row. A null class skips the loop and gives null.
const FormatterEditorBinding* editorBindingForClass(Class* formatterClass) {
    for (Class* cls = formatterClass; cls; cls = cls->superclass())
        for (const FormatterEditorBinding& row : formatterEditorBindings)
            if (row.formatterClass() == cls) return &row;
    return nullptr;
}

Ref<Array> formatterClassesAnswer(Class*) {
    Ref<MutableArray> classes = make<MutableArray>();
    for (Class* cls : QVFormatterClasses()) classes->addObject(cls);
    return classes;
}
bool dateFormatterEqualityAnswer(const DateFormatter* formatter, DateFormatter* other) {
    return QVDateFormatterIsEqualToDateFormatter(formatter, other);
}
void addItemAnswer(PopUpButtonCell* cell, std::string title, Object* representedObject) {
    QVPopUpButtonCellAddItem(cell, title, representedObject);
}

} // namespace

std::vector<Class*> QVFormatterClasses() { return KLTSubclassesOfClass(Formatter::classObject()); }

std::optional<std::string> QVFormatterEditorClassName(Class* formatterClass) {
    const FormatterEditorBinding* row = editorBindingForClass(formatterClass);
    if (!row) return std::nullopt;
    return std::string(row->editorClassName);
}

// Nil has two causes here that the caller cannot tell apart: no row in the whole chain, or a row
// whose sample function is null.
Ref<Object> QVFormatterSampleObjectValue(Class* formatterClass) {
    const FormatterEditorBinding* row = editorBindingForClass(formatterClass);
    return row && row->sampleObjectValue ? row->sampleObjectValue() : nullptr;
}

// An empty result covers a null formatter, a class that declines sample strings, a class without a
// sample and a formatter that returns no text for the sample.
std::string QVFormatterSampleStringForFormat(const Formatter* formatter) {
    if (!formatter) return {};
    const FormatterEditorBinding* row = editorBindingForClass(formatter->isa());
    // The row may come from a superclass, so a subclass of the roman numeral formatter without its
    // own row is silent too. Testing the flag first also avoids making a sample that would go
    // unused.
    if (row && !row->answersSampleString) return {};
    Ref<Object> sample = QVFormatterSampleObjectValue(formatter->isa());
    if (!sample) return {};
    return formatter->stringForObjectValue(sample.get()).value_or(std::string());
}

// Null equals nothing here, not even another null. Settings other than these two are not compared.
bool QVDateFormatterIsEqualToDateFormatter(const DateFormatter* formatter, const DateFormatter* other) {
    return formatter && other && formatter->dateFormat() == other->dateFormat() &&
           formatter->allowsNaturalLanguage() == other->allowsNaturalLanguage();
}

void QVPopUpButtonCellAddItem(PopUpButtonCell* cell, const std::string& title, Object* representedObject) {
    // The item has to be added before lastItem is asked for, or the object would go to the item
    // that was last before. The cell is used untested, so callers must pass one.
    cell->addItemWithTitle(title);
    cell->lastItem()->setRepresentedObject(representedObject);
}

NS_DEFINE_CATEGORY(QVRegisterFormatterEditorBindings) {
    // Each row is handed to its own function, which reads the sample and the flag from it.
    for (const FormatterEditorBinding& row : formatterEditorBindings) row.enter(row);
    Category<Formatter>().classMethod("formatterClasses", &formatterClassesAnswer);
    Category<DateFormatter>().method("isEqualToDateFormatter:", &dateFormatterEqualityAnswer);
    Category<PopUpButtonCell>().method("addItemWithTitle:representedObject:", &addItemAnswer);
}
