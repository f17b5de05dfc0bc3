#pragma once
// The decoded pixels a document's bitmap images keep for drawing, bounded
// per document. An image resource keeps one picture, decoded at the size it
// was last drawn at (never larger than its file's pixels); when a document's
// pictures pass the budget, the least recently drawn are let go and decoded
// again when next drawn. A document of many small files of huge pictures so
// costs at most the budget, however many it shows.
#include "foundation/runtime/Export.h"

#include <cstddef>
#include <functional>

namespace ZNRDecodedImageBudget {

inline constexpr std::size_t bytesPerDocument = std::size_t(384) << 20;

// `owner` now keeps `bytes` for `document`, as the most recently drawn; the
// least recently drawn others of that document over the budget are let go
// through the `letGo` each gave.
NS_EXPORT void noteKept(const void* document, const void* owner, std::size_t bytes, std::function<void()> letGo);
// `owner` keeps nothing any more.
NS_EXPORT void forget(const void* owner);
// What the document's pictures keep now.
NS_EXPORT std::size_t bytesKept(const void* document);

} // namespace ZNRDecodedImageBudget
