// Groups of operations enter themselves when their module loads, as classes
// register themselves: after the module's classes, in the order of their
// names, and never two of one module on the same selector.
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What each group saw when it ran: its name, and whether the class defined
// below it in this file was registered by then.
std::vector<std::string>& categoryRegistrationLog() {
    static std::vector<std::string> log;
    return log;
}

std::string categoryRegistrationNote(const char* name);

} // namespace

// Defined out of the order of their names, and above the class they extend.
NS_DEFINE_CATEGORY(CatRegZetaGroup) { categoryRegistrationLog().push_back(categoryRegistrationNote("zeta")); }
NS_DEFINE_CATEGORY(CatRegAlphaGroup) { categoryRegistrationLog().push_back(categoryRegistrationNote("alpha")); }

namespace {

class CatRegThing : public ns::Object {
    NS_OBJECT(CatRegThing, ns::Object)
};
NS_DEFINE_CLASS(CatRegThing)

std::string categoryRegistrationNote(const char* name) {
    return std::string(name) + (ns::Class::named("CatRegThing") ? " after the class" : " before the class");
}

std::string catRegAnswerOne(const CatRegThing*) { return "one"; }
std::string catRegAnswerTwo(const CatRegThing*) { return "two"; }

// A module of the test's own making, so that its groups run when the test says.
char categoryTestModule = 0;

TEST(CategoryRegistration, AModuleEntersItsGroupsAfterItsClassesByName) {
    EXPECT_EQ(categoryRegistrationLog(), (std::vector<std::string>{"alpha after the class", "zeta after the class"}));
}

TEST(CategoryRegistration, TwoGroupsOfOneModuleMayNotTakeTheSameSelector) {
    static ns::detail::CategoryDefinition first{&categoryTestModule, "CatRegFirst", [] {
        ns::Category<CatRegThing>().method("catRegAnswer", &catRegAnswerOne).method("catRegOnlyFirst", &catRegAnswerOne);
    }};
    static ns::detail::CategoryDefinition second{&categoryTestModule, "CatRegSecond", [] {
        ns::Category<CatRegThing>().method("catRegAnswer", &catRegAnswerTwo);
    }};
    ns::RegistrationFailureCollector failures;
    ns::detail::registerModuleClasses(&categoryTestModule);
    ASSERT_EQ(failures.failures().size(), 1u);
    const std::string& reason = failures.failures()[0];
    for (const char* word : {"CatRegFirst", "CatRegSecond", "-catRegAnswer", "CatRegThing"})
        EXPECT_NE(reason.find(word), std::string::npos) << reason;
    auto thing = ns::make<CatRegThing>();
    EXPECT_TRUE(thing->respondsToSelector("catRegOnlyFirst")) << "the first group's other entries stay";
    // Outside a module's registration a group may enter again what it entered.
    ns::Category<CatRegThing>().method("catRegAnswer", &catRegAnswerOne);
    EXPECT_EQ(ns::fromObject<std::string>(thing->performSelector("catRegAnswer").get()), "one");
}

} // namespace
