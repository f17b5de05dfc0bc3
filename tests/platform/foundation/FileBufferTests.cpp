#include "foundation/files/FileBuffer.h"

#include "foundation/plist/PropertyListFiles.h"
#include "foundation/plist/PropertyListInternal.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

#include "support/ScratchFolder.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Large enough to be mapped rather than copied.
constexpr std::size_t largeFileSize = std::size_t(3) << 20;

std::string patterned(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + i * 7 % 26);
    return text;
}

void writeFile(const std::string& path, std::string_view text) {
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// An XML property list of an array of strings, at least `size` bytes long.
std::string xmlPropertyList(std::size_t size) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n";
    for (int i = 0; text.size() < size; ++i)
        text += "\t<string>entry " + std::to_string(i) + "</string>\n";
    return text + "</array>\n</plist>\n";
}

TEST(FileBuffer, SmallAndLargeFilesReadWhole) {
    ScratchFolder dir;
    for (std::size_t size : {std::size_t(0), std::size_t(5000), largeFileSize}) {
        std::string text = patterned(size);
        writeFile(dir / "file", text);
        auto buffer = ns::FileBuffer::read(dir / "file");
        ASSERT_TRUE(buffer) << size;
        auto bytes = buffer->bytes();
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), text) << size;
        // Giving back what lies behind leaves what lies ahead.
        buffer->releaseBefore(size / 2);
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(bytes.data()) + size / 2 + 4096,
                                   size - std::min(size, size / 2 + 4096)),
                  std::string_view(text).substr(std::min(size, size / 2 + 4096)))
            << size;
        EXPECT_FALSE(buffer->wasShortened());
    }
}

TEST(FileBuffer, PagesGivenBackReadAsTheFileAgain) {
    ScratchFolder dir;
    for (std::size_t size : {std::size_t(5000), largeFileSize}) {
        std::string text = patterned(size);
        writeFile(dir / "file", text);
        auto buffer = ns::FileBuffer::read(dir / "file");
        ASSERT_TRUE(buffer) << size;
        auto bytes = buffer->bytes();
        for (int round = 0; round < 2; ++round) {
            buffer->releaseMappedPages();
            EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), text) << size;
        }
    }
}

TEST(FileBuffer, FileShortenedWhileHeldReadsAsZerosAndSaysSo) {
    ScratchFolder dir;
    writeFile(dir / "file", patterned(largeFileSize));
    auto buffer = ns::FileBuffer::read(dir / "file");
    ASSERT_TRUE(buffer);
    ASSERT_EQ(truncate((dir / "file").c_str(), 4096), 0);
    auto bytes = buffer->bytes();
    ASSERT_EQ(bytes.size(), largeFileSize);
    EXPECT_EQ(bytes[0], 'a');
    EXPECT_EQ(bytes[largeFileSize - 1], 0);
    EXPECT_EQ(bytes[4096], 0);
    EXPECT_TRUE(buffer->wasShortened());
}

TEST(FileBuffer, PropertyListShortenedWhileReadIsAParseError) {
    ScratchFolder dir;
    writeFile(dir / "large.plist", xmlPropertyList(largeFileSize));
    auto read = ns::propertyListWithContentsOfFile(dir / "large.plist");
    auto* array = ns::dynamicCast<ns::Array>(read.get());
    ASSERT_TRUE(array);
    EXPECT_GT(array->count(), 100000u);

    auto buffer = ns::FileBuffer::read(dir / "large.plist");
    ASSERT_TRUE(buffer);
    ASSERT_EQ(truncate((dir / "large.plist").c_str(), largeFileSize / 2), 0);
    EXPECT_THROW(ns::plist::readAnyForm(buffer->bytes(), nullptr, &*buffer), ns::Exception);
    EXPECT_TRUE(buffer->wasShortened());
}

TEST(FileBufferDeathTest, FaultOutsideItsMappingsStillEndsTheProcess) {
    ScratchFolder dir;
    writeFile(dir / "large.plist", xmlPropertyList(largeFileSize));
    // The guard is in place once any large file has been mapped.
    ASSERT_TRUE(ns::FileBuffer::read(dir / "large.plist"));
    writeFile(dir / "other", patterned(largeFileSize));
    // Ended by the bus error, or by the sanitizer that reports it where one runs.
    EXPECT_DEATH(
        {
            int fd = open((dir / "other").c_str(), O_RDONLY);
            auto* bytes = static_cast<volatile const char*>(
                mmap(nullptr, largeFileSize, PROT_READ, MAP_PRIVATE, fd, 0));
            if (ftruncate(open((dir / "other").c_str(), O_WRONLY), 0) == 0) [[maybe_unused]]
                char sink = bytes[largeFileSize - 1];
            _exit(0);
        },
        "");
}

} // namespace
