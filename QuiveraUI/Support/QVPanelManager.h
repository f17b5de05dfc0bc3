#pragma once
// The base of the framework's shared managers (tool box, inspectors, merge
// tokens): it turns the news that a bundle loaded into one call per class
// the bundle brought, which each manager overrides to take its plug-ins.
#include "foundation/runtime/Object.h"

#include <string>
#include <vector>

namespace ns {
template <class T>
class ClassBuilder;
class Bundle;
class Notification;
}

class NS_EXPORT QVPanelManager : public ns::Object {
    NS_OBJECT(QVPanelManager, ns::Object)
    static void describeClass(ns::ClassBuilder<QVPanelManager>& b);

    // Takes the class names under "NSLoadedClasses" of the notification's user info.
    void bundleDidLoad(ns::Notification* notification);
    // Passes over the "NSFramework_" names; the bundle is that of the first other class.
    void bundleDidLoadClasses(const std::vector<std::string>& classNames);
    virtual void bundleDidLoadClass(ns::Bundle* bundle, ns::Class* cls);

protected:
    QVPanelManager() = default;
};
