/*
 * Gives a control the properties of its text field cell, holding no copy of its own. Setters pass
 * through textFieldChangeCell, which changes the cell and then calls updateCell; getters read the
 * cell again each time. Without a suitable cell the setters change nothing and the getters answer
 * false, null, an empty string or the square bezel. Turning editing or selection off calls
 * abortEditing first.
 */
#include "appkit/TextField.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(TextField, "NSTextField")

void TextField::describeClass(ClassBuilder<TextField>& b) {
    NS_METHODS(b, isEditable, isSelectable, isBezeled, isBordered)
        .property("editable", &TextField::isEditable, &TextField::setEditable)
        .property("selectable", &TextField::isSelectable, &TextField::setSelectable)
        .property("bezeled", &TextField::isBezeled, &TextField::setBezeled)
        .property("bordered", &TextField::isBordered, &TextField::setBordered)
        NS_PROPERTIES((bezelStyle, setBezelStyle), (drawsBackground, setDrawsBackground),
                      (backgroundColor, setBackgroundColor), (textColor, setTextColor),
                      (placeholderString, setPlaceholderString));
}

// Turns off again what prepareCell switches on for a cell, so a new default there may need a
// matching line here. The border is not touched.
Ref<TextField> TextField::labelWithString(const std::string& text, Rect frame) {
    Ref<TextField> label = make<TextField>(frame);
    label->setStringValue(text);
    label->setEditable(false);
    label->setSelectable(false);
    label->setBezeled(false);
    label->setDrawsBackground(false);
    return label;
}

// Editable and bezeled can be set on any Cell, but the background belongs to TextFieldCell, so a
// cell of another class skips that last step.
void TextField::prepareCell(Cell* cell) {
    cell->setEditable(true);
    cell->setBezeled(true);
    if (auto* field = dynamicCast<TextFieldCell>(cell)) field->setDrawsBackground(true);
}

namespace {
// Takes the change as a callable so that updateCell follows it in every setter. A missing cell, or
// one that is not a TextFieldCell, leaves both steps out.
template <class Change> void textFieldChangeCell(TextField* field, Change change) {
    if (TextFieldCell* cell = field->textFieldCell()) {
        change(cell);
        field->updateCell(cell);
    }
}
} // namespace

// Asks the plain cell, so it answers for a cell of any class, while setEditable reaches only a
// TextFieldCell.
bool TextField::isEditable() const {
    return cell() && cell()->isEditable();
}
void TextField::setEditable(bool flag) {
    // Comes before the change, so abortEditing runs while the cell still has its old setting.
    // Passing true does not call it.
    if (!flag) abortEditing();
    textFieldChangeCell(this, [&](TextFieldCell* c) { c->setEditable(flag); });
}
bool TextField::isSelectable() const {
    return cell() && cell()->isSelectable();
}
void TextField::setSelectable(bool flag) {
    if (!flag) abortEditing();
    textFieldChangeCell(this, [&](TextFieldCell* c) { c->setSelectable(flag); });
}
bool TextField::isBezeled() const {
    return cell() && cell()->isBezeled();
}
void TextField::setBezeled(bool flag) {
    textFieldChangeCell(this, [&](TextFieldCell* c) { c->setBezeled(flag); });
}
bool TextField::isBordered() const {
    return cell() && cell()->isBordered();
}
void TextField::setBordered(bool flag) {
    textFieldChangeCell(this, [&](TextFieldCell* c) { c->setBordered(flag); });
}
TextFieldBezelStyle TextField::bezelStyle() const {
    return textFieldCell() ? textFieldCell()->bezelStyle() : TextFieldSquareBezel;
}
void TextField::setBezelStyle(TextFieldBezelStyle style) {
    textFieldChangeCell(this, [&](TextFieldCell* c) { c->setBezelStyle(style); });
}
bool TextField::drawsBackground() const {
    return textFieldCell() && textFieldCell()->drawsBackground();
}
void TextField::setDrawsBackground(bool flag) {
    textFieldChangeCell(this, [&](TextFieldCell* c) { c->setDrawsBackground(flag); });
}
Color* TextField::backgroundColor() const {
    return textFieldCell() ? textFieldCell()->backgroundColor() : nullptr;
}
void TextField::setBackgroundColor(Color* color) {
    textFieldChangeCell(this, [&](TextFieldCell* c) { c->setBackgroundColor(color); });
}
Color* TextField::textColor() const {
    return textFieldCell() ? textFieldCell()->textColor() : nullptr;
}
void TextField::setTextColor(Color* color) {
    textFieldChangeCell(this, [&](TextFieldCell* c) { c->setTextColor(color); });
}
std::string TextField::placeholderString() const {
    return textFieldCell() ? textFieldCell()->placeholderString() : std::string();
}
void TextField::setPlaceholderString(const std::string& text) {
    textFieldChangeCell(this, [&](TextFieldCell* c) { c->setPlaceholderString(text); });
}

} // namespace ns
