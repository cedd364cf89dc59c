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
    std::vector<ItemRange> ranges;      // one per thread, in archive order
    std::uint64_t dictionaryBytes = 0;  // held by all threads together at most
};

// Splits the items of layout (itemCount of them) over at most cores
// threads (and kMaxDecoders), each taking whole consecutive blocks of about
// equal unpacked size, with fewer threads where their dictionaries and the
// overhead would pass memoryLimit (itself capped at kDecodeMemoryCap). An
// unknown layout (no blocks, or a count that differs) gets one thread.
[[nodiscard]] DecodePlan PlanDecoding(const ArchiveLayout& layout, std::size_t itemCount,
                                      unsigned cores, std::uint64_t memoryLimit);

}  // namespace tarn
