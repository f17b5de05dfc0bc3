#include "QVKiPhoto/KLTiPhotoCodes.h"

#include "foundation/runtime/Format.h"

std::string fourCharCodeDescription(std::uint32_t code) {
    return ns::format("'%c%c%c%c'", static_cast<int>((code >> 24) & 0xff), static_cast<int>((code >> 16) & 0xff),
                      static_cast<int>((code >> 8) & 0xff), static_cast<int>(code & 0xff));
}
