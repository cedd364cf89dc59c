// Keeps the LZMA dictionaries of finished solid blocks for the next block a
// decoding thread starts, instead of handing them back to the system.
#pragma once
#include <cstddef>
#include <mutex>
#include <vector>

namespace tarn {

// Large blocks handed out and taken back, keeping the taken-back ones for
// reuse. Live and kept blocks together never outnumber the most that were
// live at once: a request no kept block fits first releases them all.
class DictionaryPool {
public:
    using AllocateFn = void* (*)(std::size_t);
    using ReleaseFn = void (*)(void*);

    DictionaryPool(AllocateFn allocate, ReleaseFn release)
        : allocate_(allocate), release_(release) {}
    ~DictionaryPool() { ReleaseKept(); }
    DictionaryPool(const DictionaryPool&) = delete;
    DictionaryPool& operator=(const DictionaryPool&) = delete;

    // A block of at least size bytes: a kept one that fits, or a new one.
    void* Allocate(std::size_t size);
    // False when block was not handed out here (the caller frees it).
    bool Release(void* block);
    // Gives every kept block back to the system.
    void ReleaseKept();
    [[nodiscard]] std::size_t kept();
    // Requests served by a kept block so far.
    [[nodiscard]] std::size_t reused();

private:
    struct Block {
        void* data;
        std::size_t size;
    };

    const AllocateFn allocate_;
    const ReleaseFn release_;
    std::mutex mutex_;
    std::vector<Block> live_;
    std::vector<Block> kept_;
    std::size_t reused_ = 0;
};

// Smaller blocks than this go to the allocator as before.
constexpr std::size_t kPooledDictionaryBytes = 1u << 20;

// The pool the LZMA decoder's large allocations go through.
DictionaryPool& LzmaDictionaries();

}  // namespace tarn
