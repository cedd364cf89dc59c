// The arithmetic of a vertically scrolled view and its scroll bar, in device
// pixels: how far a key, a wheel turn or a drag moves it, and where the thumb
// sits.
#pragma once

namespace tarn::kit {

// The farthest the view can scroll: 0 when everything fits.
int MaxScroll(int content, int view);
// position held within [0, MaxScroll].
int ClampScroll(int position, int content, int view);

enum class ScrollKey { kLineUp, kLineDown, kPageUp, kPageDown, kHome, kEnd };

// A page keeps one line of the previous page in sight, and moves at least a
// line when the view is hardly taller than one.
int ScrollForKey(ScrollKey key, int position, int line, int content, int view);

// delta in WHEEL_DELTA units (120 a notch, positive away from the user, which
// scrolls up); linesPerNotch from the system setting, negative meaning a page.
int ScrollForWheel(int delta, int linesPerNotch, int position, int line, int content, int view);

// The thumb's offset from the track's top and its length; never shorter than
// minimum (unless the track is), and the whole track when all fits.
struct ThumbSpan {
    int offset = 0;
    int length = 0;
    bool operator==(const ThumbSpan& other) const {
        return offset == other.offset && length == other.length;
    }
};
ThumbSpan ThumbFor(int track, int minimum, int position, int content, int view);

// The position that puts the thumb's top at offset (a drag), rounded to the
// nearest pixel of content and clamped.
int ScrollForThumbOffset(int offset, int track, int minimum, int content, int view);

// A press on the track above or below the thumb moves a page towards it.
int ScrollForTrackPress(int pressOffset, int track, int minimum, int position, int line,
                        int content, int view);

}  // namespace tarn::kit
