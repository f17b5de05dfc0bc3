#pragma once
// A cell that keeps a target, an action and a tag of its own: the cells of
// buttons, sliders, text fields and pop-ups. The target is a weak link.
#include "appkit/Cell.h"

namespace ns {

class NS_EXPORT ActionCell : public Cell {
    NS_OBJECT(ActionCell, Cell)
    static void describeClass(ClassBuilder<ActionCell>& b);

    static Ref<ActionCell> textCell(const std::string& text) { return make<ActionCell>(text); }

    long tag() const override { return tag_; }
    void setTag(long tag) override { tag_ = tag; }
    Object* target() const override { return target_.get(); }
    void setTarget(Object* target) override { target_ = target; }
    SEL action() const override { return action_; }
    void setAction(SEL action) override { action_ = action; }

    Ref<Object> copy() const override { return make<ActionCell>(*this); }

protected:
    ActionCell() = default;
    explicit ActionCell(const std::string& text) : Cell(text) {}
    explicit ActionCell(Image* image) : Cell(image) {}
    ActionCell(const ActionCell& other) = default;

private:
    long tag_ = 0;
    Weak<Object> target_;
    SEL action_;
};

} // namespace ns
