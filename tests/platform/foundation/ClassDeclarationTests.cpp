/*
 * Exercises how C++ members named in describeClass become operations that can be reached by
 * selector and by key, on the declaring class and on a subclass. Gauge supplies the members, Dial
 * inherits them and overrides one metaclass member, and Widen holds functions that a category adds
 * to Gauge from outside. Calls enter through performSelector, valueForKey or setValueForKey with
 * boxed arguments, and fromObject unpacks the boxed results. The last two tests look at refusals:
 * a selector that does not fit its function, and a key that does not exist.
 */
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <gtest/gtest.h>

namespace {

// A user-interface class as the declaration helpers are meant for: members
// named like their selectors, and keys with getter and setter.
class Gauge : public ns::Object {
    NS_OBJECT(Gauge, ns::Object)
    struct Meta : ns::Object::Meta {
        // Virtual, because the class operation runs on the metaclass part of whichever class got
        // the message; Dial's Meta derives from this one to answer differently.
        virtual std::string paletteName() const { return "Gauges"; }
    };
    static void describeClass(ns::ClassBuilder<Gauge>& b) {
        // The selector gets a colon from the member's parameter: increment(int) is entered as
        // "increment:", reset() as plain "reset". The static member and the Meta member are sent
        // to the class object instead of an instance. A property given without a setter, such as
        // "capacity", is read-only by key.
        NS_METHODS(b, reset, increment, isFull, standardCapacity, Meta::paletteName)
            .property("title", &Gauge::title, &Gauge::setTitle)
            .property("level", &Gauge::level, &Gauge::setLevel)
            .property("capacity", &Gauge::capacity);
    }

    void reset() { level_ = 0; }
    // Neither this nor setLevel clamps, so level_ may pass capacity_ or drop below zero; isFull
    // therefore compares with >= and not ==.
    void increment(int by) { level_ += by; }
    bool isFull() const { return level_ >= capacity_; }
    static int standardCapacity() { return 10; }
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }
    int level() const { return level_; }
    void setLevel(int level) { level_ = level; }
    int capacity() const { return capacity_; }

private:
    std::string title_;
    int level_ = 0;
    int capacity_ = 10;
};

// Has no describeClass of its own, so the instance operations the tests call on a Dial are found
// through Gauge.
class Dial : public Gauge {
    NS_OBJECT(Dial, Gauge)
    struct Meta : Gauge::Meta {
        std::string paletteName() const override { return "Dials"; }
    };
};

NS_DEFINE_CLASS(Gauge)
NS_DEFINE_CLASS(Dial)

TEST(ClassDeclaration, MembersAndPropertiesAreReachableBySelectorAndKey) {
    auto dial = ns::make<Dial>();
    for (const char* sel : {"reset", "increment:", "isFull", "title", "setTitle:", "level", "setLevel:", "capacity"})
        EXPECT_TRUE(dial->respondsToSelector(sel)) << sel;
    EXPECT_FALSE(dial->respondsToSelector("setCapacity:")); // read-only key
    // The colon is part of the selector, so the bare name is a different one and must not be
    // found.
    EXPECT_FALSE(dial->respondsToSelector("increment"));

    dial->performSelector("setTitle:", ns::String::with("Fuel"));
    EXPECT_EQ(dial->valueForKey("title")->description(), "Fuel");
    // The key and the selector act on the same field: 4 set by key plus 6 added by selector gives
    // 10, which equals the capacity and makes the gauge full.
    dial->setValueForKey(ns::Number::withInt(4), "level");
    dial->performSelector("increment:", ns::Number::withInt(6));
    EXPECT_EQ(ns::fromObject<int>(dial->performSelector("level").get()), 10);
    EXPECT_TRUE(ns::fromObject<bool>(dial->valueForKey("full").get())); // through `is` + Key
    dial->performSelector("reset");
    EXPECT_EQ(dial->level(), 0);
    // Writing a key that has only a getter raises; the value is not silently dropped.
    EXPECT_THROW(dial->setValueForKey(ns::Number::withInt(3), "capacity"), ns::Exception);
}

TEST(ClassDeclaration, StaticAndMetaclassMembersBecomeClassOperations) {
    ns::Class* dial = Dial::classObject();
    // Sent to Dial although Gauge declares it: class operations are inherited as instance
    // operations are.
    EXPECT_EQ(ns::fromObject<int>(dial->performSelector("standardCapacity").get()), 10);
    // The metaclass member is called on the receiving class, so overrides count.
    EXPECT_EQ(dial->performSelector("paletteName")->description(), "Dials");
    EXPECT_EQ(Gauge::classObject()->performSelector("paletteName")->description(), "Gauges");
    EXPECT_FALSE(ns::make<Dial>()->respondsToSelector("standardCapacity"));
}

