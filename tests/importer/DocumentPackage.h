#pragma once
// Document packages for the importer: a "*.qvdoc" folder whose Info.plist is
// written as the engine writes it, in XML or binary form.
#include "foundation/values/Dictionary.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "support/ScratchFolder.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

inline ns::Ref<ns::Dictionary> dictionary(std::initializer_list<std::pair<const char*, ns::Ref<ns::Object>>> entries) {
    auto d = ns::make<ns::MutableDictionary>();
    for (const auto& [key, value] : entries) d->setObjectForKey(value.get(), key);
    return d;
}

inline std::string writeDocumentPackage(const ScratchFolder& folder, std::string_view name, ns::Dictionary* info,
                                        ns::PropertyListFormat format) {
    auto bytes = ns::PropertyListSerialization::dataWithPropertyList(info, format);
    folder.write(std::string(name) + "/Info.plist", bytes->view());
    return folder / name;
}
