/*
 * Joins a relative path to a base purely as text, keeping a stack of parts that ".." pops, so
 * climbing above the base shows up as a pop from an empty stack.
 */
#include "foundation/files/PathContainment.h"

#include <vector>

namespace ns {

std::optional<std::string> pathInside(std::string_view base, std::string_view relative) {
    if (relative.starts_with('/') || relative.find('\0') != std::string_view::npos) return std::nullopt;
    std::vector<std::string_view> kept;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t slash = relative.find('/', start);
        if (slash == std::string_view::npos) slash = relative.size();
        std::string_view part = relative.substr(start, slash - start);
        if (part == "..") {
            // "a/../b" leaves just "b", but "a/../../b" fails here even though it names something
            // further on.
            if (kept.empty()) return std::nullopt;
            kept.pop_back();
        } else if (!part.empty() && part != ".") {
            kept.push_back(part);
        }
        start = slash + 1;
    }
    std::string joined(base);
    while (joined.size() > 1 && joined.back() == '/') joined.pop_back();
    for (std::string_view part : kept) {
        // A base of "/" already ends in the separator, so "a" gives "/a" and not "//a".
        if (joined != "/") joined += '/';
        joined += part;
    }
    return joined;
}

} // namespace ns
