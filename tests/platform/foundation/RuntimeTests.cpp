/*
 * Registers a small class tree with the object runtime and checks what can be done with it by
 * name: finding classes, sending selectors, reading and writing keys, and forwarding to another
 * object. A class lists its selectors and properties in describeClass, and the runtime calls the
 * typed C++ members through that list, boxing and unboxing values on the way. The metaclass
 * structs carry per-class answers as ordinary virtuals. Class initializers bump two global
 * counters, which are compared with a count taken at the start of the test.
 */
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Dictionary.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/SelectorNames.h"

#include <gtest/gtest.h>

namespace {

int shapeInitializeCount = 0;
int squareInitializeCount = 0;

class Shape : public ns::Object {
    NS_OBJECT(Shape, ns::Object)

    struct Meta : ns::Object::Meta {
        virtual std::string toolName() const { return "Shape"; }
        virtual double displayOrder() const { return -1; }
    };

    // Each colon in a selector stands for one argument of the bound member, so "moveBy:y:" needs a
    // member with two. The properties pair a getter with a setter for key access, while area is
    // registered as a plain method and can still be read as a key.
    static void describeClass(ns::ClassBuilder<Shape>& b) {
        b.version(3)
            .initialize([] { ++shapeInitializeCount; })
            .method("area", &Shape::area)
            .method("scaleBy:", &Shape::scaleBy)
            .method("moveBy:y:", &Shape::moveBy)
            .method("validateMenuItem_copyAction:", &Shape::validateCopy)
            .classMethod("defaultName", &Shape::defaultName)
            .property("name", &Shape::name, &Shape::setName)
            .property("side", &Shape::side, &Shape::setSide);
    }

    virtual double area() const { return side_ * side_; }
    void scaleBy(double factor) { side_ *= factor; }
    void moveBy(float x, float y) { offset_ = {x, y}; }
    // False for a new shape, whose name is empty; the selector test relies on that.
    bool validateCopy(ns::Object*) const { return !name_.empty(); }
    static std::string defaultName() { return "untitled"; }
    const std::string& name() const { return name_; }
    void setName(const std::string& n) { name_ = n; }
    double side() const { return side_; }
    void setSide(double s) { side_ = s; }

    ns::Point offset_;

private:
    std::string name_;
    double side_ = 2;
};

class Square : public Shape {
    NS_OBJECT(Square, Shape)
    struct Meta : Shape::Meta {
        std::string toolName() const override { return "Square"; }
        double displayOrder() const override { return 10; }
    };
    static void describeClass(ns::ClassBuilder<Square>& b) {
        b.initialize([] { ++squareInitializeCount; });
    }
};

// Inherits its superclass's metaclass and adds nothing of its own.
class Tile : public Square {
    NS_OBJECT(Tile, Square)
};

class Entry : public ns::Object {
    NS_OBJECT(Entry, ns::Object)
    explicit Entry(Shape* track = nullptr) : track_(track) {}
    // Messages and keys that Entry does not know go to the track. An Entry made without one
    // returns null here, and an unknown key then raises.
    ns::Object* forwardingTarget() const override { return track_.get(); }
    ns::Ref<Shape> track_;
};

// Superclasses come before their subclasses; the enumeration test expects Square ahead of Tile.
NS_DEFINE_CLASS(Shape)
NS_DEFINE_CLASS(Square)
NS_DEFINE_CLASS(Tile)
NS_DEFINE_CLASS(Entry)

TEST(Runtime, ClassesAreFoundByNameWithTheirSuperclassChainAndVersion) {
    ns::Class* tile = ns::Class::named("Tile");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile, Tile::classObject());
    EXPECT_EQ(tile->superclass(), Square::classObject());
    EXPECT_EQ(Shape::classObject()->superclass(), ns::Object::classObject());
    EXPECT_EQ(Shape::classObject()->version(), 3);
    // The registered name may differ from the C++ one: ns::String is found as NSString.
    EXPECT_EQ(ns::Class::named("NSString"), ns::String::classObject());
    EXPECT_EQ(ns::Class::named("NoSuchClass"), nullptr);
}

