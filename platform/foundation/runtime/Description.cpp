/*
 * Turns an object graph into indented text by recursion. describeIndented measures the graph to
 * set a budget, then describe appends to one output string, passing the same budget down by
 * reference so that nested collections draw on a common allowance. Strings go through
 * quotedIfNeeded, and objects that are neither strings nor collections supply their own
 * description.
 */
#include "foundation/runtime/Description.h"

#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/ObjectGraph.h"
#include "foundation/values/Set.h"
#include "foundation/text/String.h"

namespace ns {

std::string quotedIfNeeded(const std::string& text) {
    bool plain = !text.empty();
    // Bytes are read as unsigned because isalnum is undefined for negative values and the 0x80
    // test needs the full range. Non-ASCII UTF-8 text thus stays plain: a.b is returned as it is,
    // while a-b and the empty string gain quotes.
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

namespace {

// Writes `object` at `level`, spending one unit of `budget` per value; once it
// is spent the remaining entries of each collection show as "...".
void describe(const Object* object, int level, std::uint64_t& budget, std::string& out) {
    if (!object) {
        out += "(null)";
        return;
    }
    if (auto* s = ns::dynamicCast<const String>(object)) {
        out += quotedIfNeeded(s->string());
        return;
    }
    std::string pad(static_cast<std::size_t>(level) * 4, ' ');
    std::string inner(static_cast<std::size_t>(level + 1) * 4, ' ');
    // An entry is paid for before it is descended into, a dictionary's key and value together
    // costing one unit, so recursion ends even for a collection that holds itself.
    auto exhausted = [&] {
        if (budget > 0) {
            --budget;
            return false;
        }
        out += inner + "...\n";
        return true;
    };
    if (auto* d = ns::dynamicCast<const Dictionary>(object)) {
        out += "{\n";
        for (const auto& [key, value] : d->entries()) {
            if (exhausted()) break;
            out += inner;
            describe(key, level + 1, budget, out);
            out += " = ";
            describe(value, level + 1, budget, out);
            out += ";\n";
        }
        // The opening bracket follows text already on the line, so only entries and the closing
        // bracket are indented: at level 1, by 8 and 4 spaces.
        out += pad + "}";
        return;
    }
    const std::vector<Ref<Object>>* items = nullptr;
    if (auto* a = ns::dynamicCast<const Array>(object)) items = &a->items();
    if (auto* s = ns::dynamicCast<const Set>(object)) items = &s->items();
    if (items) {
        out += "(\n";
        for (std::size_t i = 0; i < items->size(); ++i) {
            if (exhausted()) break;
            out += inner;
            describe((*items)[i], level + 1, budget, out);
            // The last item gets no comma; an item just before a cut-off keeps its own.
            out += i + 1 < items->size() ? ",\n" : "\n";
        }
        out += pad + ")";
        return;
    }
    out += object->description();
}

} // namespace

std::string describeIndented(const Object* object, int level) {
    // Shared collections would otherwise be written once per path to them. A
    // description is for reading, so its floor is small.
    std::uint64_t budget = treeExpansionBudget(measureObjectGraph(object).distinct, 4096);
    std::string out;
    describe(object, level, budget, out);
    return out;
}

} // namespace ns
