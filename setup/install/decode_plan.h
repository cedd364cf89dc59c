// How many threads decode an archive, and which items each one decodes:
// decided from the archive's layout, the machine's cores and a memory cap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "install/seven_zip_layout.h"

namespace tarn {

// The extraction's own memory beside the decoders' dictionaries: queued
// decoded data, read buffers, the reader's state and the writer.
constexpr std::uint64_t kDecodeOverheadBytes = 48ull << 20;
// Whatever the archive asks for, a 32-bit process keeps room for the rest.
constexpr std::uint64_t kDecodeMemoryCap = 512ull << 20;
// More threads than this bring nothing on the machines the product meets
// and cost a dictionary each.
constexpr std::size_t kMaxDecoders = 4;

// Items [first, end) in archive order, decoded by one thread.
struct ItemRange {
    std::size_t first = 0;
    std::size_t end = 0;
    friend bool operator==(const ItemRange& a, const ItemRange& b) {
        return a.first == b.first && a.end == b.end;
    }
};

struct DecodePlan {
    // False when even one decoder would not fit the memory limit.
    bool fits = true;
    // In archive order: one per solid block, each decoded by whichever
    // thread is free next, or one for all items when a single thread
    // decodes.
    std::vector<ItemRange> ranges;
    std::size_t threads = 1;            // decoding at once
    std::uint64_t dictionaryBytes = 0;  // held by all threads together at most
};

// Decodes the items of layout (itemCount of them) on at most cores threads
// (and kMaxDecoders), with fewer threads where their dictionaries and the
// overhead would pass memoryLimit (itself capped at kDecodeMemoryCap). An
// unknown layout (no blocks, or a count that differs) gets one thread.
// Blocks are handed out one at a time rather than shared out beforehand:
// how long a block takes to decode depends on its content more than on its
// size, so a thread that finishes early takes the next block.
[[nodiscard]] DecodePlan PlanDecoding(const ArchiveLayout& layout, std::size_t itemCount,
                                      unsigned cores, std::uint64_t memoryLimit);

}  // namespace tarn