TEST(Runtime, SubclassEnumerationFollowsRegistrationOrder) {
    auto subclasses = ns::Class::subclassesOf(Shape::classObject());
    // The result leaves out Shape itself but includes Tile, which descends from it indirectly
    // through Square.
    ASSERT_EQ(subclasses.size(), 2u);
    EXPECT_EQ(subclasses[0], Square::classObject());
    EXPECT_EQ(subclasses[1], Tile::classObject());
    auto all = ns::Class::allClasses();
    EXPECT_EQ(all.front(), ns::Object::classObject());
}

TEST(Runtime, MetaclassOperationsAreTypedVirtualsThatSubclassesInherit) {
    EXPECT_EQ(ns::metaclassCast<Shape>(Shape::classObject())->toolName(), "Shape");
    EXPECT_EQ(ns::metaclassCast<Shape>(Square::classObject())->toolName(), "Square");
    // Tile declares no Meta, so it answers with Square's 10, not Shape's -1. The cast below gives
    // null because NSString does not descend from Shape.
    EXPECT_EQ(ns::metaclassCast<Shape>(Tile::classObject())->displayOrder(), 10);
    EXPECT_EQ(ns::metaclassCast<Shape>(ns::String::classObject()), nullptr);
}

TEST(Runtime, InitializeRunsOnceForTheClassItselfAfterItsSuperclass) {
    // Counted from here: tests that share a process run initializers again in each test.
    int shapesBefore = shapeInitializeCount, squaresBefore = squareInitializeCount;
    // Creating the first Tile has to initialize the whole chain, so both counters rise by one
    // although no Shape or Square was made directly.
    ns::Ref<ns::Object> tile = ns::Class::named("Tile")->createInstance();
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->isKindOfClass(Shape::classObject()));
    EXPECT_EQ(shapeInitializeCount - shapesBefore, 1);
    EXPECT_EQ(squareInitializeCount - squaresBefore, 1); // Tile has no initializer of its own: Square's is not run again
    ns::make<Square>();
    ns::make<Shape>();
    EXPECT_EQ(shapeInitializeCount - shapesBefore, 1);
    EXPECT_EQ(squareInitializeCount - squaresBefore, 1);
}

TEST(Runtime, ReferenceCountsFreeObjectsWhenTheLastOwnerGoes) {
    auto shape = ns::make<Shape>();
    EXPECT_EQ(shape->retainCount(), 1u);
    {
        ns::Ref<Shape> second = shape;
        EXPECT_EQ(shape->retainCount(), 2u);
        // The move hands over the reference held by second, even to a base-class Ref, so the count
        // stays at 2. Leaving the block drops it to 1.
        ns::Ref<ns::Object> moved = std::move(second);
        EXPECT_EQ(shape->retainCount(), 2u);
    }
    EXPECT_EQ(shape->retainCount(), 1u);
}

TEST(Runtime, SelectorsAreInternedAndCountTheirArguments) {
    ns::SEL a("moveBy:y:");
    EXPECT_EQ(a, ns::SEL(std::string("moveBy:") + "y:"));
    // Compares addresses, not text: equal selectors share one stored name, however their strings
    // were built.
    EXPECT_EQ(&a.name(), &ns::SEL("moveBy:y:").name());
    EXPECT_EQ(a.arity(), 2);
    EXPECT_EQ(ns::SEL("area").arity(), 0);
}

