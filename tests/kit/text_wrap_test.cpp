#include "kit/text_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarn::kit {
namespace {

// Latin characters 1 unit wide and CJK ones 2, like a font whose ideographs
// are twice as wide as its letters.
std::vector<int> Advances(const std::wstring& text) {
    std::vector<int> advances;
    for (wchar_t c : text)
        advances.push_back(c >= 0x2E80 ? 2 : 1);
    return advances;
}

std::vector<std::wstring> Lines(const std::wstring& text, int width) {
    std::vector<std::wstring> lines;
    for (const LineSpan& span : WrapLines(text, Advances(text), width)) {
        lines.push_back(text.substr(span.start, span.length));
    }
    return lines;
}

TEST(WrapLines, BreaksWhereTheTextAllows) {
    struct Case {
        const wchar_t* text;
        int width;
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        {L"", 10, {L""}},
        {L"short", 10, {L"short"}},
        {L"exactly10!", 10, {L"exactly10!"}},
        // After blanks, which neither end nor start a line.
        {L"one two three", 8, {L"one two", L"three"}},
        {L"one   two", 4, {L"one", L"two"}},
        {L"a b", 1, {L"a", L"b"}},
        // A word wider than the line is cut where it overflows.
        {L"abcdefghij", 4, {L"abcd", L"efgh", L"ij"}},
        {L"ab abcdefgh", 4, {L"ab", L"abcd", L"efgh"}},
        // Line feeds end lines; a carriage return before one is dropped;
        // empty paragraphs stay as empty lines.
        {L"a\nb", 10, {L"a", L"b"}},
        {L"a\r\n\r\nb\n", 10, {L"a", L"", L"b", L""}},
        // Between ideographs, anywhere (each is 2 wide: 3 fit in 6).
        {L"一二三四五六七", 6, {L"一二三", L"四五六", L"七"}},
        // Closing punctuation stays with the text before it.
        {L"一二三，四五", 6, {L"一二", L"三，四", L"五"}},
        {L"ab cd.", 5, {L"ab", L"cd."}},
        // Mixed: Latin words keep together beside ideographs.
        {L"中文abc", 5, {L"中文", L"abc"}},
        // Leading blanks of a paragraph are kept as written.
        {L"  indented", 20, {L"  indented"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << ": "
                                        << std::string(c.text, c.text + wcslen(c.text)));
        EXPECT_EQ(Lines(c.text, c.width), c.lines);
    }
}

TEST(WrapLines, EveryCharacterButBreakBlanksLandsOnExactlyOneLine) {
    const std::wstring text =
        L"第一条 The licence is granted to you personally.\r\n\n"
        L"1.2 您勾选“同意”并开始安装，即表示您已阅读并接受本协议的全部条款。";
    for (int width : {1, 3, 7, 20, 200}) {
        SCOPED_TRACE(width);
        std::vector<LineSpan> lines = WrapLines(text, Advances(text), width);
        size_t next = 0;
        for (const LineSpan& line : lines) {
            ASSERT_GE(line.start, next);
            // Only blanks and line ends are skipped between lines.
            for (size_t i = next; i < line.start; ++i) {
                EXPECT_TRUE(text[i] == L' ' || text[i] == L'\r' || text[i] == L'\n') << i;
            }
            int used = 0;
            for (size_t i = line.start; i < line.start + line.length; ++i) {
                used += text[i] >= 0x2E80 ? 2 : 1;
            }
            // A line overflows only when one character alone is wider.
            if (line.length > 1) {
                EXPECT_LE(used, std::max(width, 2)) << line.start;
            }
            next = line.start + line.length;
        }
        EXPECT_EQ(next, text.size());
    }
}

}  // namespace
}  // namespace tarn::kit
