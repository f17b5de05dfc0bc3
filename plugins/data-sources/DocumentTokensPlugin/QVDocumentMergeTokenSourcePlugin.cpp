/*
 * Defines the bundle's principal class for the runtime and looks up the bundle's texts through its
 * class object.
 */
#include "QVDocumentMergeTokenSourcePlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVDocumentMergeTokenSourcePlugin)

std::string QVDocumentTokensString(std::string_view key) {
    return ns::metaclassCast<QVDocumentMergeTokenSourcePlugin>(QVDocumentMergeTokenSourcePlugin::classObject())
        ->localizedString(key, "", "");
}
