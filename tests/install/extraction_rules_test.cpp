/*
 * Pins down the small rules that extraction applies to each archive item: where it may be written,
 * which names Windows would treat specially, which time and read-only state it gets, and how
 * progress is shown. Each test walks a table of inputs and expected results, so a new edge case is
 * one more row. The functions are called with plain values, and no file is created.
 */
#include "install/extraction_rules.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// Either kind of slash counts as a separator at the end, and slashes inside the text stay as they
// are. The backslash matters for D:, which alone means the current folder of that drive and not
// its root.
TEST(ExtractionFolderText, AppendsABackslashUnlessASeparatorEndsIt) {
    const struct {
        const wchar_t* folder;
        const wchar_t* expected;
    } rows[] = {
        {L"C:\\Program Files\\TarnTools9", L"C:\\Program Files\\TarnTools9\\"},
        {L"C:\\Program Files\\TarnTools9\\", L"C:\\Program Files\\TarnTools9\\"},
        {L"C:/Program Files/TarnTools9/", L"C:/Program Files/TarnTools9/"},
        {L"D:", L"D:\\"},
        {L"", L"\\"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ExtractionFolderText(row.folder), row.expected) << row.folder;
    }
}

// The stored path is judged component by component after both slash kinds are taken as separators.
// One trailing slash, as folder items carry, is dropped, but a lone slash leaves nothing and is
// refused. A ".." is refused even where the path would stay inside, as in a\.., while dots within
// a name such as ..b are allowed. A colon is refused anywhere, which covers drives and named
// streams alike.
TEST(WindowsItemPath, TurnsSeparatorsAndRefusesPathsLeavingTheFolder) {
    const struct {
        const wchar_t* stored;
        const wchar_t* expected;  // nullptr: refused
    } rows[] = {
        {L"readme.txt", L"readme.txt"},
        {L"a/b/c/deep.txt", L"a\\b\\c\\deep.txt"},
        {L"a\\b/c", L"a\\b\\c"},
        {L"empty/", L"empty"},
        {L"\u63d2\u4ef6/\u8bf4\u660e.txt", L"\u63d2\u4ef6\\\u8bf4\u660e.txt"},
        {L"a/..b/c..d", L"a\\..b\\c..d"},
        {L"bin/console.txt", L"bin\\console.txt"},
        {L"", nullptr},
        {L"/", nullptr},
        {L"/etc/passwd", nullptr},
        {L"\\\\server\\share\\x", nullptr},
        {L"C:\\Windows\\x.dll", nullptr},
        {L"C:x.dll", nullptr},
        {L"a.txt:stream", nullptr},
        {L"..", nullptr},
        {L"../x", nullptr},
        {L"a/../../x", nullptr},
        {L"a\\..", nullptr},
        {L"a/./b", nullptr},
        {L"a//b", nullptr},
        {L"bin/nul.txt", nullptr},
        {L"Con.tar.gz/readme.txt", nullptr},
        {L"a/c..", nullptr},
        {L"folder./x", nullptr},
        {L"name ", nullptr},
    };
    for (const auto& row : rows) {
        const std::optional<std::wstring> path = WindowsItemPath(row.stored);
        if (row.expected) {
            // ASSERT and not EXPECT, because reading an empty optional on the next line would be
            // undefined.
            ASSERT_TRUE(path.has_value()) << row.stored;
            EXPECT_EQ(*path, row.expected);
        } else {
            EXPECT_FALSE(path.has_value()) << row.stored;
        }
    }
}

