#include "foundation/files/FileMapping.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace ns {

namespace {

// The live mappings, where the bus-error handler can find them without
// taking a lock: a slot is claimed by its start address and freed before its
// pages are unmapped.
struct Slot {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> shortened{false};
};

constexpr int slotCount = 64;
Slot slots[slotCount];
struct sigaction previousAction;
// Asked for once, outside the handler.
std::uintptr_t pageSize = 4096;

void onBusError(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Slot& slot : slots) {
        const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
        const std::uintptr_t end = slot.end.load(std::memory_order_acquire);
        if (!begin || address < begin || address >= end) continue;
        const std::uintptr_t from = address / pageSize * pageSize;
        // The rest of the mapping becomes zeros; the faulting read is retried on them.
        if (mmap(reinterpret_cast<void*>(from), end - from, PROT_READ,
                 MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) == MAP_FAILED)
            break;
        slot.shortened.store(true, std::memory_order_release);
        return;
    }
    // Not a mapping of ours: whatever handled the signal before does, or the
    // default action ends the process when the fault recurs.
    if (previousAction.sa_flags & SA_SIGINFO) {
        previousAction.sa_sigaction(signal, info, context);
    } else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
        previousAction.sa_handler(signal);
    } else {
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigaction(SIGBUS, &fallback, nullptr);
    }
}

void installHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        struct sigaction action = {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &previousAction);
    });
}

} // namespace

std::optional<FileMapping> FileMapping::map(int descriptor, std::size_t size) {
    if (size == 0) return std::nullopt;
    installHandler();
    int slot = 0;
    for (std::uintptr_t free = 0; slot < slotCount; ++slot, free = 0)
        if (slots[slot].begin.compare_exchange_strong(free, 1, std::memory_order_acq_rel)) break;
    if (slot == slotCount) return std::nullopt;
    // The pages are mapped at once: one call instead of a fault for every few.
    void* bytes = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
    if (bytes == MAP_FAILED) {
        slots[slot].begin.store(0, std::memory_order_release);
        return std::nullopt;
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes);
    slots[slot].shortened.store(false, std::memory_order_relaxed);
    slots[slot].end.store(begin + size, std::memory_order_release);
    slots[slot].begin.store(begin, std::memory_order_release);
    return FileMapping(static_cast<const std::uint8_t*>(bytes), size, slot);
}

FileMapping::FileMapping(FileMapping&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0)),
      slot_(std::exchange(other.slot_, -1)) {}

FileMapping& FileMapping::operator=(FileMapping&& other) noexcept {
    if (this != &other) {
        unmap();
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
        slot_ = std::exchange(other.slot_, -1);
    }
    return *this;
}

FileMapping::~FileMapping() {
    unmap();
}

bool FileMapping::wasShortened() const {
    return slot_ >= 0 && slots[slot_].shortened.load(std::memory_order_acquire);
}

void FileMapping::unmap() {
    if (slot_ < 0) return;
    slots[slot_].end.store(0, std::memory_order_release);
    slots[slot_].begin.store(0, std::memory_order_release);
    munmap(const_cast<std::uint8_t*>(bytes_), size_);
    slot_ = -1;
}

} // namespace ns
