#pragma once
// One edit of a formatter editor: a copy of the current formatter changed in
// one property and handed to setFormatterTo:, which has the inspector replace
// the token and name the step. What the sending control holds is read here.
#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"

#include "appkit/Button.h"
#include "appkit/Cell.h"
#include "appkit/Control.h"
#include "appkit/Matrix.h"
#include "appkit/MenuItem.h"
#include "appkit/PopUpButton.h"

#include <string>

template <class F, class Change>
void QVEditFormatterCopy(QVFormatterEditor* editor, Change change) {
    auto* current = ns::dynamicCast<F>(editor->formatter());
    if (!current) return;
    ns::Ref<F> changed = ns::dynamicCast<F>(current->copy());
    change(*changed);
    editor->setFormatterTo(changed.get());
}

inline std::string QVSenderString(ns::Object* sender) {
    auto* control = ns::dynamicCast<ns::Control>(sender);
    return control ? control->stringValue() : std::string();
}
inline bool QVSenderIsOn(ns::Object* sender) {
    auto* button = ns::dynamicCast<ns::Button>(sender);
    return button && button->state() == ns::OnState;
}
// The tag of the selected cell of a matrix or item of a pop-up; 0 without one.
inline long QVSenderSelectedTag(ns::Object* sender) {
    if (auto* matrix = ns::dynamicCast<ns::Matrix>(sender)) return matrix->selectedCell() ? matrix->selectedCell()->tag() : 0;
    if (auto* popUp = ns::dynamicCast<ns::PopUpButton>(sender)) return popUp->selectedItem() ? popUp->selectedItem()->tag() : 0;
    return 0;
}
