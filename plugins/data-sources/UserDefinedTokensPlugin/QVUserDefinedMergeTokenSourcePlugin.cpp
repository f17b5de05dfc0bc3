/*
 * Defines the bundle's principal class and looks up texts by key and table through that class
 * object.
 */
#include "QVUserDefinedMergeTokenSourcePlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVUserDefinedMergeTokenSourcePlugin)

std::string QVUserDefinedTokensString(std::string_view key, std::string_view table) {
    return ns::metaclassCast<QVUserDefinedMergeTokenSourcePlugin>(QVUserDefinedMergeTokenSourcePlugin::classObject())
        ->localizedString(key, "", table);
}
