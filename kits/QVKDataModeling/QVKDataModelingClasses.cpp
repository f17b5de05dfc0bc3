// Registers the data-modeling classes when the library loads, superclasses first.
#include "QVKDataModeling/KLTClassDescription.h"
#include "QVKDataModeling/KLTEOFModel.h"

#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QVKDataModeling) {
    // A class added here goes below its superclass: KLTRelationship has to follow KLTProperty, and
    // KLTEOFModel has to follow KLTModel, while KLTJoin depends on none of the others.
    ns::registerClass<KLTProperty>();
    ns::registerClass<KLTAttribute>();
    ns::registerClass<KLTDerivedAttribute>();
    ns::registerClass<KLTAggregateAttribute>();
    ns::registerClass<KLTJoin>();
    ns::registerClass<KLTRelationship>();
    ns::registerClass<KLTEntity>();
    ns::registerClass<KLTModel>();
    ns::registerClass<KLTEOFModel>();
    ns::registerClass<KLTClassDescription>();
}
