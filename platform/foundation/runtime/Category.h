#pragma once
// Groups (categories): operations a library adds to a class of another
// library. A group is a `Class+Group` file pair of free functions that take
// the receiver first; the library enters them in the class's table when it
// loads, so they are reachable by selector like the class's own:
//
//   ns::Category<ns::Date>()
//       .method("dateByAddingDays:", &KLTDateByAddingDays)        // (const Date*, int)
//       .classMethod("distantHoliday", &KLTDistantHoliday);         // (Class*)
//
// The parameters after the receiver must match the selector's colons; a
// mismatch raises NSInternalInconsistencyException when the entry is made.
// An entry replaces an inherited or earlier one of the same selector.
//
// A group enters itself, as a class registers itself, from its source file:
//
//   NS_DEFINE_CATEGORY(KLTRegisterDateAdditions) {
//       ns::Category<ns::Date>().method("dateByAddingDays:", &KLTDateByAddingDays);
//   }
//
// The module that defines it runs it when it loads, after registering its
// classes, with its other groups in the order of their names; two groups of
// one module may not enter the same selector of a class.
#include "foundation/runtime/Class.h"
#include "foundation/runtime/TypedMethod.h"

#include <type_traits>

namespace ns {

namespace detail {

// A group of operations a module adds to classes (NS_DEFINE_CATEGORY), noted
// like a class definition before the module's ordinary static initialisers
// run; `registerModuleClasses` enters the module's groups after its classes.
struct NS_EXPORT CategoryDefinition {
    CategoryDefinition(const void* module, const char* name, void (*enter)());
    CategoryDefinition(const CategoryDefinition&) = delete;
    CategoryDefinition& operator=(const CategoryDefinition&) = delete;

    const void* module;
    const char* name;
    void (*enter)();
    CategoryDefinition* next = nullptr;
};

// Told of each entry a group makes. While a module enters its groups, a
// second group of the module entering the same selector of the same class is
// refused: which of the two answered would depend on the order they run in.
NS_EXPORT void noteCategoryEntry(const Class* cls, SEL sel, bool classSide);

} // namespace detail

template <class T>
class Category {
public:
    Category() : cls_(T::classObject()) {}

    // An instance operation: `function(receiver, arguments...)`.
    template <class Receiver, class R, class... A>
    Category& method(SEL sel, R (*function)(Receiver*, A...)) {
        static_assert(std::is_base_of_v<std::remove_const_t<Receiver>, T>,
                      "the receiver must be an instance of the class or of one of its superclasses");
        detail::noteCategoryEntry(cls_, sel, false);
        cls_->addInstanceMethod(Method{sel, static_cast<int>(sizeof...(A)), detail::receiverFirstImp(function)});
        return *this;
    }
    // An instance operation implemented by a member of the class, entered in
    // the table by the group that needs it reachable by selector.
    template <class C, class R, class... A>
    Category& method(SEL sel, R (C::*member)(A...)) {
        static_assert(std::is_base_of_v<C, T>, "the member belongs to another class");
        detail::noteCategoryEntry(cls_, sel, false);
        cls_->addInstanceMethod(Method{sel, static_cast<int>(sizeof...(A)), detail::memberImp<T, R, A...>(member)});
        return *this;
    }
    template <class C, class R, class... A>
    Category& method(SEL sel, R (C::*member)(A...) const) {
        static_assert(std::is_base_of_v<C, T>, "the member belongs to another class");
        detail::noteCategoryEntry(cls_, sel, false);
        cls_->addInstanceMethod(Method{sel, static_cast<int>(sizeof...(A)), detail::memberImp<T, R, A...>(member)});
        return *this;
    }
    // A class operation: `function(receivingClass, arguments...)`; the
    // receiving class is the class itself or the subclass the message went to.
    template <class R, class... A>
    Category& classMethod(SEL sel, R (*function)(Class*, A...)) {
        detail::noteCategoryEntry(cls_, sel, true);
        cls_->addClassMethod(Method{sel, static_cast<int>(sizeof...(A)), detail::receiverFirstImp(function)});
        return *this;
    }

private:
    Class* cls_;
};

} // namespace ns

// Noted with the class definitions' priority (ClassBuilder.h): before every
// ordinary static initialiser of the module, so the module's list is whole
// when its first ordinary initialiser registers it.
#define NS_CATEGORY_DEFINITION_PRIORITY_ 200

// Defines the function `Name_` that enters a group's operations and notes it
// with its module, which runs it once when it loads (see above).
#define NS_DEFINE_CATEGORY(Name_)                                                                         \
    void Name_();                                                                                         \
    [[gnu::init_priority(NS_CATEGORY_DEFINITION_PRIORITY_)]] static ::ns::detail::CategoryDefinition      \
        nsCategoryDefinition_##Name_{&::ns::detail::moduleAnchor, #Name_, &Name_};                        \
    [[maybe_unused]] static const bool nsCategoryRegistered_##Name_ =                                     \
        (::ns::detail::registerModuleClasses(&::ns::detail::moduleAnchor), true);                          \
    void Name_()
