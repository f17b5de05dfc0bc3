// The principal class of the plug-in that waits for its classes to be needed.
#include "QVKFoundation/KLTPlugin.h"
#include "foundation/runtime/ClassBuilder.h"

class QVKWaitingTestPlugin : public KLTPlugin {
    NS_OBJECT(QVKWaitingTestPlugin, KLTPlugin)
};
NS_DEFINE_CLASS(QVKWaitingTestPlugin)
