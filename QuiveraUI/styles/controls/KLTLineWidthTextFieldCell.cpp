/*
 * Gives the field editor a background and the standard text colours while the value is edited in
 * place.
 */
#include "QuiveraUI/styles/controls/KLTLineWidthTextFieldCell.h"

#include "appkit/TextView.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

NS_DEFINE_CLASS(KLTLineWidthTextFieldCell)

using namespace ns;

void KLTLineWidthTextFieldCell::describeClass(ClassBuilder<KLTLineWidthTextFieldCell>& b) {
    NS_METHODS(b, setUpFieldEditorAttributes);
}

void KLTLineWidthTextFieldCell::setUpFieldEditorAttributes(Text* editor) {
    if (!editor) return;
    editor->setDrawsBackground(true);
    editor->setBackgroundColor(Color::textBackgroundColor().get());
    // Only a text view takes a colour by range. The length is measured through String because a
    // std::string's size counts bytes, not characters.
    if (auto* view = dynamicCast<TextView>(editor))
        view->setTextColor(Color::textColor().get(),
                           Range{0, static_cast<unsigned>(String::with(view->string())->length())});
}
