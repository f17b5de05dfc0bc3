/*
 * Pins down which classes the runtime knows after a module has loaded and the order in which it
 * lists them. The small RegAnimal family is enumerated through allClasses and subclassesOf, and
 * looked up with named. The last test registers RegUnlisted for the rest of the process, so the
 * exact list in the first test holds only while that one runs earlier.
 */
#include "foundation/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Defined below subclass first and out of alphabetical order: what the
// runtime enumerates must not follow the file, nor the files' order in the build.
class RegAnimal : public ns::Object {
    NS_OBJECT(RegAnimal, ns::Object)
};
class RegZebra : public RegAnimal {
    NS_OBJECT(RegZebra, RegAnimal)
};
class RegAnt : public RegAnimal {
    NS_OBJECT(RegAnt, RegAnimal)
};
class RegAntLion : public RegAnt {
    NS_OBJECT(RegAntLion, RegAnt)
};
class RegUnlisted : public RegAnimal {
    NS_OBJECT(RegUnlisted, RegAnimal)
};

NS_DEFINE_CLASS(RegAntLion)
NS_DEFINE_CLASS(RegZebra)
NS_DEFINE_CLASS(RegAnimal)
NS_DEFINE_CLASS(RegAnt)
NS_DEFINE_CLASS_UNLISTED(RegUnlisted)

std::ptrdiff_t positionOf(ns::Class* cls) {
    auto all = ns::Class::allClasses();
    auto found = std::find(all.begin(), all.end(), cls);
    return found == all.end() ? -1 : found - all.begin();
}

TEST(ClassRegistration, AModuleRegistersEveryClassItDefinesSuperclassesFirstThenByName) {
    // RegAntLion comes after RegZebra although its name sorts earlier: it is one level deeper, and
    // depth goes before name. Indirect subclasses are included.
    std::vector<ns::Class*> expected{RegAnt::classObject(), RegZebra::classObject(),
                                     RegAntLion::classObject()};
    EXPECT_EQ(ns::Class::subclassesOf(RegAnimal::classObject()), expected);
    EXPECT_LT(positionOf(ns::Object::classObject()), positionOf(RegAnimal::classObject()));
    EXPECT_LT(positionOf(RegAnimal::classObject()), positionOf(RegAnt::classObject()));
    for (ns::Class* cls : expected) {
        EXPECT_EQ(ns::Class::named(cls->name()), cls);
        EXPECT_NE(cls->imagePath().find("foundation_tests"), std::string::npos) << cls->name();
    }
}

TEST(ClassRegistration, RegisteringADefinedClassAgainChangesNothing) {
    std::size_t count = ns::Class::registrationCount();
    std::ptrdiff_t position = positionOf(RegZebra::classObject());
    ns::registerClass<RegZebra>();
    EXPECT_EQ(ns::Class::registrationCount(), count);
    EXPECT_EQ(positionOf(RegZebra::classObject()), position);
}

TEST(ClassRegistration, AnUnlistedClassExistsOnlyOnceCodeRegistersIt) {
    EXPECT_EQ(ns::Class::named("RegUnlisted"), nullptr);
    // Asking for the class object does not register the class: it exists here, yet has no place in
    // the list.
    EXPECT_EQ(positionOf(RegUnlisted::classObject()), -1);
    ns::registerClass<RegUnlisted>();
    EXPECT_EQ(ns::Class::named("RegUnlisted"), RegUnlisted::classObject());
    EXPECT_EQ(ns::Class::subclassesOf(RegAnimal::classObject()).back(), RegUnlisted::classObject());
}

} // namespace
