/*
 * Splits an archive's items into ranges for the decoding threads and settles how many threads may
 * run within the memory limit. The item-to-block map is first reduced to runs of items sharing a
 * block, each with its first item and dictionary size. The thread count then starts from cores,
 * kMaxDecoders and the number of runs, and drops until the largest dictionaries fit. Unknown
 * layouts, invalid block numbers and counts that end at one thread all go through OneThread, whose
 * single range covers every item.
 */
#include "install/decode_plan.h"

#include <algorithm>
#include <functional>

namespace tarn {
namespace {

DecodePlan OneThread(std::size_t itemCount, std::uint64_t dictionaryBytes, std::uint64_t limit) {
    DecodePlan plan;
    plan.ranges.push_back({0, itemCount});
    plan.dictionaryBytes = dictionaryBytes;
    // The comparison comes first because the unsigned subtraction would wrap for a dictionary
    // above the limit. With a 512 MiB limit, 464 MiB still fits beside the 48 MiB overhead.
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
        // Only the last run is compared, so itemBlocks {-1, 0, 0, 1} gives used {0, 1} and
        // firstItems {1, 3}.
        if (used.empty() || used.back() != static_cast<std::size_t>(block)) {
            used.push_back(static_cast<std::size_t>(block));
            firstItems.push_back(item);
        }
    }
    std::vector<std::uint64_t> dictionaries;
    for (std::size_t block : used) {
        dictionaries.push_back(layout.blocks[block].dictionaryBytes);
    }
    const std::uint64_t largest =
        dictionaries.empty() ? 0 : *std::max_element(dictionaries.begin(), dictionaries.end());
    std::size_t threads = std::min<std::size_t>({std::max(cores, 1u), kMaxDecoders, used.size()});
    if (threads <= 1) return OneThread(itemCount, largest, limit);

    // Fewer threads until their largest possible dictionaries fit.
    std::vector<std::uint64_t> sorted = dictionaries;
    std::sort(sorted.begin(), sorted.end(), std::greater<std::uint64_t>());
    // Four 128 MiB dictionaries need 560 MiB with the overhead, past a 512 MiB limit; three need
    // 432 MiB and stay.
    for (; threads > 1; --threads) {
        std::uint64_t sum = kDecodeOverheadBytes;
        for (std::size_t i = 0; i < threads; ++i)
            sum = SaturatingSum(sum, sorted[i]);
        if (sum <= limit) break;
    }
    if (threads <= 1) return OneThread(itemCount, largest, limit);

    DecodePlan plan;
    plan.threads = threads;
    for (std::size_t b = 0; b < used.size(); ++b) {
        // Starting at 0 takes in leading items without data; later ones fall to the run before
        // them, so the ranges leave no gap.
        const std::size_t first = b == 0 ? 0 : firstItems[b];
        const std::size_t end = b + 1 < used.size() ? firstItems[b + 1] : itemCount;
        plan.ranges.push_back({first, end});
    }
    // Any of the blocks may be decoded side by side.
    for (std::size_t i = 0; i < threads; ++i)
        plan.dictionaryBytes = SaturatingSum(plan.dictionaryBytes, sorted[i]);
    plan.fits = true;
    return plan;
}

}  // namespace tarn
