// Any bytes: the HTML reader answers text or nil with a reason, and never crashes.
#include "appkit/RichTextReaders.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ns::Ref<ns::Dictionary> attributes;
    std::string error;
    auto text = ns::attributedStringFromHTML(std::string_view(reinterpret_cast<const char*>(data), size), &attributes, &error);
    if (text) (void)text->attributeRuns();
    return 0;
}
