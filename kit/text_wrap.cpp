#include "kit/text_wrap.h"

namespace tarn::kit {
namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == 0x3000;
}

// Ideographs, kana, hangul and full-width forms: a line may break on either
// side of them, as these scripts put no blanks between words.
bool IsUnspaced(wchar_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Punctuation that belongs to the end of the text before it.
bool IsClosing(wchar_t c) {
    static constexpr std::wstring_view kClosing =
        L",.;:!?)]\u3001\u3002\uFF0C\uFF0E\uFF1B\uFF1A\uFF01\uFF1F\uFF09\u300B\u300D\u300F"
        L"\u3011\u201D\u2019";
    return kClosing.find(c) != std::wstring_view::npos;
}

// True when a line may end before text[i] (i > start of the paragraph).
bool MayBreakBefore(std::wstring_view text, size_t i) {
    if (IsClosing(text[i]) || IsBlank(text[i])) return false;
    wchar_t previous = text[i - 1];
    return IsBlank(previous) || IsUnspaced(previous) || IsUnspaced(text[i]);
}

void WrapParagraph(std::wstring_view text, const std::vector<int>& advances, size_t begin,
                   size_t end, int width, std::vector<LineSpan>& lines) {
    size_t start = begin;
    while (true) {
        int used = 0;
        size_t lastBreak = 0;  // 0: none found on this line yet
        size_t i = start;
        for (; i < end; ++i) {
            if (i > start && MayBreakBefore(text, i)) lastBreak = i;
            int advance = i < advances.size() ? advances[i] : 0;
            // Blanks may hang past the edge: they never force a break.
            if (used + advance > width && i > start && !IsBlank(text[i])) break;
            used += advance;
        }
        if (i >= end) {
            lines.push_back({start, end - start});
            return;
        }
        size_t cut = lastBreak > start ? lastBreak : i;
        size_t last = cut;
        while (last > start && IsBlank(text[last - 1]))
            --last;
        lines.push_back({start, last - start});
        start = cut;
        while (start < end && IsBlank(text[start]))
            ++start;
        if (start >= end) return;
    }
}

}  // namespace

std::vector<LineSpan> WrapLines(std::wstring_view text, const std::vector<int>& advances,
                                int width) {
    std::vector<LineSpan> lines;
    size_t begin = 0;
    while (true) {
        size_t feed = text.find(L'\n', begin);
        size_t end = feed == std::wstring_view::npos ? text.size() : feed;
        size_t contentEnd = end > begin && text[end - 1] == L'\r' ? end - 1 : end;
        if (contentEnd == begin) {
            lines.push_back({begin, 0});
        } else {
            WrapParagraph(text, advances, begin, contentEnd, width, lines);
        }
        if (feed == std::wstring_view::npos) return lines;
        begin = feed + 1;
    }
}

}  // namespace tarn::kit
