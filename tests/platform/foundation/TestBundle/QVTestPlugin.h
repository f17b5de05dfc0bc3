#pragma once
#include "foundation/runtime/Object.h"

#include <string>

// The principal class of the test bundle.
class QVTestPlugin : public ns::Object {
    NS_OBJECT(QVTestPlugin, ns::Object)
    virtual std::string greeting() const { return "hello from the test bundle"; }
};

// A second class, registered after the principal one.
class QVTestPluginTool : public QVTestPlugin {
    NS_OBJECT(QVTestPluginTool, QVTestPlugin)
};
