#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tarn {
namespace {

// Called through a pointer the compiler cannot see through, so that every
// length reaches the linked memcpy instead of an inlined copy.
void* (*volatile copy)(void*, const void*, std::size_t) = &std::memcpy;

// Every length across each branch and into msvcrt's, from every alignment
// of both ends: exactly the range is written, with the source's bytes.
TEST(ShortCopy, CopiesExactlyTheRangeAtEveryLengthAndAlignment) {
    constexpr std::size_t kGuard = 80;
    for (std::size_t bytes = 0; bytes <= 200; ++bytes) {
        for (std::size_t from = 0; from < 8; ++from) {
            for (std::size_t to = 0; to < 8; ++to) {
                std::vector<unsigned char> source(bytes + 16);
                for (std::size_t i = 0; i < source.size(); ++i)
                    source[i] = static_cast<unsigned char>(i * 7 + 1);
                std::vector<unsigned char> target(bytes + 2 * kGuard, 0xEE);
                void* returned = copy(target.data() + kGuard + to, source.data() + from, bytes);
                ASSERT_EQ(returned, target.data() + kGuard + to);
                for (std::size_t i = 0; i < target.size(); ++i) {
                    const std::size_t start = kGuard + to;
                    const unsigned char expected =
                        i >= start && i < start + bytes ? source[from + i - start] : 0xEE;
                    ASSERT_EQ(target[i], expected)
                        << "length " << bytes << ", source offset " << from << ", target offset "
                        << to << ", byte " << i;
                }
            }
        }
    }
}

// The program's memcpy is its own code, not a jump into msvcrt.dll: a link
// that let the import library answer the name would lose the short path.
TEST(ShortCopy, ProgramLinksItsOwnMemcpy) {
    const auto* code = reinterpret_cast<const unsigned char*>(&std::memcpy);
    HMODULE holder = nullptr;
    ASSERT_TRUE(::GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(code), &holder));
    EXPECT_EQ(holder, ::GetModuleHandleW(nullptr));
    const bool importThunk = code[0] == 0xFF && code[1] == 0x25;
    EXPECT_FALSE(importThunk);
}

}  // namespace
}  // namespace tarn
