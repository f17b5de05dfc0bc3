/*
 * Tries out the additions that every object gets: a second name for a method, a logged note that a
 * method is deprecated, and an exception for a method left to subclasses. A small class with one
 * registered method serves as the receiver, and log messages are captured to compare their exact
 * text.
 */
#include "QVKFoundation/Object+KLTObjectAdditions.h"

#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

#include <gtest/gtest.h>

namespace {

class Greeter : public ns::Object {
    NS_OBJECT(Greeter, ns::Object)
    static void describeClass(ns::ClassBuilder<Greeter>& b) { b.method("greet:", &Greeter::greet); }
    std::string greet(std::string name) { return "Hello, " + name; }
};
NS_DEFINE_CLASS(Greeter)

TEST(KLTObjectAdditions, AliasGivesASecondNameToAMethod) {
    auto greeter = ns::make<Greeter>();
    EXPECT_FALSE(greeter->respondsToSelector("welcome:"));
    EXPECT_TRUE(ns::fromObject<bool>(Greeter::classObject()
                                         ->performSelector("aliasInstanceMethodWithSelector:toSelector:",
                                                           ns::String::with("greet:").get(), ns::String::with("welcome:").get())
                                         .get()));
    // The alias belongs to the class, so an object made before it was added answers to the new
    // name as well.
    EXPECT_EQ(greeter->performSelector("welcome:", ns::String::with("Ann").get())->description(), "Hello, Ann");
    EXPECT_FALSE(KLTAliasInstanceMethod(Greeter::classObject(), "wave", "hello"));
    // Aliasing fails for a method that does not exist, and also when the names take different
    // numbers of arguments: "greet:" has one colon, "hello" none.
    EXPECT_FALSE(KLTAliasInstanceMethod(Greeter::classObject(), "greet:", "hello"));
}

TEST(KLTObjectAdditions, DeprecationNotesOncePerClassAndMethod) {
    auto greeter = ns::make<Greeter>();
    ns::LogCapture log;
    // Three calls for the same class and method must leave a single message.
    for (int i = 0; i < 3; ++i)
        greeter->performSelector("deprecatedMethod:withNote:", ns::String::with("greet:").get(),
                                 ns::String::with("Use welcome: instead").get());
    EXPECT_EQ(log.messages(), std::vector<std::string>{"-[Greeter greet:] is deprecated: Use welcome: instead"});
}

TEST(KLTObjectAdditions, SubclassResponsibilityRaisesAndDeprecationWithoutNoteLogs) {
    auto greeter = ns::make<Greeter>();
    try {
        greeter->performSelector("subclassResponsibility:", ns::String::with("draw").get());
        FAIL() << "no exception";
    } catch (const ns::Exception& e) {
        EXPECT_EQ(e.name(), ns::NSInternalInconsistencyException);
        EXPECT_EQ(e.reason(), "-[Greeter draw]: a subclass must implement this method");
    }
    ns::LogCapture log;
    // Notes appear once per class and method, so this uses a name other than "greet:", whose note
    // an earlier test may have used up. The method need not exist.
    greeter->performSelector("deprecatedMethod:", ns::String::with("wave").get());
    EXPECT_EQ(log.messages(), std::vector<std::string>{"-[Greeter wave] is deprecated: there is no replacement"});
}

} // namespace
