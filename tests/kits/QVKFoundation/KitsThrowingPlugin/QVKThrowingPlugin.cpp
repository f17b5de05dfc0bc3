// The principal class of the loader tests' plug-in whose static set-up throws.
#include "QVKFoundation/KLTPlugin.h"
#include "foundation/runtime/ClassBuilder.h"

#include <stdexcept>

class QVKThrowingPlugin : public KLTPlugin {
    NS_OBJECT(QVKThrowingPlugin, KLTPlugin)
};
NS_DEFINE_CLASS(QVKThrowingPlugin)

namespace {
struct ThrowsWhenSetUp {
    ThrowsWhenSetUp() { throw std::runtime_error("the plug-in's settings are missing"); }
};
const ThrowsWhenSetUp throwsWhenSetUp;
} // namespace
