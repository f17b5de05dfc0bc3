#include "foundation/runtime/Description.h"

#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Set.h"
#include "foundation/text/String.h"

namespace ns {

std::string quotedIfNeeded(const std::string& text) {
    bool plain = !text.empty();
    for (unsigned char c : text)
        if (!(std::isalnum(c) || c == '_' || c == '.' || c == '/' || c == '$' || c == ':' || c >= 0x80)) plain = false;
    if (plain) return text;
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

std::string describeIndented(const Object* object, int level) {
    std::string pad(static_cast<std::size_t>(level) * 4, ' ');
    std::string inner(static_cast<std::size_t>(level + 1) * 4, ' ');
    if (!object) return "(null)";
    if (auto* s = ns::dynamicCast<const String>(object)) return quotedIfNeeded(s->string());
    if (auto* d = ns::dynamicCast<const Dictionary>(object)) {
        std::string out = "{\n";
        for (const auto& [key, value] : d->entries())
            out += inner + describeIndented(key, level + 1) + " = " + describeIndented(value, level + 1) + ";\n";
        return out + pad + "}";
    }
    const std::vector<Ref<Object>>* items = nullptr;
    if (auto* a = ns::dynamicCast<const Array>(object)) items = &a->items();
    if (auto* s = ns::dynamicCast<const Set>(object)) items = &s->items();
    if (items) {
        std::string out = "(\n";
        for (std::size_t i = 0; i < items->size(); ++i)
            out += inner + describeIndented((*items)[i], level + 1) + (i + 1 < items->size() ? ",\n" : "\n");
        return out + pad + ")";
    }
    return object->description();
}

} // namespace ns
