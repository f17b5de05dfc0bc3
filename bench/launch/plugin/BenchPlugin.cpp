// One of the launch benchmark's plug-ins: a principal class and nothing
// else, built once per name given in BENCH_PLUGIN_CLASS.
#include "QuiveraUI/QVPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

class BENCH_PLUGIN_CLASS : public QVPlugin {
    NS_OBJECT(BENCH_PLUGIN_CLASS, QVPlugin)

protected:
    BENCH_PLUGIN_CLASS() = default;
};

#define BENCH_NAME_(name) #name
#define BENCH_NAME(name) BENCH_NAME_(name)
NS_DEFINE_CLASS_NAMED(BENCH_PLUGIN_CLASS, BENCH_NAME(BENCH_PLUGIN_CLASS))
