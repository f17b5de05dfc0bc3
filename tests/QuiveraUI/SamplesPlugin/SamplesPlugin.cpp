// A user-interface plug-in with samples (two, a backup and a resource fork
// leftover), whose principal class names the bundle for the samples menu.
#include "QuiveraUI/QVPlugin.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

class QVTestSamplesPlugin : public QVPlugin {
    NS_OBJECT(QVTestSamplesPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVTestSamplesPlugin>& b) {
        b.classMethod("bundleDisplayName", +[]() { return ns::String::with("Fixture Samples"); });
    }

protected:
    QVTestSamplesPlugin() = default;
};

NS_DEFINE_CLASS(QVTestSamplesPlugin)
