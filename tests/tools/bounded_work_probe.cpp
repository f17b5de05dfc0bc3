// A helper for the bounded work's tests: takes `megabytes` of memory in
// pieces, as a decoder filling buffers would, then answers "done".
#include "QuiveraPDFRenderer/BoundedWorkChild.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    ZNRBoundedWorkChild::Work work;
    if (!ZNRBoundedWorkChild::begin(argc, argv, &work) || work.arguments.size() != 1 || work.output.size() < 4)
        return 2;
    const long megabytes = std::atol(work.arguments[0].c_str());
    std::vector<std::unique_ptr<char[]>> pieces;
    for (long i = 0; i < megabytes; ++i) {
        pieces.emplace_back(new char[1 << 20]);
        std::memset(pieces.back().get(), 1, 1 << 20);
    }
    std::memcpy(work.output.data(), "done", 4);
    ::_exit(0);
}
