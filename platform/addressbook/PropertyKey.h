#pragma once
// The one key object of a property or field name, shared by every record
// and address: a book of many cards holds each name once, not once a card.
#include "foundation/text/String.h"

#include <string_view>

namespace ns {

NS_EXPORT String* PropertyKey(std::string_view property);

} // namespace ns
