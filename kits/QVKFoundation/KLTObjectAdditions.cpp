/*
 * Gives an existing method a second selector and logs the use of deprecated methods, once for each
 * class and method. The registration function puts both on the root class, the first as a class
 * message and the second as an instance message, unboxing the arguments on the way.
 */
#include "QVKFoundation/KLTObjectAdditions.h"

#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Log.h"

#include <set>
#include <string>
#include <utility>

bool KLTAliasInstanceMethod(ns::Class* cls, ns::SEL selector, ns::SEL alias) {
    if (!cls) return false;
    const ns::Method* method = cls->instanceMethodForSelector(selector);
    // Both selectors must take the same number of arguments, because the implementation reads its
    // argument array by position.
    if (!method || method->arity != alias.arity()) return false;
    // The implementation is copied as found now; replacing the original method later does not
    // change the alias.
    cls->addInstanceMethod({alias, method->arity, method->imp});
    return true;
}

void KLTDeprecatedMethod(const ns::Object* receiver, ns::SEL method, std::string_view note) {
    // Shared by the whole process and grows by one pair for each new report; a repeated pair fails
    // to insert and returns silently.
    static std::set<std::pair<std::string, std::string>> reported;
    std::string className = receiver ? receiver->className() : std::string("nil");
    if (!reported.emplace(className, method.name()).second) return;
    // A receiver that is itself a class is logged with "+", as in "+[Name method]", others with
    // "-".
    bool classSide = ns::dynamicCast<const ns::Class>(receiver) != nullptr;
    ns::Log("%s[%@ %@] is deprecated: %@", classSide ? "+" : "-",
            classSide ? receiver->description() : className, method.name(), note);
}

void KLTRegisterObjectAdditions() {
    ns::Class* root = ns::Object::classObject();
    root->addClassMethod({"aliasInstanceMethodWithSelector:toSelector:", 2,
                          [](ns::Object* self, ns::Object* const* args) -> ns::Ref<ns::Object> {
                              return ns::toObject(KLTAliasInstanceMethod(
                                  static_cast<ns::Class*>(self), ns::fromObject<ns::SEL>(args[0]),
                                  ns::fromObject<ns::SEL>(args[1])));
                          }});
    root->addInstanceMethod({"deprecatedMethod:withNote:", 2,
                             [](ns::Object* self, ns::Object* const* args) -> ns::Ref<ns::Object> {
                                 KLTDeprecatedMethod(self, ns::fromObject<ns::SEL>(args[0]),
                                                     ns::fromObject<std::string>(args[1]));
                                 return nullptr;
                             }});
}
