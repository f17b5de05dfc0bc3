#pragma once
// Another program's drag, as an X client of its own makes it: the pointer
// moved (XTest) to a point of the screen, as a person's drag leaves it, and
// the XDND protocol (version 5) spoken from a window of its own to the
// window under that point: enter with the offered types, a position, and,
// once the target says it takes the drag, the drop. The data is served when
// the target asks for it (a selection request); the drop has landed when
// the target reports it finished.
#include <string>
#include <vector>

namespace xdnd {

// Data offered under a MIME type ("text/uri-list", "text/plain;charset=utf-8").
struct Offer {
    std::string type;
    std::string data;
};

// Drops `offers`, in the order of preference, at (x, y) of the screen of
// the X display `displayName`. Answers whether the target took the drop;
// `error` tells why not. Gives up after `seconds`.
bool dropAt(const std::string& displayName, int x, int y, const std::vector<Offer>& offers, std::string* error,
            double seconds = 15);

// A local file as a line of text/uri-list names it.
std::string fileURI(const std::string& path);

} // namespace xdnd
