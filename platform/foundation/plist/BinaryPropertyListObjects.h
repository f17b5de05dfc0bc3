#pragma once
// The objects of a binary property list read one at a time, when asked, for a
// reader that needs few of them at once out of a large file: a keyed archive's
// forms, each let go once its object is made, so the whole list is never held.
// Each object is checked as PropertyListSerialization checks a whole list, and
// a malformed one raises NSParseErrorException the same way. Nothing read is
// kept between reads but the dictionary keys. The bytes must outlive it.
#include "foundation/runtime/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ns {

namespace plist {
class BinaryReader;
}

class NS_EXPORT BinaryPropertyListObjects {
public:
    static bool isBinary(std::span<const std::uint8_t> bytes);

    // Checks the header, the trailer and the offset table.
    explicit BinaryPropertyListObjects(std::span<const std::uint8_t> bytes);
    ~BinaryPropertyListObjects();
    BinaryPropertyListObjects(const BinaryPropertyListObjects&) = delete;
    BinaryPropertyListObjects& operator=(const BinaryPropertyListObjects&) = delete;

    std::size_t topIndex() const { return top_; }
    // The object at `index` with everything it holds.
    Ref<Object> objectAt(std::size_t index);
    // How many objects the array at `index` holds, and the index of the one
    // at `position`, none of them read: a list of millions is never copied.
    std::size_t arrayCountAt(std::size_t index);
    std::size_t arrayElementAt(std::size_t index, std::size_t position);
    // A dictionary's keys, and the indices of its values, none of them read.
    std::vector<std::pair<std::string, std::size_t>> dictionaryEntriesAt(std::size_t index);

private:
    std::unique_ptr<plist::BinaryReader> reader_;
    std::size_t top_ = 0;
};

} // namespace ns
