#pragma once
// The child's side of ZNRBoundedWork::run (the engine), for the programs it starts:
// the bound taken from the command line and set on the process before any
// work, the input mapped read-only and the answer's shared memory mapped
// writable. Inline and free of the engine, so a helper links nothing of it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <sys/resource.h>

namespace ZNRBoundedWorkChild {

// Where run() puts the input and the answer's memory.
constexpr int inputDescriptor = 3;
constexpr int outputDescriptor = 4;

struct Work {
    std::span<const std::uint8_t> input;
    std::span<std::uint8_t> output;
    // The arguments after run()'s own.
    std::vector<std::string> arguments;
};

// The writable private memory the process holds now (under AddressSanitizer
// its shadow too, mapped at start): the bound is counted on top of it, so it
// bounds what the work adds.
inline std::size_t writableMemoryInUse() {
    std::size_t kilobytes = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmData: %zu kB", &kilobytes) == 1) break;
        std::fclose(status);
    }
    return kilobytes * 1024;
}

// argv: program, processor seconds, bytes of memory, input size, answer size,
// then the work's own arguments. False when the process was not started so.
inline bool begin(int argc, char** argv, Work* work) {
    if (argc < 5) return false;
    auto number = [](const char* text, unsigned long long* value) {
        char* end = nullptr;
        *value = std::strtoull(text, &end, 10);
        return end != text && *end == '\0';
    };
    unsigned long long seconds = 0, memory = 0, inputSize = 0, outputSize = 0;
    if (!number(argv[1], &seconds) || !number(argv[2], &memory) || !number(argv[3], &inputSize) ||
        !number(argv[4], &outputSize))
        return false;
    rlimit cpu{seconds, seconds + 1};
    const rlim_t memoryBound = writableMemoryInUse() + memory;
    rlimit data{memoryBound, memoryBound};
    if (::setrlimit(RLIMIT_CPU, &cpu) != 0 || ::setrlimit(RLIMIT_DATA, &data) != 0) return false;
    if (inputSize > 0) {
        void* in = ::mmap(nullptr, inputSize, PROT_READ, MAP_SHARED, inputDescriptor, 0);
        if (in == MAP_FAILED) return false;
        work->input = {static_cast<const std::uint8_t*>(in), static_cast<std::size_t>(inputSize)};
    }
    if (outputSize > 0) {
        void* out = ::mmap(nullptr, outputSize, PROT_READ | PROT_WRITE, MAP_SHARED, outputDescriptor, 0);
        if (out == MAP_FAILED) return false;
        work->output = {static_cast<std::uint8_t*>(out), static_cast<std::size_t>(outputSize)};
    }
    work->arguments.assign(argv + 5, argv + argc);
    return true;
}

} // namespace ZNRBoundedWorkChild
