/*
 * Checks the text helpers that join, trim and compare paths.
 */
#include "system/path_text.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(PathText, JoinAndTrailingBackslashes) {
    // Backslashes on both sides of the seam shrink to exactly one, and an empty name still leaves
    // the folder with its trailing backslash.
    const std::tuple<const wchar_t*, const wchar_t*, const wchar_t*> joins[] = {
        {L"C:\\a", L"b.txt", L"C:\\a\\b.txt"},
        {L"C:\\a\\", L"b.txt", L"C:\\a\\b.txt"},
        {L"C:\\a\\", L"\\cache\\binds.cfg", L"C:\\a\\cache\\binds.cfg"},
        {L"C:\\a\\\\", L"\\\\b", L"C:\\a\\b"},
        {L"C:\\a", L"", L"C:\\a\\"},
    };
    for (const auto& [folder, name, joined] : joins)
        EXPECT_EQ(JoinPath(folder, name), joined);
    EXPECT_EQ(WithTrailingBackslash(L"C:\\a"), L"C:\\a\\");
    EXPECT_EQ(WithTrailingBackslash(L"C:\\a\\\\"), L"C:\\a\\");
    EXPECT_EQ(WithoutTrailingBackslash(L"C:\\a\\\\"), L"C:\\a");
    // Nothing but backslashes leaves an empty text.
    EXPECT_EQ(WithoutTrailingBackslash(L"\\\\"), L"");
}

// Case is ignored for accented letters too. A trailing backslash makes a difference, so callers
// must bring both paths to one form first.
TEST(PathText, SamePathIgnoresCaseOnly) {
    EXPECT_TRUE(SamePath(L"C:\\Program Files", L"c:\\PROGRAM FILES"));
    EXPECT_TRUE(SamePath(L"D:\\\u00c9t\u00e9", L"d:\\\u00e9T\u00c9"));
    EXPECT_FALSE(SamePath(L"C:\\Program Files", L"C:\\Program Files\\"));
    EXPECT_FALSE(SamePath(L"C:\\a", L"C:\\b"));
}

}  // namespace
}  // namespace tarn
