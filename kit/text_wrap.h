// Where a plain text breaks into lines at a given width, decided from the
// advance of each character so that it can be checked without a device.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tarn::kit {

// One line: the characters [start, start + length) of the text, without the
// line feed that ended it or the blanks at which it wrapped.
struct LineSpan {
    size_t start = 0;
    size_t length = 0;
    bool operator==(const LineSpan& other) const {
        return start == other.start && length == other.length;
    }
};

// Breaks at line feeds (a carriage return before one is dropped) and wraps
// each paragraph greedily within width: after blanks, or between characters
// of scripts written without blanks (CJK), never before closing punctuation;
// a word wider than the line is cut where it overflows. advances holds one
// width per character of text. An empty text is one empty line.
std::vector<LineSpan> WrapLines(std::wstring_view text, const std::vector<int>& advances,
                                int width);

}  // namespace tarn::kit
