/*
 * Exercises the checks on a target folder, a user data folder, free space and folder creation as
 * plain functions of their arguments, so no registry entry, drive or real folder has to be
 * prepared. A target text is first normalized, then judged usable or completed with the product
 * name, and its normalized form is also what gets compared with a registered folder. User data
 * text takes another path: it is judged together with the result of an existence probe and
 * completed without normalization. Error codes are passed in as values, which lets failures be
 * tested without provoking them.
 */
#include "ui/start_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace tarn {
namespace {

const std::wstring kProduct = L"TarnTools9";

// What the checks make of the edit's text with nothing registered.
std::wstring TargetWithNothingRegistered(const std::wstring& text) {
    return CompleteWithProductDir(NormalizeTargetFolder(text), kProduct);
}

TEST(StartChecks, CompletesTheTargetFolderWhenNothingIsRegistered) {
    struct Case {
        const wchar_t* text;
        const wchar_t* target;
    };
    // The name is appended only if the path does not contain it yet, even in the middle, so
    // E:\TarnTools9\sub gains just a backslash. Dot segments are resolved before that.
    const Case cases[] = {
        {L"C:\\Program Files\\TarnTools9", L"C:\\Program Files\\TarnTools9\\"},
        {L"D:\\Tools", L"D:\\Tools\\TarnTools9\\"},
        // The name is looked for case-sensitively.
        {L"D:\\tarntools9\\", L"D:\\tarntools9\\TarnTools9\\"},
        {L"D:", L"D:\\TarnTools9\\"},
        {L"D:\\a\\..\\b\\.\\c", L"D:\\b\\c\\TarnTools9\\"},
        {L"E:\\TarnTools9\\sub", L"E:\\TarnTools9\\sub\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.text).size());
        const std::wstring normalized = NormalizeTargetFolder(c.text);
        EXPECT_TRUE(IsUsableTargetFolder(normalized));
        EXPECT_EQ(TargetWithNothingRegistered(c.text), c.target);
    }
}

TEST(StartChecks, NormalizesToAFolderWithOneFinalBackslash) {
    EXPECT_EQ(NormalizeTargetFolder(L"D:"), L"D:\\");
    EXPECT_EQ(NormalizeTargetFolder(L"c:\\a\\tarntools9"), L"c:\\a\\tarntools9\\");
    EXPECT_EQ(NormalizeTargetFolder(L"C:\\A\\TarnTools9\\"), L"C:\\A\\TarnTools9\\");
    // A relative text stays relative instead of being resolved against the current directory,
    // which lets the usability check still reject it.
    EXPECT_EQ(NormalizeTargetFolder(L"Apps"), L"Apps\\");
}

TEST(StartChecks, ATextTooLongForAPathBufferNormalizesToNothing) {
    const std::wstring fits = L"C:\\" + std::wstring(255, L'a');  // 258 characters
    const std::wstring tooLong = L"C:\\" + std::wstring(300, L'a');
    // With the added backslash this is 259 characters, which together with the terminating null
    // exactly fills a MAX_PATH buffer of 260.
    EXPECT_EQ(NormalizeTargetFolder(fits), fits + L"\\");
    EXPECT_EQ(NormalizeTargetFolder(tooLong), L"");
    EXPECT_FALSE(IsUsableTargetFolder(NormalizeTargetFolder(tooLong)));
}

TEST(StartChecks, TellsUsableTargetFoldersFromRelativeOrEmptyOnes) {
    struct Case {
        const wchar_t* folder;
        bool usable;
    };
    // The rows agree with a test for at least three characters with a colon in second place: D: is
    // too short, and a share path has a backslash there.
    const Case cases[] = {
        {L"Apps\\", false},           {L"", false},    {L"D:", false},    {L"D:\\", true},
        {L"\\\\srv\\share\\", false}, {L"1:\\", true}, {L":\\\\", false}, {L"C:x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.folder).size());
        EXPECT_EQ(IsUsableTargetFolder(c.folder), c.usable);
    }
    EXPECT_FALSE(IsUsableTargetFolder(NormalizeTargetFolder(L"Apps")));
}

TEST(StartChecks, ComparesWithTheRegisteredFolderRegardlessOfCase) {
    const std::wstring registered = L"C:\\A\\TarnTools9\\";
    EXPECT_TRUE(IsRegisteredFolder(NormalizeTargetFolder(L"c:\\a\\tarntools9"), registered));
    EXPECT_TRUE(IsRegisteredFolder(registered, registered));
    EXPECT_FALSE(IsRegisteredFolder(NormalizeTargetFolder(L"E:\\New"), registered));
    // Case is ignored but the final backslash counts, so both sides must be in normalized form
    // before they are compared.
    EXPECT_FALSE(IsRegisteredFolder(L"C:\\A\\TarnTools9", registered));
}

TEST(StartChecks, NeedsOneWholeGibFree) {
    struct Case {
        ULONGLONG freeBytes;
        bool enough;
    };
    // The limit is inclusive: exactly 1 << 30 bytes is enough, one byte less is not.
    const Case cases[] = {
        {0, false},           {(1ULL << 30) - 1, false},
        {1ULL << 30, true},   {(1ULL << 30) + 1, true},
        {500ULL << 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeBytes);
        EXPECT_EQ(HasEnoughFreeSpace(c.freeBytes), c.enough);
    }
}

TEST(StartChecks, AsksForTheFreeSpaceOfTheTargetsDrive) {
    EXPECT_EQ(FreeSpaceRoot(L"E:\\New\\"), L"E:\\");
    EXPECT_EQ(FreeSpaceRoot(L"d:\\"), L"d:\\");
    EXPECT_EQ(FreeSpaceRoot(L"C:\\A\\TarnTools9\\"), L"C:\\");
}

TEST(StartChecks, AcceptsUserDataTextsThatNameAFolderOrOneToBeMade) {
    struct Case {
        const wchar_t* text;
        bool exists;
        DWORD probeError;
        bool usable;
    };
    // Both the form of the text and the probe must pass. E: is refused although it exists, while a
    // well-formed path that is merely not found is accepted because it can still be created.
    const Case cases[] = {
        {L"C:\\Users\\Data\\", true, ERROR_SUCCESS, true},
        // A drive that does not exist: "not found" is no invalid name.
        {L"E:\\Data\\", false, ERROR_PATH_NOT_FOUND, true},
        {L"E:\\Data\\", false, ERROR_FILE_NOT_FOUND, true},
        {L"E:\\Da|ta", false, ERROR_INVALID_NAME, false},
        {L"E:Data", false, ERROR_FILE_NOT_FOUND, false},
        {L"E:", true, ERROR_SUCCESS, false},
        {L"Data\\x", false, ERROR_FILE_NOT_FOUND, false},
        {L"", false, ERROR_INVALID_NAME, false},
        {L"E:\\", true, ERROR_SUCCESS, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.text).size() << " " << c.probeError);
        EXPECT_EQ(IsUsableUserDataText(c.text, c.exists, c.probeError), c.usable);
    }
}

TEST(StartChecks, CompletesTheUserDataFolderOnlyForTheHandOver) {
    EXPECT_EQ(CompleteWithProductDir(L"E:\\Data\\", kProduct), L"E:\\Data\\TarnTools9\\");
    // Without normalization a missing backslash is not supplied before the name, so it fuses with
    // the last folder.
    EXPECT_EQ(CompleteWithProductDir(L"E:\\Data", kProduct), L"E:\\DataTarnTools9\\");
    EXPECT_EQ(CompleteWithProductDir(L"E:\\TarnTools9", kProduct), L"E:\\TarnTools9\\");
}

TEST(StartChecks, FolderCreationFailsOnlyOnARealError) {
    struct Case {
        bool made;
        DWORD lastError;
        bool failed;
    };
    // The error code counts only when nothing was made, so a stale ERROR_ACCESS_DENIED after a
    // success is ignored. A folder that already exists is as good as a new one.
    const Case cases[] = {
        {true, ERROR_ACCESS_DENIED, false},   {false, ERROR_SUCCESS, false},
        {false, ERROR_ALREADY_EXISTS, false}, {false, ERROR_ACCESS_DENIED, true},
        {false, ERROR_PATH_NOT_FOUND, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastError);
        EXPECT_EQ(FolderCreationFailed(c.made, c.lastError), c.failed);
    }
}

TEST(StartChecks, TheCreateFailureLineEndsWithTheErrorCode) {
    // ERROR_ACCESS_DENIED is 5, and the code is appended in decimal. Even an empty message and a
    // zero code keep the parentheses.
    EXPECT_EQ(CreateFailureText(L"\u5b89\u88c5\u76ee\u5f55\u65e0\u6548", ERROR_ACCESS_DENIED),
              L"\u5b89\u88c5\u76ee\u5f55\u65e0\u6548(5)");
    EXPECT_EQ(CreateFailureText(L"bad", 123), L"bad(123)");
    EXPECT_EQ(CreateFailureText(L"", 0), L"(0)");
}

}  // namespace
}  // namespace tarn
