#include "foundation/runtime/LoadedObject.h"

#include <gtest/gtest.h>
#include <link.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// One loaded object as the program headers lay it out: the first and the
// last byte of each loaded segment (a data segment's last byte lies past the
// file's end, in its zero-filled part).
struct LoadedObjectLayout {
    std::string name; // empty for the program
    std::vector<std::pair<const char*, const char*>> segments;
};

int collectLoadedObjectLayout(dl_phdr_info* info, size_t, void* data) {
    auto* layouts = static_cast<std::vector<LoadedObjectLayout>*>(data);
    LoadedObjectLayout layout{info->dlpi_name ? info->dlpi_name : "", {}};
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || header.p_memsz == 0) continue;
        auto* first = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
        layout.segments.emplace_back(first, first + header.p_memsz - 1);
    }
    layouts->push_back(std::move(layout));
    return 0;
}

// The test program and two libraries it loads: ours, which holds the check,
// and the C++ library.
std::vector<LoadedObjectLayout> programAndTwoLibraries() {
    std::vector<LoadedObjectLayout> all;
    dl_iterate_phdr(collectLoadedObjectLayout, &all);
    // The loader reports the program first.
    std::vector<LoadedObjectLayout> chosen{all.front()};
    for (const char* library : {"libnsfoundation", "libstdc++"})
        for (const LoadedObjectLayout& layout : all)
            if (layout.name.find(library) != std::string::npos) {
                chosen.push_back(layout);
                break;
            }
    EXPECT_EQ(chosen.size(), 3u);
    return chosen;
}

dl_find_object loaderEntryFor(const void* address) {
    dl_find_object found{};
    EXPECT_EQ(_dl_find_object(const_cast<void*>(address), &found), 0) << address;
    return found;
}

TEST(LoadedObject, EveryByteOfAnObjectsSegmentsBelongsToThatObjectAndNoOther) {
    auto objects = programAndTwoLibraries();
    std::vector<dl_find_object> entries;
    for (const LoadedObjectLayout& object : objects) entries.push_back(loaderEntryFor(object.segments.front().first));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        for (auto [first, last] : objects[i].segments)
            for (const char* address : {first, last}) {
                dl_find_object found = loaderEntryFor(address);
                for (std::size_t j = 0; j < objects.size(); ++j)
                    EXPECT_EQ(ns::detail::sameLoadedObject(found, entries[j]), i == j)
                        << static_cast<const void*>(address) << " of '" << objects[i].name << "' against '"
                        << objects[j].name << "'";
            }
    }
}

// The loader enters a program whose segments lie apart once per segment, each
// with its own bounds (this program is linked so that they always do): the
// entries differ, yet name one program, and none names a library.
TEST(LoadedObject, AProgramEnteredSegmentBySegmentIsOneObject) {
    auto objects = programAndTwoLibraries();
    const auto& program = objects.front();
    ASSERT_GE(program.segments.size(), 2u);
    std::vector<dl_find_object> bySegment;
    for (auto [first, last] : program.segments) bySegment.push_back(loaderEntryFor(first));
    EXPECT_NE(bySegment.front().dlfo_map_start, bySegment.back().dlfo_map_start)
        << "the program's segments lie together, so the case this test is for does not arise";
    dl_find_object library = loaderEntryFor(objects[1].segments.front().first);
    for (const dl_find_object& a : bySegment) {
        for (const dl_find_object& b : bySegment) EXPECT_TRUE(ns::detail::sameLoadedObject(a, b));
        EXPECT_FALSE(ns::detail::sameLoadedObject(a, library));
    }
    EXPECT_FALSE(ns::detail::sameLoadedObject(dl_find_object{}, dl_find_object{})) << "no object is not one object";
}

} // namespace
