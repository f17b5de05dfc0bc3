#pragma once
// The class every user-interface plug-in's principal class is or derives from.
#include "QVKFoundation/KLTPlugin.h"

class NS_EXPORT QVPlugin : public KLTPlugin {
    NS_OBJECT(QVPlugin, KLTPlugin)

protected:
    QVPlugin() = default;
};