TEST(Runtime, PerformSelectorCallsTypedMembersAndBoxesResults) {
    auto shape = ns::make<Square>();
    EXPECT_TRUE(shape->respondsToSelector("scaleBy:"));
    EXPECT_FALSE(shape->respondsToSelector("scaleBy"));
    EXPECT_TRUE(Tile::classObject()->instancesRespondToSelector("area"));
    // The side starts at 2 and becomes 6, hence the area of 36 below.
    shape->performSelector("scaleBy:", ns::Number::withDouble(3));
    ns::Ref<ns::Object> result = shape->performSelector("area");
    auto* area = ns::dynamicCast<ns::Number>(result.get());
    ASSERT_NE(area, nullptr);
    EXPECT_DOUBLE_EQ(area->doubleValue(), 36);
    // The integer 4 is converted to the float that moveBy takes, so boxed number kinds need not
    // match the parameter types.
    shape->performSelector("moveBy:y:", ns::Number::withInt(4), ns::Number::withFloat(5.5f));
    EXPECT_EQ(shape->offset_, (ns::Point{4, 5.5f}));
    // The derived selector is "validateMenuItem_copyAction:", which is bound to validateCopy. A
    // null argument is passed through, and the bool result comes back boxed.
    auto valid = shape->performSelector(ns::menuValidatorSelector("copyAction:"), nullptr);
    EXPECT_FALSE(ns::fromObject<bool>(valid.get()));
    EXPECT_EQ(ns::fromObject<std::string>(Shape::classObject()->performSelector("defaultName").get()), "untitled");
}

TEST(Runtime, UnrecognizedSelectorsRaiseInvalidArgument) {
    auto shape = ns::make<Shape>();
    try {
        shape->performSelector("explode");
        FAIL();
    } catch (const ns::Exception& e) {
        EXPECT_EQ(e.name(), "NSInvalidArgumentException");
        EXPECT_NE(e.reason().find("-[Shape explode]: unrecognized selector"), std::string::npos);
    }
}

// The colon in "area:" promises one argument while Shape::area takes none. Refusing the pair at
// registration keeps a call from ever reaching a member with the wrong number of arguments.
TEST(Runtime, SelectorAndMemberMustAgreeOnArguments) {
    EXPECT_THROW(
        {
            // A builder bound to the wrong arity is refused when the class is made.
            ns::ClassBuilder<Shape> builder(Shape::classObject());
            builder.method("area:", &Shape::area);
        },
        ns::Exception);
}

TEST(Runtime, CategoriesAddAndReplaceMethodsLater) {
    auto tile = ns::make<Tile>();
    EXPECT_FALSE(tile->respondsToSelector("describeColour"));
    // The method goes on Square after the Tile instance was made, and that instance still finds
    // it, so lookup follows the superclass chain at the time of the call.
    Square::classObject()->addInstanceMethod(
        {ns::SEL("describeColour"), 0, [](ns::Object*, ns::Object* const*) { return ns::toObject("red"); }});
    EXPECT_TRUE(tile->respondsToSelector("describeColour"));
    EXPECT_EQ(tile->performSelector("describeColour")->description(), "red");
    Shape::classObject()->addInstanceMethod(
        {ns::SEL("area"), 0, [](ns::Object*, ns::Object* const*) { return ns::toObject(-1.0); }});
    // Square inherits the replacement; the typed member is untouched.
    EXPECT_EQ(ns::fromObject<double>(tile->performSelector("area").get()), -1.0);
    // A direct C++ call does not consult the selector table, so it still computes 2 * 2, while the
    // selector now gives -1.
    EXPECT_EQ(tile->area(), 4.0);
}

TEST(Runtime, ForwardingSeesThroughToTheNamedObject) {
    auto shape = ns::make<Shape>();
    shape->setName("Track 1");
    auto entry = ns::make<Entry>(shape.get());
    EXPECT_TRUE(entry->respondsToSelector("area"));
    EXPECT_EQ(ns::fromObject<double>(entry->performSelector("area").get()), 4.0);
    EXPECT_EQ(entry->valueForKey("name")->description(), "Track 1");
    entry->setValueForKey(ns::String::with("Renamed"), "name");
    EXPECT_EQ(shape->name(), "Renamed");
    EXPECT_THROW(ns::make<Entry>()->valueForKey("name"), ns::Exception);
}

