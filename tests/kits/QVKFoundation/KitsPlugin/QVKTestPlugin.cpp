// The principal class of the loader tests' good plug-in.
#include "QVKFoundation/KLTPlugin.h"
#include "foundation/runtime/ClassBuilder.h"

class QVKTestPlugin : public KLTPlugin {
    NS_OBJECT(QVKTestPlugin, KLTPlugin)
};
NS_DEFINE_CLASS(QVKTestPlugin)
