// Built once per road that loads a bundle on demand: the runtime names come
// from the build, so the bundles can live in one process.
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Formatter.h"

class QVOnDemandPlugin : public ns::Object {
    NS_OBJECT(QVOnDemandPlugin, ns::Object)
};

class QVOnDemandFormatter : public ns::Formatter {
    NS_OBJECT(QVOnDemandFormatter, ns::Formatter)
};

NS_DEFINE_CLASS_NAMED(QVOnDemandPlugin, ON_DEMAND_PLUGIN)
NS_DEFINE_CLASS_NAMED(QVOnDemandFormatter, ON_DEMAND_FORMATTER)

#ifdef ON_DEMAND_ADDS_AN_OPERATION
namespace {
int onDemandAnswer(ns::Formatter*) { return 42; }
} // namespace

NS_DEFINE_CATEGORY(QVRegisterOnDemandAnswer) {
    ns::Category<ns::Formatter>().method("onDemandAnswer", &onDemandAnswer);
}
#endif
