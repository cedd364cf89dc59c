/*
 * Turns scroll input into positions and positions into thumb geometry, with integers only and no
 * state. Each result that is a scroll position is held within the current range, so callers can
 * store it as it comes. ThumbFor and ScrollForThumbOffset are rough inverses and must agree on the
 * thumb's length, which is why the second asks the first for it.
 */
#include "kit/scroll_math.h"

#include <algorithm>

namespace tarn::kit {

int MaxScroll(int content, int view) {
    return std::max(0, content - view);
}

int ClampScroll(int position, int content, int view) {
    return std::clamp(position, 0, MaxScroll(content, view));
}

namespace {

// With a line of 20, a view of 200 steps 180, while a view of 30 steps 20 rather than 10.
int PageStep(int line, int view) {
    return std::max(line, view - line);
}

}  // namespace

int ScrollForKey(ScrollKey key, int position, int line, int content, int view) {
    switch (key) {
        case ScrollKey::kLineUp:
            position -= line;
            break;
        case ScrollKey::kLineDown:
            position += line;
            break;
        case ScrollKey::kPageUp:
            position -= PageStep(line, view);
            break;
        case ScrollKey::kPageDown:
            position += PageStep(line, view);
            break;
        case ScrollKey::kHome:
            position = 0;
            break;
        case ScrollKey::kEnd:
            position = MaxScroll(content, view);
            break;
    }
    return ClampScroll(position, content, view);
}

int ScrollForWheel(int delta, int linesPerNotch, int position, int line, int content, int view) {
    // Partial notches of precise wheels add up in proportion.
    long long step =
        linesPerNotch < 0 ? PageStep(line, view) : static_cast<long long>(linesPerNotch) * line;
    // Multiplying before dividing keeps partial notches: a delta of 30 at 3 lines of 20 moves -30
    // * 60 / 120 = -15.
    long long moved = -static_cast<long long>(delta) * step / 120;
    // The sum is bounded while still 64 bits wide, because a huge step would not survive the cast
    // to int.
    return ClampScroll(static_cast<int>(std::clamp<long long>(position + moved, -content, content)),
                       content, view);
}

ThumbSpan ThumbFor(int track, int minimum, int position, int content, int view) {
    if (track <= 0) return {};
    int most = MaxScroll(content, view);
    if (most == 0) return {0, track};
    // A track of 100, view of 200 and content of 800 give a length of 25. At position 300 of 600
    // the offset is 75 * 300 / 600 = 37.
    int length = static_cast<int>(static_cast<long long>(track) * view / content);
    length = std::min(track, std::max(length, minimum));
    int travel = track - length;
    int offset = static_cast<int>(static_cast<long long>(travel) *
                                  ClampScroll(position, content, view) / most);
    return {offset, length};
}

int ScrollForThumbOffset(int offset, int track, int minimum, int content, int view) {
    int most = MaxScroll(content, view);
    // The thumb's length does not depend on position, so 0 will do here.
    int travel = track - ThumbFor(track, minimum, 0, content, view).length;
    if (most == 0 || travel <= 0) return 0;
    offset = std::clamp(offset, 0, travel);
    return ClampScroll(
        static_cast<int>((static_cast<long long>(offset) * most + travel / 2) / travel), content,
        view);
}

int ScrollForTrackPress(int pressOffset, int track, int minimum, int position, int line,
                        int content, int view) {
    ThumbSpan thumb = ThumbFor(track, minimum, position, content, view);
    if (pressOffset < thumb.offset)
        return ScrollForKey(ScrollKey::kPageUp, position, line, content, view);
    if (pressOffset >= thumb.offset + thumb.length)
        return ScrollForKey(ScrollKey::kPageDown, position, line, content, view);
    return ClampScroll(position, content, view);
}

}  // namespace tarn::kit
