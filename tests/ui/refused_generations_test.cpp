#include "ui/refused_generations.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(RefusedGenerations, NamesTheMaskedGenerationsInRemovalOrder) {
    const std::wstring v8x86 = L"\u9e70\u96bc\u52a9\u74068.0(32\u4f4d)";
    const std::wstring v8x64 = L"\u9e70\u96bc\u52a9\u74068.0(64\u4f4d)";
    const std::wstring v7 = L"\u9e70\u96bc\u52a9\u74067.0";
    struct Case {
        unsigned mask;
        std::wstring names;
    };
    const Case cases[] = {
        {0u, L""},
        {1u, v8x86},
        {2u, v8x64},
        {4u, v7},
        {5u, v8x86 + L" / " + v7},
        {7u, v8x86 + L" / " + v8x64 + L" / " + v7},
        // Places beyond the three generations name nothing.
        {8u | 2u, v8x64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(RefusedGenerationNames(c.mask, L" / "), c.names);
    }
}

TEST(RefusedGenerations, ListsAreJoinedAsEachLanguageWritesThem) {
    EXPECT_EQ(ListSeparator(L"zh_CN"), L"\u3001");
    EXPECT_EQ(ListSeparator(L"en_US"), L", ");
}

}  // namespace
}  // namespace tarn
