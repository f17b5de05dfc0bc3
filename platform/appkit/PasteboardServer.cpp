/*
 * Holds the one installed server and implements the in-process kind, a map from pasteboard name to
 * types, data and change count. Data can be stored only under a type declared or added before. A
 * new declaration gives the pasteboard a new count, by which a Pasteboard tells whether its owners
 * are still current.
 */
#include "appkit/PasteboardServer.h"

#include "foundation/runtime/ProcessReset.h"

#include <algorithm>

namespace ns {

namespace {

std::shared_ptr<PasteboardServer>& installed() {
    static std::shared_ptr<PasteboardServer> server = [] {
        // A process reset puts an empty local server in place of whatever was installed.
        addProcessReset([] { installed() = std::make_shared<LocalPasteboardServer>(); });
        return std::make_shared<LocalPasteboardServer>();
    }();
    return server;
}

bool containsType(const std::vector<std::string>& types, const std::string& type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

PasteboardServer& PasteboardServer::current() {
    return *installed();
}

void PasteboardServer::install(std::shared_ptr<PasteboardServer> server) {
    // Null brings back a local server, a new and empty one, so current() always has a server to
    // dereference.
    installed() = server ? std::move(server) : std::make_shared<LocalPasteboardServer>();
}

// Looks up without creating, so that asking about an unknown name leaves no entry behind.
const LocalPasteboardServer::Contents* LocalPasteboardServer::find(const std::string& pasteboard) const {
    auto found = boards_.find(pasteboard);
    return found == boards_.end() ? nullptr : &found->second;
}

int LocalPasteboardServer::declareTypes(const std::string& pasteboard,
                                        const std::vector<std::string>& types) {
    Contents& contents = boards_[pasteboard];
    contents.types.clear();
    contents.data.clear();
    for (const std::string& type : types)
        if (!containsType(contents.types, type)) contents.types.push_back(type);
    // One counter serves all pasteboards: declaring on A, B and A again gives 1, 2 and 3.
    contents.changeCount = ++lastChangeCount_;
    return contents.changeCount;
}

int LocalPasteboardServer::addTypes(const std::string& pasteboard, const std::vector<std::string>& types) {
    Contents& contents = boards_[pasteboard];
    for (const std::string& type : types)
        if (!containsType(contents.types, type)) contents.types.push_back(type);
    // The count is left as it was, so owners declared earlier stay current. A pasteboard first
    // made here has count 0.
    return contents.changeCount;
}

std::vector<std::string> LocalPasteboardServer::types(const std::string& pasteboard) const {
    const Contents* contents = find(pasteboard);
    return contents ? contents->types : std::vector<std::string>{};
}

int LocalPasteboardServer::changeCount(const std::string& pasteboard) const {
    const Contents* contents = find(pasteboard);
    return contents ? contents->changeCount : 0;
}

bool LocalPasteboardServer::setData(const std::string& pasteboard, const std::string& type, Ref<Data> data) {
    auto found = boards_.find(pasteboard);
    // Uses find and not operator[], so that a refused write creates no pasteboard.
    if (found == boards_.end() || !containsType(found->second.types, type) || !data) return false;
    found->second.data[type] = std::move(data);
    return true;
}

Ref<Data> LocalPasteboardServer::data(const std::string& pasteboard, const std::string& type) const {
    const Contents* contents = find(pasteboard);
    if (!contents) return nullptr;
    auto found = contents->data.find(type);
    return found == contents->data.end() ? nullptr : found->second;
}

// The name then answers no types and a count of 0 until it is declared again.
void LocalPasteboardServer::release(const std::string& pasteboard) {
    boards_.erase(pasteboard);
}

} // namespace ns
