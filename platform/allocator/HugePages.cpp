// Programs of the release build run on mimalloc (see docs/building-and-testing.md
// "Build, run, test"), and this library, linked into each of them, asks its
// segments to use transparent huge pages: reading a large property list, a
// music library or a document spent up to half its time on the first touch
// of fresh heap pages, and a 2 MiB page takes one fault where 4 KiB pages
// take 512. The library is initialised before every other one of the
// process (linked with -z initfirst), so the first segment, made while the
// C++ library starts, is asked too. A user's MIMALLOC_LARGE_OS_PAGES still decides.
#include <mimalloc.h>

namespace {

[[gnu::constructor]] void preferHugePages() {
    mi_option_set_enabled_default(mi_option_large_os_pages, true);
}

} // namespace
