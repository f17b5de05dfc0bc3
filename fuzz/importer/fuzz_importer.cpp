// Feeds arbitrary bytes to the importer as a document package's Info.plist.
// Seed it with the sample packages' lists and the token dictionary beside it:
//   build/fuzz/fuzz/fuzz_importer -dict=fuzz/importer/plist.dict corpus/ importer/SampleDocuments/*.qvdoc/
#include "MetadataImporter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string fuzzFolder;
std::string packagePath;

void writeInfo(const std::uint8_t* data, std::size_t size) {
    const std::string info = packagePath + "/Info.plist";
    const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/quivera-fuzz-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    fuzzFolder = pattern;
    packagePath = fuzzFolder + "/Fuzz.qvdoc";
    if (::mkdir(packagePath.c_str(), 0755) != 0) std::abort();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(fuzzFolder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeInfo(data, size);
    auto attributes = ns::make<ns::MutableDictionary>();
    const auto path = ns::String::with(packagePath);
    const bool read = GetMetadataForFile(nullptr, attributes.get(), nullptr, path.get());
    // Either every attribute is set or none is.
    if (attributes->count() != (read ? 6u : 0u)) std::abort();
    return 0;
}
