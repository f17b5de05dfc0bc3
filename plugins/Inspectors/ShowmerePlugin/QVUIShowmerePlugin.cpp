/*
 * Reaches the plugin's class object through a metaclass cast, so that its string table and bundle
 * can be used without a plugin instance.
 */
#include "QVUIShowmerePlugin.h"

#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVUIShowmerePlugin)

namespace {
auto* showmerePluginMeta() { return ns::metaclassCast<QVUIShowmerePlugin>(QVUIShowmerePlugin::classObject()); }
} // namespace

std::string QVShowmereString(std::string_view key) { return showmerePluginMeta()->localizedString(key, "", ""); }

ns::Bundle* QVShowmereBundle() { return showmerePluginMeta()->bundle(); }
