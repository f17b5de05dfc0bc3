#pragma once
// Where each text of a track key (name, artist, album, genre, the artist's
// sort name) stands among all texts of that key in one library, under
// caseInsensitiveCompare: or compareStringNumerically:. Made once per key and
// comparison while a library is loaded, so that sorting tens of thousands of
// songs or albums after each click compares two integers instead of two
// prepared texts made again for every object.
#include "QVKiTunes/KLTiTunesMusicLibrary.h"

#include "foundation/text/String.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

class QViTunesSortRanks {
public:
    enum class Family { Name, Artist, Album, Genre, ArtistNameForSort };

    explicit QViTunesSortRanks(KLTiTunesMusicLibrary* library) : library_(library) {}

    // Equal ranks for texts the comparison finds the same; nothing for a text
    // no track of the library has. A text object of the library's tracks is
    // found by its address, any other by its text.
    std::optional<std::uint32_t> rankOf(Family family, bool numerical, const ns::String* text);

private:
    struct Ranks {
        // The texts ranked, held so that the views below stay valid.
        std::vector<ns::Ref<ns::String>> texts;
        std::unordered_map<std::string_view, std::uint32_t> byText;
        // The tracks' text objects and their ranks, in a flat table (open
        // addressing, at most half full): a sort after a click looks up tens
        // of thousands of them.
        std::vector<std::pair<const ns::String*, std::uint32_t>> byObject;
        std::size_t noted = 0;
        // Held, so that no other text can take the address of one noted.
        std::vector<ns::Ref<ns::String>> heldObjects;
        std::optional<std::uint32_t> find(const ns::String* text) const;
        void note(const ns::String* text, std::uint32_t rank);
    };
    const Ranks& ranks(Family family, bool numerical);

    ns::Ref<KLTiTunesMusicLibrary> library_;
    std::array<std::unique_ptr<Ranks>, 10> made_;
};
