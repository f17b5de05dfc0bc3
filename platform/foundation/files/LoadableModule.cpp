/*
 * Tells whether an open file can be loaded into this process, by comparing its ELF header with
 * constants fixed at build time and then walking its program headers. The checks run from identity
 * to table bounds to individual segments, and the later reads rely on what the earlier ones
 * established. openLoadableModule opens the file, runs these checks on it and returns that same
 * open file, so the path is not looked up a second time.
 */
#include "foundation/files/LoadableModule.h"

#include <cstdint>
#include <cstring>
#include <elf.h>
#include <link.h>

namespace ns {

namespace {

#if defined(__x86_64__)
constexpr ElfW(Half) loadableModuleMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr ElfW(Half) loadableModuleMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr ElfW(Half) loadableModuleMachine = EM_386;
#else
#error "the machine code a loadable module must hold is not known for this processor"
#endif

constexpr unsigned char loadableModuleClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char loadableModuleByteOrder =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// Whether [offset, offset + length) lies within a file of `size` bytes, without overflowing.
bool loadableModuleHolds(std::uint64_t size, std::uint64_t offset, std::uint64_t length) {
    // The first test keeps the subtraction from going below zero. With size 100, offset 90 and
    // length 20, 20 is compared with 10 and fails, while offset + length could wrap past 2^64 and
    // seem to fit.
    return offset <= size && length <= size - offset;
}

} // namespace

std::string loadableModuleProblem(const RegularFile& file) {
    const std::uint64_t size = file.size();
    ElfW(Ehdr) header{};
    if (size < sizeof header || !file.readAt(0, reinterpret_cast<std::uint8_t*>(&header), sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return "it is not a loadable module (no ELF header)";
    if (header.e_ident[EI_CLASS] != loadableModuleClass)
        return header.e_ident[EI_CLASS] == ELFCLASS32 ? "it is a 32-bit module" : "it is a module of another word size";
    if (header.e_ident[EI_DATA] != loadableModuleByteOrder) return "it is a module of the other byte order";
    if (header.e_type != ET_DYN) return "it is not a shared library";
    if (header.e_machine != loadableModuleMachine) return "it is a module for another kind of processor";
    // The loop below steps by the size of this build's own header type, so the file's entry size
    // must match. PN_XNUM is no count: it marks that the real number is kept elsewhere.
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
        return "its program headers are damaged";
    const std::uint64_t headersLength = std::uint64_t(header.e_phnum) * sizeof(ElfW(Phdr));
    if (!loadableModuleHolds(size, header.e_phoff, headersLength))
        return "its program headers lie past the file's end (the file is cut short)";
    bool loads = false;
    for (ElfW(Half) i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment{};
        if (!file.readAt(header.e_phoff + std::uint64_t(i) * sizeof segment, reinterpret_cast<std::uint8_t*>(&segment),
                         sizeof segment))
            return "the file was cut short while it was read";
        if (segment.p_type == PT_LOAD) {
            loads = true;
            // The opposite is normal: memory beyond the file's bytes is filled with zeros, as for
            // uninitialised data.
            if (segment.p_filesz > segment.p_memsz) return "a segment holds more of the file than it maps";
        }
        // This covers segments of every type, not just the loaded ones. One with no file bytes is
        // skipped, since its offset then points at nothing that must exist.
        if (segment.p_filesz && !loadableModuleHolds(size, segment.p_offset, segment.p_filesz))
            return "its segments lie past the file's end (the file is cut short)";
    }
    if (!loads) return "it has no segment to load";
    return {};
}

std::optional<RegularFile> openLoadableModule(std::string_view path, std::string* error) {
    RegularFileOptions anySize;
    anySize.maxSize = UINT64_MAX;
    auto file = RegularFile::open(path, anySize, error);
    if (!file) return std::nullopt;
    std::string problem = loadableModuleProblem(*file);
    if (problem.empty()) return file;
    if (error) *error = std::string(path) + ": " + problem;
    return std::nullopt;
}

} // namespace ns
