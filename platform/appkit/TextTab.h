#pragma once
// A tab stop of a paragraph style: where it stands and how text aligns to it.
#include "foundation/runtime/Object.h"

namespace ns {

enum class TextTabType { Left = 0, Right = 1, Center = 2, Decimal = 3 };

class NS_EXPORT TextTab : public Object {
    NS_OBJECT(TextTab, Object)

    TextTab() = default;
    TextTab(TextTabType type, float location) : type_(type), location_(location) {}
    static Ref<TextTab> with(TextTabType type, float location) { return make<TextTab>(type, location); }

    TextTabType tabStopType() const { return type_; }
    float location() const { return location_; }

    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    Ref<Object> copy() const override { return Ref<Object>(const_cast<TextTab*>(this)); }
    NS_CODING_SUPPORTED

private:
    TextTabType type_ = TextTabType::Left;
    float location_ = 0;
};

} // namespace ns
