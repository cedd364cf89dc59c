/*
 * Checks how program paths are brought to one full, lower-case form and then compared. A path that
 * would need more than 259 characters normalises to empty, and empty paths match nothing, so a
 * path that cannot be resolved is never taken for another. CurrentFolder supplies a known starting
 * point for the relative paths, and the last tests apply the same limit to the question whether a
 * program lies directly in a folder.
 */
#include "system/program_path.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace tarn {
namespace {

// Makes folder the current folder for the life of the object.
class CurrentFolder {
public:
    // The current folder belongs to the whole process, so the old one is saved before the change.
    // A constructor cannot report a failed assertion to its test, which is why the result is kept
    // for changed().
    explicit CurrentFolder(const wchar_t* folder) {
        ::GetCurrentDirectoryW(MAX_PATH, saved_);
        changed_ = ::SetCurrentDirectoryW(folder) != FALSE;
    }
    ~CurrentFolder() { ::SetCurrentDirectoryW(saved_); }
    bool changed() const { return changed_; }

private:
    wchar_t saved_[MAX_PATH] = {};
    bool changed_ = false;
};

// NormalizeProgramPath works in place; taking the path by value lets the tests pass literals.
std::wstring Normalized(std::wstring path) {
    NormalizeProgramPath(path);
    return path;
}

TEST(NormalizeProgramPathTest, GivesTheFullPathInLowerCase) {
    struct Case {
        const wchar_t* path;
        const wchar_t* normalized;
    };
    // In the second row the slashes become backslashes, "." drops out and "Old/.." cancels itself,
    // which leaves c:\\tarn\\tarntools.exe. Lower case reaches beyond ASCII, and empty stays
    // empty.
    const Case cases[] = {
        {L"C:\\Program Files\\TarnTools9\\TarnTools.exe",
         L"c:\\program files\\tarntools9\\tarntools.exe"},
        {L"C:/Tarn/./Old/../TarnTools.EXE", L"c:\\tarn\\tarntools.exe"},
        {L"C:\\\u00c4RGER\\T.exe", L"c:\\\u00e4rger\\t.exe"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Normalized(c.path), c.normalized) << c.path;
}

TEST(NormalizeProgramPathTest, ResolvesRelativePathsAgainstTheCurrentFolder) {
    CurrentFolder current(L"C:\\windows\\system32");
    ASSERT_TRUE(current.changed());
    // The ".." takes away system32, so the path continues from c:\\windows.
    EXPECT_EQ(Normalized(L"..\\Tarn\\TarnTools.exe"), L"c:\\windows\\tarn\\tarntools.exe");
    EXPECT_EQ(Normalized(L"TarnTools.exe"), L"c:\\windows\\system32\\tarntools.exe");
}

TEST(NormalizeProgramPathTest, PathsOfTwoHundredSixtyCharactersOrMoreComeOutEmpty) {
    const std::wstring prefix = L"C:\\";
    // The prefix has 3 characters, so 256 letters make 259. With the terminating null that fills
    // MAX_PATH, which is 260.
    const std::wstring longest = prefix + std::wstring(259 - prefix.size(), L'a');
    EXPECT_EQ(Normalized(longest).size(), 259u);
    EXPECT_EQ(Normalized(longest + L"a"), L"");
    EXPECT_EQ(Normalized(prefix + std::wstring(400, L'a')), L"");
    // Short as given, too long once resolved against the current folder.
    CurrentFolder current(L"C:\\windows\\system32");
    ASSERT_TRUE(current.changed());
    // The current folder has 19 characters and a backslash follows it: 20 + 239 = 259 still fits,
    // while 240 letters give 260 and come out empty.
    EXPECT_EQ(Normalized(std::wstring(239, L'b')).size(), 259u);
    EXPECT_EQ(Normalized(std::wstring(240, L'b')), L"");
}

TEST(SameProgramPathTest, EmptyPathsNeverMatch) {
    EXPECT_TRUE(SameProgramPath(L"c:\\tarn\\tarntools.exe", L"c:\\tarn\\tarntools.exe"));
    EXPECT_TRUE(SameProgramPath(L"c:\\tarn\\tarntools.exe", L"C:\\Tarn\\TarnTools.exe"));
    EXPECT_FALSE(SameProgramPath(L"c:\\tarn\\tarntools.exe", L"c:\\tarn2\\tarntools.exe"));
    // Equal texts, yet no match: empty stands for a path that could not be normalised.
    EXPECT_FALSE(SameProgramPath(L"", L""));
    // Two over-long paths both normalise to empty and still do not match.
    EXPECT_FALSE(
        SameProgramPath(Normalized(std::wstring(300, L'a')), Normalized(std::wstring(301, L'b'))));
}

TEST(SameProgramNameTest, IgnoresLetterCaseOnly) {
    EXPECT_TRUE(SameProgramName(L"TarnTools.exe", L"tarntools.EXE"));
    EXPECT_TRUE(SameProgramName(L"\u00c4.exe", L"\u00e4.EXE"));
    // A trailing space counts as part of the name.
    EXPECT_FALSE(SameProgramName(L"TarnTools.exe", L"TarnTools.exe "));
    EXPECT_FALSE(SameProgramName(L"TarnTools.exe", L"TarnTool.exe"));
}

TEST(LiesDirectlyInFolderTest, MatchesOnlyProgramsDirectlyInTheFolderInAnyCase) {
    struct Case {
        const wchar_t* folder;
        const wchar_t* programPath;
        bool matches;
    };
    // The folder is resolved before the comparison, so "Sub\\.." drops out. C:\\Tar is a prefix of
    // the program path as text but not as a folder, and a path that ends in a backslash names no
    // program.
    const Case cases[] = {
        {L"C:\\Tarn", L"C:\\Tarn\\TarnTools.exe", true},
        {L"C:\\Tarn\\", L"C:\\Tarn\\TarnTools.exe", true},
        {L"C:\\Tarn\\Sub\\..", L"C:\\Tarn\\TarnTools.exe", true},
        {L"C:\\Tarn\\.", L"C:\\Tarn\\TarnTools.exe", true},
        // The system may report the path in other capitals than the folder
        // the installer was given; Windows treats both as one folder.
        {L"c:\\TARN\\", L"C:\\Tarn\\TarnTools.exe", true},
        {L"C:\\\u00c4rger", L"C:\\\u00e4RGER\\TarnTools.exe", true},
        {L"C:\\Tarn", L"C:\\Tarn\\Sub\\TarnTools.exe", false},
        {L"C:\\Tarn\\Sub", L"C:\\Tarn\\TarnTools.exe", false},
        {L"C:\\Tar", L"C:\\Tarn\\TarnTools.exe", false},
        {L"", L"C:\\Tarn\\TarnTools.exe", false},
        {L"C:\\Tarn", L"C:\\Tarn\\", false},
        {L"C:\\Tarn", L"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LiesDirectlyInFolder(c.folder, c.programPath), c.matches)
            << c.folder << " / " << c.programPath;
    }
}

TEST(LiesDirectlyInFolderTest, ProgramPathsOfUpTo259CharactersTakePart) {
    const std::wstring name = L"TarnTools.exe";
    // folderText(n): a folder with its trailing backslash whose program path
    // is n characters long.
    auto folderText = [&](size_t n) {
        // The 4 stands for "C:\\" and the closing backslash. For n = 259 and the 13 characters of
        // the name, 242 letters remain.
        return L"C:\\" + std::wstring(n - 4 - name.size(), L'a') + L"\\";
    };
    const std::wstring longest = folderText(259);
    ASSERT_EQ((longest + name).size(), 259u);
    EXPECT_TRUE(LiesDirectlyInFolder(longest, longest + name));
    // The same folder given without its trailing backslash.
    EXPECT_TRUE(LiesDirectlyInFolder(longest.substr(0, longest.size() - 1), longest + name));

    // One character more, and neither spelling of the folder matches although the program lies
    // directly in it.
    const std::wstring tooLong = folderText(260);
    EXPECT_FALSE(LiesDirectlyInFolder(tooLong, tooLong + name));
    EXPECT_FALSE(LiesDirectlyInFolder(tooLong.substr(0, tooLong.size() - 1), tooLong + name));
}

}  // namespace
}  // namespace tarn
