/*
 * Checks how PlanDecoding splits an archive's items into ranges for decoding threads. Layout
 * builds small archives, and the tables pair each one with a memory limit and the plan expected
 * from it. A range covers whole blocks, and the dictionaries that may be live together must fit
 * the limit after 48 MiB of overhead. Where the layout gives no basis for a split, the plan is one
 * range over all items.
 */
#include "install/decode_plan.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// Unsigned 64-bit, because 4096 * MiB in the refusal table is 2^32 and would wrap to 0 in 32 bits.
constexpr std::uint64_t MiB = 1ull << 20;
// With this value the planner's own ceiling of 512 MiB is what binds.
constexpr std::uint64_t kNoLimit = UINT64_MAX;

// Blocks of the given unpacked sizes and dictionaries, each holding two
// items, after three items without data.
ArchiveLayout Layout(std::vector<std::uint64_t> unpacked, std::vector<std::uint64_t> dictionaries) {
    ArchiveLayout layout;
    layout.itemBlocks = {-1, -1, -1};
    // Both vectors are read at the same index, so dictionaries needs an entry for each unpacked
    // size. Two sizes give itemBlocks {-1, -1, -1, 0, 0, 1, 1}, where -1 marks an item without
    // data.
    for (std::size_t i = 0; i < unpacked.size(); ++i) {
        layout.blocks.push_back({unpacked[i], dictionaries[i]});
        layout.itemBlocks.push_back(static_cast<std::int32_t>(i));
        layout.itemBlocks.push_back(static_cast<std::int32_t>(i));
    }
    return layout;
}

TEST(DecodePlan, HandsOutWholeBlocksToAsManyThreadsAsTheCoresAndMemoryAllow) {
    // Layout() items: three without data, then two per block.
    const std::vector<ItemRange> twoBlocks{{0, 5}, {5, 7}};
    // The second number of a range is one past its last item. The leading items without data join
    // block 0, which makes the first range five items long and the later ones two.
    const std::vector<ItemRange> fourBlocks{{0, 5}, {5, 7}, {7, 9}, {9, 11}};
    const struct {
        const char* why;
        ArchiveLayout layout;
        unsigned cores;
        std::uint64_t limit;
        std::vector<ItemRange> ranges;
        std::size_t threads;
        // The largest dictionaries that can be live at once, one per thread, added up: 16, 64, 32
        // and 64 MiB on two threads give 64 + 64 = 128 MiB.
        std::uint64_t dictionaryBytes;
    } rows[] = {
        {"one block: one thread",
         Layout({400 * MiB}, {64 * MiB}),
         2,
         kNoLimit,
         {{0, 5}},
         1,
         64 * MiB},
        {"four equal blocks on two cores",
         Layout({100 * MiB, 100 * MiB, 100 * MiB, 100 * MiB},
                {64 * MiB, 64 * MiB, 64 * MiB, 64 * MiB}),
         2, kNoLimit, fourBlocks, 2, 128 * MiB},
        {"one core: all blocks on one thread",
         Layout({100 * MiB, 100 * MiB}, {16 * MiB, 16 * MiB}),
         1,
         kNoLimit,
         {{0, 7}},
         1,
         16 * MiB},
        {"more cores than blocks", Layout({100 * MiB, 100 * MiB}, {16 * MiB, 16 * MiB}), 8,
         kNoLimit, twoBlocks, 2, 32 * MiB},
        {"at most four threads",
         Layout({10 * MiB, 10 * MiB, 10 * MiB, 10 * MiB, 10 * MiB, 10 * MiB, 10 * MiB, 10 * MiB},
                {MiB, MiB, MiB, MiB, MiB, MiB, MiB, MiB}),
         16,
         kNoLimit,
         {{0, 5}, {5, 7}, {7, 9}, {9, 11}, {11, 13}, {13, 15}, {15, 17}, {17, 19}},
         4,
         4 * MiB},
        {"blocks of unequal sizes and dictionaries: the largest two may meet",
         Layout({300 * MiB, 100 * MiB, 100 * MiB, 100 * MiB},
                {16 * MiB, 64 * MiB, 32 * MiB, 64 * MiB}),
         2, kNoLimit, fourBlocks, 2, 128 * MiB},
        {"two dictionaries pass the limit: one thread",
         Layout({100 * MiB, 100 * MiB}, {64 * MiB, 64 * MiB}),
         2,
         48 * MiB + 100 * MiB,
         {{0, 7}},
         1,
         64 * MiB},
        {"two dictionaries just fit the limit",
         Layout({100 * MiB, 100 * MiB}, {64 * MiB, 64 * MiB}), 2, 48 * MiB + 128 * MiB, twoBlocks,
         2, 128 * MiB},
        {"a larger limit is held to 512 MiB",
         Layout({100 * MiB, 100 * MiB}, {256 * MiB, 256 * MiB}),
         2,
         kNoLimit,
         {{0, 7}},
         1,
         256 * MiB},
    };
    for (const auto& row : rows) {
        // The item count passed is the length of itemBlocks. A count that disagrees with it would
        // make the planner give up splitting.
        const DecodePlan plan =
            PlanDecoding(row.layout, row.layout.itemBlocks.size(), row.cores, row.limit);
        EXPECT_TRUE(plan.fits) << row.why;
        EXPECT_EQ(plan.ranges, row.ranges) << row.why;
        EXPECT_EQ(plan.threads, row.threads) << row.why;
        EXPECT_EQ(plan.dictionaryBytes, row.dictionaryBytes) << row.why;
    }
}

