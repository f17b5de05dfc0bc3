/*
 * Holds what concrete text views share: it registers the flags and text operations under runtime
 * names, and its setters keep editable text selectable and ask for a redraw when the background
 * changes.
 */
#include "appkit/Text.h"

#include "appkit/Color.h"
#include "foundation/runtime/ClassBuilder.h"

namespace ns {

NS_DEFINE_STRINGS(NSTextDidBeginEditingNotification, NSTextDidEndEditingNotification,
                  NSTextDidChangeNotification);
const char* const NSTextMovementUserInfoKey = "NSTextMovement";

NS_DEFINE_CLASS_NAMED(Text, "NSText")

void Text::describeClass(ClassBuilder<Text>& b) {
    // The flags read through an is-getter are given their property names by hand, since the
    // getter's name differs from the property's.
    b NS_PROPERTIES((string, setString), (selectedRange, setSelectedRange), (delegate, setDelegate))
        .property("editable", &Text::isEditable, &Text::setEditable)
        .property("selectable", &Text::isSelectable, &Text::setSelectable)
        .property("richText", &Text::isRichText, &Text::setRichText)
        .property("fieldEditor", &Text::isFieldEditor, &Text::setFieldEditor)
        NS_PROPERTIES((usesFontPanel, setUsesFontPanel), (drawsBackground, setDrawsBackground),
                      (backgroundColor, setBackgroundColor))
        NS_MEMBERS(isEditable, isSelectable, isRichText, isFieldEditor)
        .method("replaceCharactersInRange:withString:", &Text::replaceCharactersInRange);
}

Text::Text(Rect frame) : View(frame), backgroundColor_(Color::textBackgroundColor()) {}

// Turning editing off leaves selection alone, so the text can be read-only yet selectable.
void Text::setEditable(bool flag) {
    editable_ = flag;
    if (flag) selectable_ = true;
}

// Selectable off, then on again, leaves editable false; setEditable(true) restores both.
void Text::setSelectable(bool flag) {
    selectable_ = flag;
    if (!flag) editable_ = false;
}

void Text::setDrawsBackground(bool flag) {
    drawsBackground_ = flag;
    setNeedsDisplay(true);
}

void Text::setBackgroundColor(Color* color) {
    backgroundColor_ = Ref<Color>(color);
    setNeedsDisplay(true);
}

} // namespace ns