// Functions for a category take the receiver as first parameter, an instance for method and a
// Class for classMethod. Only the parameters after it count as arguments, so by needs one colon,
// twice needs two and kindOf none.
struct Widen {
    static int by(const Gauge* gauge, int extra) { return gauge->capacity() + extra; }
    static std::string kindOf(ns::Class* receiver) { return "kind of " + receiver->name(); }
    static int twice(Gauge* gauge, int a, int b) { return gauge->level() + a + b; }
};

TEST(ClassDeclaration, CategoryOperationsAreReachableBySelector) {
    // The category object is a temporary, but what it enters stays with Gauge after the statement
    // ends and also reaches the subclass instance made next.
    ns::Category<Gauge>()
        .method("capacityWidenedBy:", &Widen::by)
        .method("levelPlus:and:", &Widen::twice)
        .classMethod("gaugeKind", &Widen::kindOf);
    auto dial = ns::make<Dial>();
    // Capacity 10 widened by 5 gives 15; below, a fresh level of 0 plus 1 and 2 gives 3.
    EXPECT_EQ(ns::fromObject<int>(dial->performSelector("capacityWidenedBy:", ns::Number::withInt(5)).get()), 15);
    EXPECT_EQ(ns::fromObject<int>(
                  dial->performSelector("levelPlus:and:", ns::Number::withInt(1), ns::Number::withInt(2)).get()),
              3);
    // The class that received the message is the receiver, not the class the group extends.
    EXPECT_EQ(Dial::classObject()->performSelector("gaugeKind")->description(), "kind of Dial");
}

TEST(ClassDeclaration, ArityMismatchesAreRefusedWhenTheEntryIsMade) {
    // Builder and category work on the real Gauge class that the other tests share, so a refused
    // entry must leave nothing behind; the two checks after the loop look for that.
    ns::ClassBuilder<Gauge> builder(Gauge::classObject());
    ns::Category<Gauge> category;
    // Each case pairs a selector with a function whose argument count differs from its colons, for
    // instance "levelPlus:" with one colon for twice, which takes two arguments. The last one goes
    // past the builders and gives the class a raw entry with one colon beside a count of 0.
    const std::vector<std::function<void()>> mismatches = {
        [&] { builder.method("increment", &Gauge::increment); },
        [&] { builder.method("reset:", &Gauge::reset); },
        [&] { builder.classMethod("standardCapacity:", &Gauge::standardCapacity); },
        [&] { category.method("capacityWidenedBy", &Widen::by); },
        [&] { category.method("levelPlus:", &Widen::twice); },
        [&] { category.classMethod("gaugeKind:", &Widen::kindOf); },
        [&] { Gauge::classObject()->addInstanceMethod({"wobble:", 0, nullptr}); },
    };
    for (std::size_t i = 0; i < mismatches.size(); ++i) {
        try {
            mismatches[i]();
            // Records the failure without leaving the loop, so one accepted mismatch does not hide
            // the cases after it.
            ADD_FAILURE() << "case " << i << " was accepted";
        } catch (const ns::Exception& e) {
            EXPECT_EQ(e.name(), "NSInternalInconsistencyException") << i;
            EXPECT_NE(e.reason().find("Gauge"), std::string::npos) << e.reason();
        }
    }
    EXPECT_FALSE(ns::make<Gauge>()->respondsToSelector("wobble:"));
    EXPECT_FALSE(ns::make<Gauge>()->respondsToSelector("increment"));
}

TEST(ClassDeclaration, MissingKeysLeaveTheSelectorTableAlone) {
    auto gauge = ns::make<Gauge>();
    gauge->valueForKey("title"); // warm up whatever the lookups make once
    const std::size_t before = ns::SEL::internedCount();
    // Every round uses a new key, so a lookup that interned its key, or a setter name made from
    // it, would raise the count with each round.
    for (int i = 0; i < 200; ++i) {
        const std::string key = "typedByAUser" + std::to_string(i);
        EXPECT_THROW(gauge->valueForKey(key), ns::Exception);
        EXPECT_THROW(gauge->setValueForKey(nullptr, key), ns::Exception);
        EXPECT_THROW(gauge->valueForKeyPath(key + ".deeper"), ns::Exception);
        // Asking the class about an unknown key answers null, while reading or writing it through
        // an object raises.
        EXPECT_EQ(gauge->classObject()->propertyForKey(key), nullptr);
    }
    EXPECT_EQ(ns::SEL::internedCount(), before);
    // The existing lookup answers a null selector for a name never interned, and does not add it.
    EXPECT_TRUE(ns::SEL::existing("typedByAUser7").isNull());
    EXPECT_EQ(ns::SEL::existing("setTitle:"), ns::SEL("setTitle:"));
}

} // namespace
