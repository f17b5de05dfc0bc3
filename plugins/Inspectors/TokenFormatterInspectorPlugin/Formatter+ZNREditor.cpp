#include "Formatter+ZNREditor.h"

#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "appkit/MenuItem.h"
#include "appkit/PopUpButtonCell.h"
#include "foundation/runtime/Category.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/time/DateFormatter.h"
#include "foundation/values/Array.h"
#include "foundation/values/Formatter.h"
#include "foundation/runtime/Boxing.h"

using namespace ns;

namespace {

// One formatter class and its editor. A further editor of this bundle is one
// more row here, with its formatter class's header included above.
struct FormatterEditorBinding {
    Class* (*formatterClass)();
    const char* editorClassName;
    // Nil when the class shows no sample.
    Ref<Object> (*sampleObjectValue)();
    void (*enter)(const FormatterEditorBinding& row);
};

Ref<Object> currentDate() { return CalendarDate::calendarDate(); }

const FormatterEditorBinding* editorBindingForClass(Class* formatterClass);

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
    if (!row.sampleObjectValue) return;
    group.classMethod("sampleObjectValue", &sampleObjectValueAnswer).method("sampleStringForFormat", &sampleStringAnswer);
}

const FormatterEditorBinding formatterEditorBindings[] = {
    {&DateFormatter::classObject, "QVDateFormatterEditor", &currentDate, &enterEditorBinding<DateFormatter>},
};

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

Ref<Object> QVFormatterSampleObjectValue(Class* formatterClass) {
    const FormatterEditorBinding* row = editorBindingForClass(formatterClass);
    return row && row->sampleObjectValue ? row->sampleObjectValue() : nullptr;
}

std::string QVFormatterSampleStringForFormat(const Formatter* formatter) {
    if (!formatter) return {};
    Ref<Object> sample = QVFormatterSampleObjectValue(formatter->isa());
    if (!sample) return {};
    return formatter->stringForObjectValue(sample.get()).value_or(std::string());
}

bool QVDateFormatterIsEqualToDateFormatter(const DateFormatter* formatter, const DateFormatter* other) {
    return formatter && other && formatter->dateFormat() == other->dateFormat() &&
           formatter->allowsNaturalLanguage() == other->allowsNaturalLanguage();
}

void QVPopUpButtonCellAddItem(PopUpButtonCell* cell, const std::string& title, Object* representedObject) {
    cell->addItemWithTitle(title);
    cell->lastItem()->setRepresentedObject(representedObject);
}

NS_DEFINE_CATEGORY(QVRegisterFormatterEditorBindings) {
    for (const FormatterEditorBinding& row : formatterEditorBindings) row.enter(row);
    Category<Formatter>().classMethod("formatterClasses", &formatterClassesAnswer);
    Category<DateFormatter>().method("isEqualToDateFormatter:", &dateFormatterEqualityAnswer);
    Category<PopUpButtonCell>().method("addItemWithTitle:representedObject:", &addItemAnswer);
}
