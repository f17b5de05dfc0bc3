#pragma once
// Lets a cell that is not its control's own cell (the value field inside a
// dial) be edited in the window's field editor: `editInView` puts the editor
// over the cell's rectangle; when the editor ends (Return, Tab, a click
// elsewhere) the cell takes the text and sends its action, Escape leaves the
// cell as it was. Either way the editor goes away.
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Geometry.h"

namespace ns {
template <class T>
class ClassBuilder;
class Cell;
class Notification;
class Text;
class View;
} // namespace ns

class NS_EXPORT KLTEditingCellDelegate : public ns::Object {
    NS_OBJECT(KLTEditingCellDelegate, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTEditingCellDelegate>& b);

    static ns::Ref<KLTEditingCellDelegate> withCell(ns::Cell* cell) { return ns::make<KLTEditingCellDelegate>(cell); }

    ns::Cell* cell() const { return cell_.get(); }
    // Starts editing the cell's text in `rect` of `view`, all of it selected;
    // false when the view has no window or the window keeps its first responder.
    bool editInView(ns::View* view, ns::Rect rect);
    bool isEditing() const { return editor_.get() != nullptr; }

    bool textShouldEndEditing(ns::Text*) { return true; }
    void textDidEndEditing(ns::Notification* notification);

protected:
    explicit KLTEditingCellDelegate(ns::Cell* cell) : cell_(cell) {}

private:
    ns::Ref<ns::Cell> cell_;
    ns::Weak<ns::Text> editor_;
};
