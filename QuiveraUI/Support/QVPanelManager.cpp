/*
 * Turns the notification that a bundle has loaded into one call for each class it brought.
 * bundleDidLoad collects the names, bundleDidLoadClasses looks the classes up, and
 * bundleDidLoadClass receives them.
 */
#include "QuiveraUI/Support/QVPanelManager.h"

#include "foundation/files/Bundle.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

NS_DEFINE_CLASS(QVPanelManager)

using namespace ns;

void QVPanelManager::describeClass(ClassBuilder<QVPanelManager>& b) {
    NS_METHODS(b, bundleDidLoad);
    b.method("bundle:didLoadClass:", &QVPanelManager::bundleDidLoadClass);
}

void QVPanelManager::bundleDidLoad(Notification* notification) {
    std::vector<std::string> names;
    // Without user info or a class list the names stay empty and no class is reported; entries
    // that are not strings are passed over.
    if (Dictionary* info = notification->userInfo())
        if (auto* list = dynamicCast<Array>(info->objectForKey("NSLoadedClasses")))
            for (std::size_t i = 0; i < list->count(); ++i)
                if (auto* name = dynamicCast<String>(list->objectAtIndex(i))) names.push_back(name->string());
    bundleDidLoadClasses(names);
}

void QVPanelManager::bundleDidLoadClasses(const std::vector<std::string>& classNames) {
    Bundle* bundle = nullptr;
    for (const auto& name : classNames) {
        if (name.starts_with("NSFramework_")) continue;
        Class* cls = Class::named(name);
        if (!cls) continue;
        // Looked up once, from the first class found, and reused, which assumes that the names of
        // one call share a bundle.
        if (!bundle) bundle = Bundle::bundleForClass(cls);
        bundleDidLoadClass(bundle, cls);
    }
}

void QVPanelManager::bundleDidLoadClass(Bundle*, Class*) {}