TEST(Runtime, AssociatedStorageLivesAndDiesWithTheObject) {
    static ns::AssociationKey<std::vector<int>> zoomHistory;
    static ns::AssociationKey<std::string> exportFolder;
    auto shape = ns::make<Shape>();
    EXPECT_EQ(shape->findAssociated(zoomHistory), nullptr);
    // Asking through associated creates an empty value on first use, whereas findAssociated
    // returns null and creates nothing. The second push therefore adds to the same vector.
    shape->associated(zoomHistory).push_back(100);
    shape->associated(zoomHistory).push_back(200);
    shape->associated(exportFolder) = "/tmp";
    EXPECT_EQ(shape->findAssociated(zoomHistory)->size(), 2u);
    EXPECT_EQ(*shape->findAssociated(exportFolder), "/tmp");
    shape->removeAssociated(exportFolder);
    EXPECT_EQ(shape->findAssociated(exportFolder), nullptr);
}

TEST(Runtime, KeyValueCodingGoesThroughPropertiesGettersAndTheUndefinedKeyHook) {
    auto shape = ns::make<Shape>();
    // The integer is unboxed as the double that setSide takes; the area of 25 then follows from
    // the new side.
    shape->setValueForKey(ns::Number::withInt(5), "side");
    EXPECT_EQ(shape->side(), 5);
    EXPECT_DOUBLE_EQ(ns::fromObject<double>(shape->valueForKey("area").get()), 25); // zero-argument method
    EXPECT_EQ(shape->valueForKey("self").get(), shape.get());
    try {
        shape->valueForKey("colour");
        FAIL();
    } catch (const ns::Exception& e) {
        EXPECT_EQ(e.name(), "NSUnknownKeyException");
        EXPECT_NE(e.reason().find("not key value coding-compliant for the key colour."), std::string::npos);
    }
    EXPECT_THROW(shape->setValueForKey(nullptr, "colour"), ns::Exception);
}

TEST(Runtime, NameDerivationsFollowTheBindingRules) {
    // The validator form puts a prefix before the whole command. The tool form replaces the final
    // colon with "InPageView:" and so keeps one argument, while the graphic form keeps the colon
    // and adds "inPageView:" as a second argument.
    struct Case {
        const char* command;
        const char* validator;
        const char* toolForm;
        const char* graphicForm;
    } cases[] = {
        {"copyAction:", "validateMenuItem_copyAction:", "copyActionInPageView:", "copyAction:inPageView:"},
        {"moveLeft:", "validateMenuItem_moveLeft:", "moveLeftInPageView:", "moveLeft:inPageView:"},
        {"deleteBackward:", "validateMenuItem_deleteBackward:", "deleteBackwardInPageView:", "deleteBackward:inPageView:"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ns::menuValidatorSelector(c.command).name(), c.validator);
        EXPECT_EQ(ns::toolCommandSelector(c.command).name(), c.toolForm);
        EXPECT_EQ(ns::graphicToolCommandSelector(c.command).name(), c.graphicForm);
    }
    // A shared validator has two underscores after the prefix, which sets it apart from the
    // validator of a single command.
    EXPECT_EQ(ns::sharedMenuValidatorSelector("hasSelection:").name(), "validateMenuItem__hasSelection:");
    EXPECT_EQ(ns::memberNameForSelector("draggingEntered:document:pageView:"), "draggingEntered");
}

TEST(Runtime, ClassObjectsKnowTheModuleThatRegisteredThem) {
    // ns::String comes from the foundation library and Shape from the test program. Matching part
    // of the path leaves the folder and file suffix open.
    EXPECT_NE(ns::String::classObject()->imagePath().find("libnsfoundation"), std::string::npos);
    EXPECT_NE(Shape::classObject()->imagePath().find("foundation_tests"), std::string::npos);
}

} // namespace
