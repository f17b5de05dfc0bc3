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
#include "foundation/runtime/Class.h"
#include "foundation/runtime/TypedMethod.h"

#include <type_traits>

namespace ns {

template <class T>
class Category {
public:
    Category() : cls_(T::classObject()) {}

    // An instance operation: `function(receiver, arguments...)`.
    template <class Receiver, class R, class... A>
    Category& method(SEL sel, R (*function)(Receiver*, A...)) {
        static_assert(std::is_base_of_v<std::remove_const_t<Receiver>, T>,
                      "the receiver must be an instance of the class or of one of its superclasses");
        cls_->addInstanceMethod(Method{sel, static_cast<int>(sizeof...(A)), detail::receiverFirstImp(function)});
        return *this;
    }
    // An instance operation implemented by a member of the class, entered in
    // the table by the group that needs it reachable by selector.
    template <class C, class R, class... A>
    Category& method(SEL sel, R (C::*member)(A...)) {
        static_assert(std::is_base_of_v<C, T>, "the member belongs to another class");
        cls_->addInstanceMethod(Method{sel, static_cast<int>(sizeof...(A)), detail::memberImp<T, R, A...>(member)});
        return *this;
    }
    template <class C, class R, class... A>
    Category& method(SEL sel, R (C::*member)(A...) const) {
        static_assert(std::is_base_of_v<C, T>, "the member belongs to another class");
        cls_->addInstanceMethod(Method{sel, static_cast<int>(sizeof...(A)), detail::memberImp<T, R, A...>(member)});
        return *this;
    }
    // A class operation: `function(receivingClass, arguments...)`; the
    // receiving class is the class itself or the subclass the message went to.
    template <class R, class... A>
    Category& classMethod(SEL sel, R (*function)(Class*, A...)) {
        cls_->addClassMethod(Method{sel, static_cast<int>(sizeof...(A)), detail::receiverFirstImp(function)});
        return *this;
    }

private:
    Class* cls_;
};

} // namespace ns
