#include "install/dictionary_pool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace tarn {
namespace {

// What the pool took from and gave back to the system.
std::set<void*> g_outstanding;
std::size_t g_allocations = 0;

void* CountedAllocate(std::size_t size) {
    void* block = std::malloc(size);
    g_outstanding.insert(block);
    ++g_allocations;
    return block;
}

void CountedRelease(void* block) {
    g_outstanding.erase(block);
    std::free(block);
}

class DictionaryPoolTest : public testing::Test {
protected:
    void SetUp() override {
        g_outstanding.clear();
        g_allocations = 0;
    }
    void TearDown() override { EXPECT_TRUE(g_outstanding.empty()); }
};

constexpr std::size_t MiB = 1u << 20;

TEST_F(DictionaryPoolTest, ABlockGivenBackServesTheNextRequestThatFits) {
    DictionaryPool pool(&CountedAllocate, &CountedRelease);
    void* first = pool.Allocate(8 * MiB);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(pool.Release(first));
    EXPECT_EQ(pool.kept(), 1u);
    // The same size, then a smaller one: the kept block both times.
    EXPECT_EQ(pool.Allocate(8 * MiB), first);
    ASSERT_TRUE(pool.Release(first));
    EXPECT_EQ(pool.Allocate(6 * MiB), first);
    EXPECT_EQ(g_allocations, 1u);
    EXPECT_EQ(pool.reused(), 2u);
    ASSERT_TRUE(pool.Release(first));
    pool.ReleaseKept();
    EXPECT_EQ(pool.kept(), 0u);
}

TEST_F(DictionaryPoolTest, NeverHoldsMoreBlocksThanWereLiveAtOnce) {
    DictionaryPool pool(&CountedAllocate, &CountedRelease);
    // Two threads' dictionaries, both ended.
    void* a = pool.Allocate(4 * MiB);
    void* b = pool.Allocate(4 * MiB);
    ASSERT_TRUE(pool.Release(a));
    ASSERT_TRUE(pool.Release(b));
    EXPECT_EQ(g_outstanding.size(), 2u);
    // A larger dictionary fits neither: both go back before it is taken.
    void* large = pool.Allocate(16 * MiB);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(g_outstanding.size(), 1u);
    EXPECT_EQ(pool.kept(), 0u);
    ASSERT_TRUE(pool.Release(large));
}

TEST_F(DictionaryPoolTest, ABlockItDidNotHandOutIsLeftToTheCaller) {
    DictionaryPool pool(&CountedAllocate, &CountedRelease);
    int other = 0;
    EXPECT_FALSE(pool.Release(&other));
    void* block = pool.Allocate(2 * MiB);
    ASSERT_TRUE(pool.Release(block));
    // Taken back once: a second release is not its own to keep.
    EXPECT_FALSE(pool.Release(block));
    EXPECT_EQ(pool.kept(), 1u);
}  // the destructor gives the kept block back

}  // namespace
}  // namespace tarn
