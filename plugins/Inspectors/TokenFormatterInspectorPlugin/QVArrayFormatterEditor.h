#pragma once
// The editor of a list formatter: its three separators, the strings for the
// empty list, the limit, no value and a missing member, and the limit count.
#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"

#include "appkit/TextField.h"

#include <string>

class QVArrayFormatterEditor : public QVFormatterEditor {
    NS_OBJECT(QVArrayFormatterEditor, QVFormatterEditor)
    static void describeClass(ns::ClassBuilder<QVArrayFormatterEditor>& b);

    void awakeFromNib() override;
    void revert() override;
    // Copies the formatter, performs `selector` (one of its setters, named as
    // the field's action) with `text` on the copy and hands the copy on.
    void updateParameterWithString(const std::string& text, const std::string& selector);
    void setMemberSeparator(ns::Object* sender);
    void setLastMemberSeparator(ns::Object* sender);
    void setPairSeparator(ns::Object* sender);
    void setStringForEmpty(ns::Object* sender);
    void setStringForLimit(ns::Object* sender);
    void setStringForNil(ns::Object* sender);
    void setStringForNilMember(ns::Object* sender);
    // From the field's integer value: text that is no number gives 0.
    void setLimitCount(ns::Object* sender);

#define QV_ARRAY_EDITOR_FIELD(name, setter)                                                                            \
    ns::TextField* name() const { return name##_.get(); }                                                              \
    void setter(ns::TextField* field) { name##_ = ns::Ref<ns::TextField>(field); }
    QV_ARRAY_EDITOR_FIELD(memberSeparatorField, setMemberSeparatorField)
    QV_ARRAY_EDITOR_FIELD(lastMemberSeparatorField, setLastMemberSeparatorField)
    QV_ARRAY_EDITOR_FIELD(pairSeparatorField, setPairSeparatorField)
    QV_ARRAY_EDITOR_FIELD(stringForEmptyField, setStringForEmptyField)
    QV_ARRAY_EDITOR_FIELD(limitCountField, setLimitCountField)
    QV_ARRAY_EDITOR_FIELD(stringForLimitField, setStringForLimitField)
    QV_ARRAY_EDITOR_FIELD(stringForNilField, setStringForNilField)
    QV_ARRAY_EDITOR_FIELD(stringForNilMemberField, setStringForNilMemberField)
#undef QV_ARRAY_EDITOR_FIELD

protected:
    QVArrayFormatterEditor();

private:
    ns::Ref<ns::TextField> memberSeparatorField_, lastMemberSeparatorField_, pairSeparatorField_, stringForEmptyField_,
        limitCountField_, stringForLimitField_, stringForNilField_, stringForNilMemberField_;
};