// One dictionary plus the overhead must stay within the lower of the given limit and 512 MiB, so
// 464 MiB fits exactly. With a limit of 56 MiB the 16 MiB dictionary is refused although the 2 MiB
// one would fit. A limit of 40 MiB fails even with a dictionary of 0, so taking off the overhead
// must not wrap around.
TEST(DecodePlan, RefusesADictionaryThatNoThreadCanHave) {
    const struct {
        const char* why;
        ArchiveLayout layout;
        std::uint64_t limit;
        bool fits;
    } rows[] = {
        {"4 GiB", Layout({MiB}, {4096 * MiB}), kNoLimit, false},
        {"512 MiB less the overhead", Layout({MiB}, {464 * MiB}), kNoLimit, true},
        {"a byte more", Layout({MiB}, {464 * MiB + 1}), kNoLimit, false},
        {"a small limit", Layout({MiB, MiB}, {16 * MiB, 2 * MiB}), 48 * MiB + 8 * MiB, false},
        {"a limit below the overhead", Layout({MiB}, {0}), 40 * MiB, false},
    };
    for (const auto& row : rows) {
        const DecodePlan plan =
            PlanDecoding(row.layout, row.layout.itemBlocks.size(), 2, row.limit);
        EXPECT_EQ(plan.fits, row.fits) << row.why;
        // A refused plan still carries ranges, so their presence says nothing about whether it
        // fits.
        EXPECT_FALSE(plan.ranges.empty()) << row.why;
    }
}

TEST(DecodePlan, DecodesAnArchiveItCannotReadOnOneThread) {
    // No blocks and no item list, yet twelve items to decode: they form one range and the plan
    // still counts as fitting.
    ArchiveLayout unread;
    DecodePlan plan = PlanDecoding(unread, 12, 2, kNoLimit);
    EXPECT_TRUE(plan.fits);
    EXPECT_EQ(plan.ranges, (std::vector<ItemRange>{{0, 12}}));

    // The header lists other items than the reader finds.
    const ArchiveLayout other = Layout({MiB, MiB}, {MiB, MiB});
    // The layout knows seven items and the caller names eight, so the block numbers cannot be
    // matched to items and the range becomes {0, 8}.
    plan = PlanDecoding(other, other.itemBlocks.size() + 1, 2, kNoLimit);
    EXPECT_EQ(plan.ranges, (std::vector<ItemRange>{{0, other.itemBlocks.size() + 1}}));

    // Only items without data.
    ArchiveLayout empty;
    empty.blocks.push_back({0, 0});
    empty.itemBlocks = {-1, -1};
    plan = PlanDecoding(empty, 2, 2, kNoLimit);
    EXPECT_EQ(plan.ranges, (std::vector<ItemRange>{{0, 2}}));
}

}  // namespace
}  // namespace tarn
