#include "QVKFoundation/Object+KLTObjectAdditions.h"

#include "foundation/runtime/Category.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

#include <set>
#include <string>
#include <utility>

bool KLTAliasInstanceMethod(ns::Class* cls, ns::SEL selector, ns::SEL alias) {
    if (!cls) return false;
    const ns::Method* method = cls->instanceMethodForSelector(selector);
    if (!method || method->arity != alias.arity()) return false;
    cls->addInstanceMethod({alias, method->arity, method->imp});
    return true;
}

void KLTDeprecatedMethod(const ns::Object* receiver, ns::SEL method, const std::string& note) {
    static std::set<std::pair<std::string, std::string>> reported;
    std::string className = receiver ? receiver->className() : std::string("nil");
    if (!reported.emplace(className, method.name()).second) return;
    bool classSide = ns::dynamicCast<const ns::Class>(receiver) != nullptr;
    ns::Log("%s[%@ %@] is deprecated: %@", classSide ? "+" : "-",
            classSide ? receiver->description() : className, method.name(), note);
}

void KLTDeprecatedMethodWithoutNote(const ns::Object* receiver, ns::SEL method) {
    KLTDeprecatedMethod(receiver, method, "there is no replacement");
}

void KLTSubclassResponsibility(const ns::Object* receiver, ns::SEL method) {
    bool classSide = ns::dynamicCast<const ns::Class>(receiver) != nullptr;
    ns::raise(ns::NSInternalInconsistencyException, "%s[%@ %@]: a subclass must implement this method",
              classSide ? "+" : "-", classSide ? receiver->description() : receiver->className(), method.name());
}

void KLTReportSubclassResponsibility(const ns::Object* receiver, ns::SEL method) {
    static std::set<std::pair<std::string, std::string>> reported;
    std::string className = receiver ? receiver->className() : std::string("nil");
    if (!reported.emplace(className, method.name()).second) return;
    bool classSide = ns::dynamicCast<const ns::Class>(receiver) != nullptr;
    ns::Log("%s[%@ %@]: a subclass must implement this method", classSide ? "+" : "-",
            classSide ? receiver->description() : className, method.name());
}

// Adds the operations above to the runtime's root class.
NS_DEFINE_CATEGORY(KLTRegisterObjectAdditions) {
    ns::Category<ns::Object>()
        .classMethod("aliasInstanceMethodWithSelector:toSelector:", &KLTAliasInstanceMethod)
        .method("deprecatedMethod:withNote:", &KLTDeprecatedMethod)
        .method("deprecatedMethod:", &KLTDeprecatedMethodWithoutNote)
        .method("subclassResponsibility:", &KLTSubclassResponsibility);
}
