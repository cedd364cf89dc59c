#include "install/decode_plan.h"

#include <algorithm>
#include <functional>

namespace tarn {
namespace {

DecodePlan OneThread(std::size_t itemCount, std::uint64_t dictionaryBytes, std::uint64_t limit) {
    DecodePlan plan;
    plan.ranges.push_back({0, itemCount});
    plan.dictionaryBytes = dictionaryBytes;
    plan.fits = dictionaryBytes <= limit && limit - dictionaryBytes >= kDecodeOverheadBytes;
    return plan;
}

std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

}  // namespace

DecodePlan PlanDecoding(const ArchiveLayout& layout, std::size_t itemCount, unsigned cores,
                        std::uint64_t memoryLimit) {
    const std::uint64_t limit = std::min(memoryLimit, kDecodeMemoryCap);
    if (layout.blocks.empty() || layout.itemBlocks.size() != itemCount) {
        std::uint64_t largest = 0;
        for (const ArchiveBlockInfo& block : layout.blocks) {
            largest = std::max(largest, block.dictionaryBytes);
        }
        return OneThread(itemCount, largest, limit);
    }

    // The blocks that hold an item's data, in archive order, with the
    // first item of each.
    std::vector<std::size_t> used;
    std::vector<std::size_t> firstItems;
    for (std::size_t item = 0; item < itemCount; ++item) {
        const std::int32_t block = layout.itemBlocks[item];
        if (block < 0) continue;
        if (static_cast<std::size_t>(block) >= layout.blocks.size()) {
            return OneThread(itemCount, 0, limit);
        }
        if (used.empty() || used.back() != static_cast<std::size_t>(block)) {
            used.push_back(static_cast<std::size_t>(block));
            firstItems.push_back(item);
        }
    }
    std::vector<std::uint64_t> dictionaries;
    std::uint64_t total = 0;
    for (std::size_t block : used) {
        dictionaries.push_back(layout.blocks[block].dictionaryBytes);
        total = SaturatingSum(total, layout.blocks[block].unpackBytes);
    }
    const std::uint64_t largest =
        dictionaries.empty() ? 0 : *std::max_element(dictionaries.begin(), dictionaries.end());
    std::size_t threads = std::min<std::size_t>({std::max(cores, 1u), kMaxDecoders, used.size()});
    if (threads <= 1) return OneThread(itemCount, largest, limit);

    // Fewer threads until their largest possible dictionaries fit.
    std::vector<std::uint64_t> sorted = dictionaries;
    std::sort(sorted.begin(), sorted.end(), std::greater<std::uint64_t>());
    for (; threads > 1; --threads) {
        std::uint64_t sum = kDecodeOverheadBytes;
        for (std::size_t i = 0; i < threads; ++i)
            sum = SaturatingSum(sum, sorted[i]);
        if (sum <= limit) break;
    }
    if (threads <= 1) return OneThread(itemCount, largest, limit);

    // Consecutive blocks of about equal unpacked size per thread.
    std::vector<std::size_t> starts{0};
    std::uint64_t before = 0;
    for (std::size_t i = 0; i < used.size(); ++i) {
        const double share = static_cast<double>(total) * static_cast<double>(starts.size()) /
                             static_cast<double>(threads);
        if (starts.size() < threads && i > starts.back() && static_cast<double>(before) >= share) {
            starts.push_back(i);
        }
        before = SaturatingSum(before, layout.blocks[used[i]].unpackBytes);
    }
    DecodePlan plan;
    for (std::size_t g = 0; g < starts.size(); ++g) {
        const std::size_t endBlock = g + 1 < starts.size() ? starts[g + 1] : used.size();
        const std::size_t first = g == 0 ? 0 : firstItems[starts[g]];
        const std::size_t end = g + 1 < starts.size() ? firstItems[starts[g + 1]] : itemCount;
        plan.ranges.push_back({first, end});
        // A thread holds one block's decoder at a time.
        plan.dictionaryBytes = SaturatingSum(
            plan.dictionaryBytes,
            *std::max_element(dictionaries.begin() + starts[g], dictionaries.begin() + endBlock));
    }
    plan.fits = true;
    return plan;
}

}  // namespace tarn