// A device name is compared without regard to case and only up to the first dot, with spaces
// before that dot ignored: "nul .txt" is still NUL. COM and LPT need exactly one more character, a
// digit or superscript one to three, so COM10, COM and superscript four pass. Names ending in a
// dot or space are refused since Windows strips those, and two stored names could then meet in one
// file.
TEST(IsRefusedComponent, DevicesAndNamesWindowsWouldStrip) {
    const struct {
        const wchar_t* component;
        bool refused;
    } rows[] = {
        {L"CON", true},
        {L"con", true},
        {L"Prn", true},
        {L"aux", true},
        {L"NUL", true},
        {L"nul.txt", true},
        {L"Con.tar.gz", true},
        {L"nul .txt", true},
        {L"CONIN$", true},
        {L"conout$.log", true},
        {L"COM1", true},
        {L"com9.dat", true},
        {L"COM0", true},
        {L"LPT1", true},
        {L"lpt9", true},
        {L"LPT0.txt", true},
        {L"COM\u00b9", true},
        {L"lpt\u00b2.txt", true},
        {L"COM\u00b3", true},
        {L"file.", true},
        {L"file ", true},
        {L".", true},
        {L"..", true},
        {L"...", true},
        {L"", true},
        {L"CONSOLE", false},
        {L"console.txt", false},
        {L"NULL", false},
        {L"nul_", false},
        {L"xnul.txt", false},
        {L"COM10", false},
        {L"COM", false},
        {L"LPT", false},
        {L"COM\u2074", false},
        {L"COMA", false},
        {L".nul", false},
        {L".gitignore", false},
        {L" lead", false},
        {L"a.b", false},
        {L"\u8bf4\u660e.txt", false},
        {L"\uff2e\uff35\uff2c", false},  // full-width letters are no device
    };
    for (const auto& row : rows) {
        EXPECT_EQ(IsRefusedComponent(row.component), row.refused) << row.component;
    }
}

// Folding goes character by character and keeps accents: small iota with tonos matches its own
// capital U+038A but not the plain capital iota U+0399. Trailing spaces are kept too, so
// "readme.txt " is a different path.
TEST(CaseFoldedPath, PathsDifferingOnlyInCaseFoldAlike) {
    const struct {
        const wchar_t* first;
        const wchar_t* second;
        bool same;
    } rows[] = {
        {L"readme.txt", L"README.TXT", true},
        {L"Bin\\App.exe", L"bin\\app.EXE", true},
        {L"\u00c4rger\\\u00e9t\u00e9.txt", L"\u00e4RGER\\\u00c9T\u00c9.TXT", true},
        {L"\u03c3\u03bf\u03c6\u03af\u03b1", L"\u03a3\u039f\u03a6\u038a\u0391", true},
        {L"\u03c3\u03bf\u03c6\u03af\u03b1", L"\u03a3\u039f\u03a6\u0399\u0391", false},
        {L"\u63d2\u4ef6\\\u8bf4\u660e.txt", L"\u63d2\u4ef6\\\u8bf4\u660e.txt", true},
        {L"readme.txt", L"readme.txt ", false},
        {L"a\\b", L"a\\c", false},
        {L"", L"", true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CaseFoldedPath(row.first) == CaseFoldedPath(row.second), row.same)
            << row.first << " " << row.second;
    }
    // Folding neither adds nor drops characters here: the eleven of the input come back as eleven.
    EXPECT_EQ(CaseFoldedPath(L"Bin\\app.exe").size(), 11u);
}

