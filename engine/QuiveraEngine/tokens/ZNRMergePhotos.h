#pragma once
// The photos merge records carry (an image, its bytes, or a file's path),
// decoded once however many records and pages show them: a merge of
// thousands of records with one logo decodes it once, and a record's own
// photo once for all its pages and redraws. Only the photos shown most
// recently are kept, so a long merge stays in flat memory. A photo that
// cannot be decoded is reported once, as a message of the document that
// shows it, and not tried again.
#include "foundation/runtime/Export.h"
#include "foundation/runtime/Object.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ns {
class Image;
}
class ZNRDocument;

class NS_EXPORT ZNRMergePhotos {
public:
    // How many decoded photos are kept.
    static constexpr std::size_t kept = 32;

    // The image of a record's value (`record` counts from 1); nil for values
    // that are no photo and for photos that cannot be decoded.
    static ns::Ref<ns::Image> imageForValue(ns::Object* value, ZNRDocument* document, std::size_t record);
    // Forgets what was decoded and reported: a merge starts afresh, so what
    // it refuses it reports.
    static void forget();
    // The refusals reported since the last forget(), in order.
    static const std::vector<std::string>& refusals();
    // How many photos were decoded since the last forget().
    static std::size_t decodings();
};
