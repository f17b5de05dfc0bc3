/*
 * Searches the frameworks loaded in the process for one by its folder name, and offers the same
 * search as a class message of bundles.
 */
#include "QVKFoundation/Bundle+KLTBundleAdditions.h"

#include "foundation/runtime/Category.h"

#include <string>

ns::Bundle* KLTLoadedFrameworkWithName(std::string_view name) {
    std::string wanted(name);
    if (!wanted.ends_with(".framework")) wanted += ".framework";
    for (ns::Bundle* framework : ns::Bundle::allFrameworks()) {
        const std::string& path = framework->bundlePath();
        std::string_view last(path);
        // Only the last path component is compared: "Foo" becomes "Foo.framework" and matches
        // ".../Frameworks/Foo.framework".
        if (auto slash = last.rfind('/'); slash != std::string_view::npos) last.remove_prefix(slash + 1);
        if (last == wanted) return framework;
    }
    return nullptr;
}

namespace {

ns::Bundle* loadedFrameworkBySelector(ns::Class*, const std::string& name) { return KLTLoadedFrameworkWithName(name); }

} // namespace

NS_DEFINE_CATEGORY(KLTRegisterBundleAdditions) {
    ns::Category<ns::Bundle>().classMethod("loadedFrameworkWithName:", &loadedFrameworkBySelector);
}