// The result is seconds * 10^7 + nanoseconds / 100 + 116444736000000000, the ticks between 1601
// and 1970. For 1614834367 s and 123456700 ns that is 132593079671234567, and the division drops
// the last 99 ns of the next row. Second -11644473600 is tick 0 and the earliest time allowed.
// Nanoseconds must lie in 0 to 999999999, and seconds too large for the multiplication are
// refused, not wrapped.
TEST(FileTimeFromUnix, CountsHundredsOfNanosecondsSince1601) {
    const struct {
        std::int64_t seconds;
        long nanoseconds;
        bool valid;
        std::uint64_t ticks;
    } rows[] = {
        {0, 0, true, 116444736000000000ULL},
        {1614834367, 123456700, true, 132593079671234567ULL},
        {1614834367, 123456799, true, 132593079671234567ULL},
        {4071006245, 0, true, 157154798450000000ULL},
        {-11644473600LL, 0, true, 0},
        {-11644473601LL, 0, false, 0},
        {0, -1, false, 0},
        {0, 1000000000L, false, 0},
        {INT64_MAX / 2, 0, false, 0},
    };
    for (const auto& row : rows) {
        const std::optional<FILETIME> time = FileTimeFromUnix(row.seconds, row.nanoseconds);
        ASSERT_EQ(time.has_value(), row.valid) << row.seconds;
        // Rows that expect a refusal have no ticks to compare.
        if (!time) continue;
        // FILETIME holds the count as two 32-bit halves. The high half is widened before the
        // shift, since shifting a 32-bit value by 32 is undefined.
        const std::uint64_t ticks =
            (static_cast<std::uint64_t>(time->dwHighDateTime) << 32) | time->dwLowDateTime;
        EXPECT_EQ(ticks, row.ticks) << row.seconds;
    }
}

// One write bit for owner, group or others is enough to make the item writable: 0464 has the
// group's and 0442 the others'. The file type bits above the permissions, as in 040555 for a
// folder, play no part.
TEST(IsReadOnlyMode, ReadOnlyWhenNobodyMayWrite) {
    const struct {
        unsigned mode;
        bool readOnly;
    } rows[] = {
        {0100444, true},  {0100644, false}, {0100666, false}, {0100400, true},
        {0100464, false}, {0100442, false}, {040555, true},   {040777, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(IsReadOnlyMode(row.mode), row.readOnly) << std::oct << row.mode;
    }
}

// The value is start + 60 * done / count, worked out afresh for each item: 120 of 240 from 5 gives
// 35.
TEST(ProgressAfterItems, SixtyPointsSpreadOverTheItemsFromFive) {
    // Adding 60/n to a float n times would end a hair below 65 for some
    // counts (11, 18), and the window would show 64.
    const struct {
        std::uint32_t count;
        float first;
    } rows[] = {
        {1, 65.0f}, {3, 25.0f}, {11, 10.454545f}, {18, 8.333333f}, {120, 5.5f}, {4400, 5.013636f},
    };
    for (const auto& row : rows) {
        EXPECT_FLOAT_EQ(ProgressAfterItems(5.0, 1, row.count), row.first) << row.count;
        // Compared exactly, not within a tolerance, because a value just under 65 would be shown
        // as 64.
        EXPECT_EQ(ProgressAfterItems(5.0, row.count, row.count), 65.0f) << row.count;
        float previous = 5.0f;
        for (std::uint32_t done = 1; done <= row.count; ++done) {
            const float now = ProgressAfterItems(5.0, done, row.count);
            // Each finished item must move the value, even at 4400 items where a step is only
            // about 0.0136.
            EXPECT_GT(now, previous) << row.count << " " << done;
            previous = now;
        }
    }
    EXPECT_EQ(ProgressAfterItems(5.0, 120, 240), 35.0f);
    // No items at all: the start value comes back and nothing is divided by zero.
    EXPECT_EQ(ProgressAfterItems(5.0, 0, 0), 5.0f);
}

// Percentages are cut to whole numbers, not rounded: 6.0 to 6.5 shows nothing new, while 5.99 to
// 6.0 does.
TEST(ShowsAnotherPercent, OnlyAChangedWholePercentage) {
    const struct {
        float before;
        float after;
        bool shows;
    } rows[] = {
        {5.0f, 5.013636f, false}, {5.99f, 6.0f, true},        {6.0f, 6.5f, false},
        {64.5f, 65.0f, true},     {0.0f, 5.0f, true},         {65.0f, 65.0f, false},
        {99.9f, 100.0f, true},    {10.454545f, 10.9f, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ShowsAnotherPercent(row.before, row.after), row.shows)
            << row.before << " -> " << row.after;
    }
}

}  // namespace
}  // namespace tarn
