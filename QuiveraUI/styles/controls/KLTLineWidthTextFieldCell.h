#pragma once
// The value printed on the line-width slider's bar: white bold text that,
// while it is edited in place, shows in the normal text colours instead.
#include "appkit/TextFieldCell.h"

namespace ns {
class Text;
}

class NS_EXPORT KLTLineWidthTextFieldCell : public ns::TextFieldCell {
    NS_OBJECT(KLTLineWidthTextFieldCell, ns::TextFieldCell)
    static void describeClass(ns::ClassBuilder<KLTLineWidthTextFieldCell>& b);

    static ns::Ref<KLTLineWidthTextFieldCell> textCell(const std::string& text) {
        return ns::make<KLTLineWidthTextFieldCell>(text);
    }
    // The field editor draws its background in the text colours.
    void setUpFieldEditorAttributes(ns::Text* editor);

    ns::Ref<Object> copy() const override { return ns::make<KLTLineWidthTextFieldCell>(*this); }

protected:
    KLTLineWidthTextFieldCell() = default;
    explicit KLTLineWidthTextFieldCell(const std::string& text) : TextFieldCell(text) {}
    KLTLineWidthTextFieldCell(const KLTLineWidthTextFieldCell& other) = default;
};
