#include "system/settings_path.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

struct DecodeCase {
    const wchar_t* text;
    const wchar_t* decoded;
};

TEST(DecodeSettingsPathTest, DecodesTheProductsEscapes) {
    const DecodeCase cases[] = {
        {L"", L""},
        {L"D:\\Data\\TarnTools9\\", L"D:\\Data\\TarnTools9\\"},
        {L"D:/Data/TarnTools9/", L"D:\\Data\\TarnTools9\\"},
        {L"D:\\\\Data\\\\TarnTools9\\\\", L"D:\\Data\\TarnTools9\\"},
        // Pairs are taken left to right without overlap.
        {L"a\\\\\\b", L"a\\\\b"},
        {L"a\\\\\\\\b", L"a\\\\b"},
        {L"a//b", L"a\\\\b"},
        // An escape's backslash is not a separator; an undoubled pair can
        // start an escape.
        {L"D:\\\\x4e2d\\x6587/", L"D:\u4e2d\u6587\\"},
        {L"D:/\\x4e2d/", L"D:\\\u4e2d\\"},
        {L"D:/\\x4E2D", L"D:\\\u4e2d"},
        {L"\\x4e2d\\x4e2d", L"\u4e2d\u4e2d"},
        {L"\\x00410", L"A0"},
        // Not an escape: stays as written.
        {L"D:\\xbox\\", L"D:\\xbox\\"},
        {L"D:\\X4e2d", L"D:\\X4e2d"},
        {L"D:\\x4e2g", L"D:\\x4e2g"},
        {L"D:\\x-4e2", L"D:\\x-4e2"},
        // Cut short by the end of the text.
        {L"D:\\x4e2", L"D:\\x4e2"},
        {L"D:\\x", L"D:\\x"},
        {L"D:\\", L"D:\\"},
        {L"\\", L"\\"},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(DecodeSettingsPath(c.text), c.decoded)
            << "text: " << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(DecodeSettingsPathTest, ReadsNothingPastTheEndOfItsInput) {
    // The text is the start of a buffer whose rest would complete the escape.
    const wchar_t buffer[] = L"C:\\x4e2d";
    EXPECT_EQ(DecodeSettingsPath(std::wstring_view(buffer, 6)), L"C:\\x4e");
    EXPECT_EQ(DecodeSettingsPath(std::wstring_view(buffer, 8)), L"C:\u4e2d");
}

}  // namespace
}  // namespace tarn
