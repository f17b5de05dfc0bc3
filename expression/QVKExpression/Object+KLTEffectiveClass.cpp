#include "QVKExpression/Object+KLTEffectiveClass.h"

#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Category.h"
#include "foundation/text/String.h"

ns::Class* KLTEffectiveClass(ns::Class* cls) {
    // Most specific first: a decimal number is a number too.
    for (ns::Class* publicClass :
         {ns::DecimalNumber::classObject(), ns::Number::classObject(), ns::String::classObject()}) {
        if (cls && cls->isSubclassOfClass(publicClass)) return publicClass;
    }
    return cls;
}

// Enters the operation above in the root class's table.
NS_DEFINE_CATEGORY(KLTRegisterEffectiveClass) { ns::Category<ns::Object>().classMethod("effectiveClass", &KLTEffectiveClass); }
