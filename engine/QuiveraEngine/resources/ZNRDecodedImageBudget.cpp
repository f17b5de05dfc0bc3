/*
 * Keeps one process-wide list, oldest drawing first, of the pictures held for all documents, and
 * evicts by calling the owners back. `noteKept` moves an owner to the end, then drops earlier
 * entries of the same document until the rest fits; `forget` takes an owner out without calling
 * it. One mutex guards the list.
 */
#include "QuiveraEngine/resources/ZNRDecodedImageBudget.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct KeptPicture {
    // Both pointers serve as identities: they are compared, never followed.
    const void* document;
    const void* owner;
    std::size_t bytes;
    std::function<void()> letGo;
};

struct DecodedImageBudget {
    std::mutex lock;
    // Least recently drawn first.
    std::list<KeptPicture> kept;
};

DecodedImageBudget& budget() {
    static DecodedImageBudget shared;
    return shared;
}

} // namespace

namespace ZNRDecodedImageBudget {

void noteKept(const void* document, const void* owner, std::size_t bytes, std::function<void()> letGo) {
    DecodedImageBudget& b = budget();
    std::vector<std::function<void()>> over;
    {
        std::lock_guard<std::mutex> hold(b.lock);
        b.kept.remove_if([&](const KeptPicture& each) { return each.owner == owner; });
        b.kept.push_back({document, owner, bytes, std::move(letGo)});
        std::size_t total = 0;
        for (const KeptPicture& each : b.kept)
            if (each.document == document) total += each.bytes;
        // The owner just noted is skipped, so a single picture above the budget stays. A 10000 x
        // 10000 picture (400000000 bytes) fits the 402653184 allowed; noting another of 16000000
        // after it lets the first go.
        for (auto it = b.kept.begin(); total > bytesPerDocument && it != b.kept.end();) {
            if (it->document != document || it->owner == owner) {
                ++it;
                continue;
            }
            total -= it->bytes;
            over.push_back(std::move(it->letGo));
            it = b.kept.erase(it);
        }
    }
    // Outside the lock: letting go may forget the owner again.
    for (auto& letGoOf : over) letGoOf();
}

void forget(const void* owner) {
    DecodedImageBudget& b = budget();
    std::lock_guard<std::mutex> hold(b.lock);
    b.kept.remove_if([&](const KeptPicture& each) { return each.owner == owner; });
}

std::size_t bytesKept(const void* document) {
    DecodedImageBudget& b = budget();
    std::lock_guard<std::mutex> hold(b.lock);
    std::size_t total = 0;
    for (const KeptPicture& each : b.kept)
        if (each.document == document) total += each.bytes;
    return total;
}

} // namespace ZNRDecodedImageBudget
