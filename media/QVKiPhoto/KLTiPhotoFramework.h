#pragma once
// Hands out the reader framework's bundle, from which the record classes read
// their localised string tables.
#include "foundation/files/Bundle.h"

class NS_EXPORT KLTiPhotoFramework : public ns::Object {
    NS_OBJECT(KLTiPhotoFramework, ns::Object)
    static ns::Bundle* bundle();
    // The text of `key` in one of the framework's tables; the key itself when missing.
    static std::string localizedString(std::string_view key, std::string_view table);
};
