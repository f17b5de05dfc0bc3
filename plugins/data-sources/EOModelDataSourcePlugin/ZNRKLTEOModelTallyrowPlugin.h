#pragma once
// The principal class of the database-model plug-in: every document being
// made accepts the model reader's resource. The older resource class is
// never offered; documents meet it only when an old archive names it.
#include "QuiveraEngine/plugins/ZNRPlugin.h"

class NS_EXPORT ZNRKLTEOModelTallyrowPlugin : public ZNRPlugin {
    NS_OBJECT(ZNRKLTEOModelTallyrowPlugin, ZNRPlugin)
    struct Meta : ZNRPlugin::Meta {
        std::vector<ns::Class*> resourceClasses() const override;
    };
    static void describeClass(ns::ClassBuilder<ZNRKLTEOModelTallyrowPlugin>& b);

protected:
    ZNRKLTEOModelTallyrowPlugin() = default;
};
