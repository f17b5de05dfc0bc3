/*
 * Builds a plain prototype token from the entity's name, the key path and the attribute's value
 * class name, then either returns it or has a token of the requested class made from it. The
 * category registers the same function as a class operation, so both ways in share one set of
 * checks.
 */
#include "QuiveraEngineReporting/ZNRMergeToken+ZNRDataModeling.h"

#include "QVKDataModeling/KLTAttribute.h"
#include "QVKDataModeling/KLTEntity.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/Exception.h"

namespace {

// A plug-in's property may not be a KLTAttribute: its value class is asked by name then.
std::string valueClassNameOfModelProperty(KLTProperty* property) {
    if (auto* attribute = ns::dynamicCast<KLTAttribute>(property)) return attribute->valueClassName().value_or("");
    // The selectors are tried in this order, and one that answers nil falls through to the next.
    // If neither gives a name, the value class name stays empty.
    for (const char* selector : {"valueClassName", "attributeValueClassName"})
        if (property->respondsToSelector(ns::SEL(selector)))
            if (ns::Ref<ns::Object> name = property->performSelector(ns::SEL(selector))) return name->description();
    return {};
}

} // namespace

ns::Ref<ZNRMergeToken> ZNRMergeTokenForEntityAttributeKeyPath(ns::Class* tokenClass, KLTEntity* entity,
                                                              KLTProperty* attribute, std::string keyPath) {
    if (!entity || !attribute)
        ns::raise(ns::NSInvalidArgumentException, "mergeTokenForEntity:attribute:keyPath: with nil %@",
                  entity ? "attribute" : "entity");
    auto prototype = ZNRMergeToken::mergeToken(entity->name(), std::move(keyPath), valueClassNameOfModelProperty(attribute));
    // Set before the class is looked at, so a token made from the prototype starts from the
    // display name too.
    if (ns::Ref<ns::String> name = attribute->displayName(); name && !name->string().empty())
        prototype->setDisplayName(name->string());
    if (!tokenClass || tokenClass == ZNRMergeToken::classObject()) return prototype;
    auto made = ZNRMergeToken::mergeTokenOfClassWithMergeToken(tokenClass, prototype.get(), {});
    return made;
}

NS_DEFINE_CATEGORY(ZNRRegisterMergeTokenDataModeling) {
    ns::Category<ZNRMergeToken>().classMethod("mergeTokenForEntity:attribute:keyPath:",
                                              &ZNRMergeTokenForEntityAttributeKeyPath);
}
