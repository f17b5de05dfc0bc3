// Opens one music library file, as a whole process, for
// bench/whole_process.py. Prints the numbers of tracks and playlists.
//
//     itunes_open FILE
#include "QVKiTunes/KLTiTunesMusicLibrary.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: itunes_open FILE\n");
        return 2;
    }
    auto library = KLTiTunesMusicLibrary::libraryWithContentsOfFile(argv[1]);
    if (!library) {
        std::fprintf(stderr, "itunes_open: cannot read %s\n", argv[1]);
        return 1;
    }
    std::printf("%zu %zu\n", library->allTracks()->count(), library->playlists()->count());
    // As an application that quits: nothing observes the library's objects
    // end, so the system takes the memory back whole instead of the process
    // freeing some million objects one by one.
    std::fflush(stdout);
    std::quick_exit(0);
}
