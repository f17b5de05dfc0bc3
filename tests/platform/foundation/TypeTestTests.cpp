// Type tests by the runtime's class pointer, and how objects may be made.
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// A protocol: an abstract interface that is no runtime class.
struct Drawable {
    // A virtual function makes the type polymorphic, which the language's own dynamic_cast needs
    // to find it inside another object.
    virtual ~Drawable() = default;
    virtual int strokes() const = 0;
};

// The protected constructor keeps outside code from declaring a Graphic directly; the tests get
// instances through ns::make or a class object.
class Graphic : public ns::Object {
    NS_OBJECT(Graphic, ns::Object)

protected:
    Graphic() = default;
};

class Circle : public Graphic, public Drawable {
    // Only Graphic is named as superclass, so Drawable, the second C++ base, takes no part in the
    // runtime chain.
    NS_OBJECT(Circle, Graphic)
    int strokes() const override { return 1; }

protected:
    Circle() = default;
};

// A C++ subclass that does not declare itself to the runtime: it answers as its
// runtime superclass.
class DashedCircle : public Circle {
public:
    DashedCircle() = default;
};

// DashedCircle gets no such definition, which is why its instances answer as Circle in the table
// below.
NS_DEFINE_CLASS(Graphic)
NS_DEFINE_CLASS(Circle)

static_assert(!std::is_copy_constructible_v<ns::Object> && !std::is_copy_assignable_v<ns::Object>);
static_assert(!std::is_copy_constructible_v<ns::String>);
// The trait asks from outside the class, so a protected constructor counts as none.
static_assert(!std::is_default_constructible_v<Graphic>, "made only by ns::make or the class's factory");
static_assert(!std::is_default_constructible_v<ns::MutableArray>);

TEST(TypeTests, FollowTheSuperclassChainOfTheObjectsClass) {
    ns::Ref<ns::Object> circle = ns::make<Circle>();
    ns::Ref<ns::Object> graphic = ns::make<Graphic>();
    ns::Ref<ns::Object> dashed = ns::make<DashedCircle>();
    ns::Ref<ns::Object> text = ns::String::with("text");
    ns::Ref<ns::Object> mutableText = ns::make<ns::MutableString>();
    // Expected answers per object; the null row shows that the tests accept a null pointer and
    // answer false.
    struct Case {
        ns::Object* object;
        bool graphic, circle, string;
    } cases[] = {
        {circle.get(), true, true, false},
        {graphic.get(), true, false, false},
        {dashed.get(), true, true, false},
        {text.get(), false, false, true},
        {mutableText.get(), false, false, true},
        {nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ns::isa<Graphic>(c.object), c.graphic);
        EXPECT_EQ(ns::isa<Circle>(c.object), c.circle);
        EXPECT_EQ(ns::isa<ns::String>(c.object), c.string);
        EXPECT_EQ(ns::isa<ns::Object>(c.object), c.object != nullptr);
        // The cast must succeed exactly where isa<Circle> does.
        EXPECT_EQ(ns::dynamicCast<Circle>(c.object) != nullptr, c.circle);
    }
}

TEST(TypeTests, CastsKeepConstnessAndOwnership) {
    ns::Ref<ns::Object> circle = ns::make<Circle>();
    const ns::Object* constant = circle.get();
    const Circle* typed = ns::dynamicCast<Circle>(constant);
    EXPECT_EQ(typed, circle.get());
    EXPECT_EQ(ns::dynamicCast<const Graphic>(circle.get()), circle.get());
    EXPECT_EQ(ns::dynamicCast<ns::String>(constant), nullptr);

    // The owning form keeps a temporary's result alive.
    ns::Ref<Graphic> owned = ns::dynamicCast<Graphic>(ns::Ref<ns::Object>(ns::make<Circle>()));
    ASSERT_TRUE(owned);
    // A count of 1 shows that the temporary's reference was handed over or released, leaving
    // `owned` as the sole owner.
    EXPECT_EQ(owned->retainCount(), 1u);
    EXPECT_FALSE(ns::dynamicCast<ns::Array>(owned));
}

TEST(TypeTests, ProtocolsAreTestedByTheCompilersTypeInformation) {
    ns::Ref<ns::Object> circle = ns::make<Circle>();
    ns::Ref<ns::Object> graphic = ns::make<Graphic>();
    EXPECT_TRUE(ns::isa<Drawable>(circle.get()));
    EXPECT_FALSE(ns::isa<Drawable>(graphic.get()));
    // Drawable is a second base of Circle, so its part may lie at another address than the
    // ns::Object; the cast has to adjust the pointer, not merely reinterpret it.
    Drawable* drawable = ns::dynamicCast<Drawable>(circle.get());
    ASSERT_TRUE(drawable);
    EXPECT_EQ(drawable->strokes(), 1);
}

TEST(Construction, TheClassFactoryReachesProtectedConstructors) {
    // The instance comes back typed as ns::Object, so its real class is checked separately.
    ns::Ref<ns::Object> made = Circle::classObject()->createInstance();
    ASSERT_TRUE(made);
    EXPECT_TRUE(ns::isa<Circle>(made.get()));
    EXPECT_EQ(made->retainCount(), 1u);
}

} // namespace
