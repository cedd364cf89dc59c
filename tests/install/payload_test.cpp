/*
 * Checks how the payload, a 7z resource in the test program itself, is written to a copy on disk
 * and unpacked from there, or unpacked directly from the loaded module. While items are unpacked,
 * a PCallBack listener updates state shared by the whole process: the lists of files and folders,
 * installProgress, and messages to mainWindow. The fixture resets that state around each test,
 * because it would otherwise carry over. Extraction moves the progress from 5 to 65 in equal steps
 * per item, so the expected figures follow from the number of items.
 */
#include "install/payload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "install/install_protocol.h"
#include "support/extract_fixtures.h"
#include "support/scratch.h"
#include "system/resource_bytes.h"

namespace tarn {
namespace {

using testing_support::Exists;
using testing_support::ExtractFixture;
using testing_support::OpenForExtraction;
using testing_support::ReadFile;
using testing_support::ScratchFolder;

std::string TestPayload() {
    // Copied into a string of its own, so the result does not depend on how long the resource
    // object lives.
    return std::string(FindResourceBytes(::GetModuleHandleW(nullptr), L"7Z", 101).view());
}

// Shares everything, so when an open fails with a sharing violation the cause is the access or
// sharing of the handle already held, not a limit set here.
HANDLE OpenWith(const std::wstring& path, DWORD access) {
    return ::CreateFileW(path.c_str(), access,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string ReadShared(const std::wstring& path) {
    UniqueFile file(OpenWith(path, GENERIC_READ));
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    // Ends on an error or on a successful read of 0 bytes, which marks the end of the file. A file
    // that could not be opened gives an empty string.
    while (file && ::ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        bytes.append(buffer, read);
    }
    return bytes;
}

// The worker's shared values, as they are before its extraction step.
class PayloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ExtractedFiles().clear();
        ExtractedFolders().clear();
        // The value from which extraction counts on; the expected 20 and 65 further down rest on
        // it.
        installProgress.store(5.0f);
        mainWindowClosing.store(false);
        mainWindow.store(nullptr);
    }
    // Also takes the handle of a window the test has destroyed out of mainWindow, before other
    // code can post to it.
    void TearDown() override { SetUp(); }
};

TEST_F(PayloadTest, CopyHoldsTheResourceBytesAndKeepsOthersFromChangingThem) {
    ScratchFolder scratch;
    const std::wstring path = scratch / L"resource.7z";
    // An older file at the same path must be replaced entirely, not refused or partly overwritten.
    testing_support::WriteFile(path, "a stale copy of an earlier run, longer than none");
    PayloadCopy copy = WritePayloadCopy(path);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy.path, path);

    // Others may read it while it is held (sharing write and delete with
    // the holder), but neither write nor delete it.
    const std::string payload = TestPayload();
    ASSERT_FALSE(payload.empty());
    // The resource equals the tree.7z fixture, which is why later tests can compare unpacked files
    // with the fixture's tree folder.
    EXPECT_TRUE(payload == ReadFile(ExtractFixture(L"tree.7z")));
    EXPECT_TRUE(ReadShared(path) == payload);
    // Deleting is tried as an open with DELETE access too, because that reports the sharing
    // violation directly.
    for (DWORD access : {DWORD{GENERIC_WRITE}, DWORD{DELETE}}) {
        UniqueFile other(OpenWith(path, access));
        EXPECT_FALSE(other) << access;
        EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION)) << access;
    }
    EXPECT_FALSE(::DeleteFileW(path.c_str()));

    // Dropping the copy deletes it, whatever the installation's outcome.
    copy.file.reset();
    EXPECT_FALSE(Exists(path));
}

TEST_F(PayloadTest, CopyInAMissingFolderIsEmpty) {
    ScratchFolder scratch;
    PayloadCopy copy = WritePayloadCopy(scratch / L"missing\\resource.7z");
    EXPECT_FALSE(copy);
    // The path is empty as well, so a caller cannot mistake it for the place of a copy. The
    // missing folder is not created on the way.
    EXPECT_TRUE(copy.path.empty());
    EXPECT_FALSE(Exists(scratch / L"missing"));
}

TEST_F(PayloadTest, AModuleWithoutPayloadLeavesAnEmptyFileThatFailsToExtract) {
    ScratchFolder scratch;
    // The module kernel32 carries no such resource. Writing the copy still succeeds, with 0 bytes,
    // and the failure appears only when the copy is extracted.
    PayloadCopy copy = WritePayloadCopy(scratch / L"resource.7z", ::GetModuleHandleW(L"kernel32"));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(Exists(scratch / L"resource.7z"));
    EXPECT_EQ(ReadFile(scratch / L"resource.7z"), "");
    PCallBack listener;
    EXPECT_NE(ExtractPayload(copy, scratch / L"product\\", listener), 0);
    EXPECT_TRUE(ExtractedFiles().empty());
}

TEST_F(PayloadTest, ExtractsThroughTheHeldCopy) {
    ScratchFolder scratch;
    PayloadCopy copy = WritePayloadCopy(scratch / L"resource.7z");
    ASSERT_TRUE(copy);
    PCallBack listener;
    // Given without a trailing backslash; the listed entries must nevertheless have exactly this
    // root and a separator in front.
    const std::wstring root = scratch / L"product";
    ASSERT_EQ(ExtractPayload(copy, root, listener), 0);
    // Still held after the extraction; it goes with the copy.
    EXPECT_FALSE(::DeleteFileW(copy.path.c_str()));
    const std::wstring copyPath = copy.path;
    copy.file.reset();
    EXPECT_FALSE(Exists(copyPath));

    // Folder and file name are Chinese, so this also shows that names outside ASCII survive
    // unpacking.
    EXPECT_EQ(ReadFile(root + L"\\\u63d2\u4ef6\\\u8bf4\u660e.txt"),
              ReadFile(ExtractFixture(L"tree\\\u63d2\u4ef6\\\u8bf4\u660e.txt")));
    EXPECT_EQ(ExtractedFiles().size(), 6u);
    EXPECT_EQ(ExtractedFolders().size(), 6u);
    for (const auto* list : {&ExtractedFiles(), &ExtractedFolders()}) {
        for (const std::wstring& entry : *list) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            EXPECT_EQ(entry.rfind(root + L"\\", 0), 0u) << entry;
            EXPECT_TRUE(Exists(entry)) << entry;
        }
    }
    // 6 files and 6 folders share 60 points, 5 each: 5 + 12 * 5 = 65.
    EXPECT_FLOAT_EQ(installProgress.load(), 65.0f);
}

TEST_F(PayloadTest, ExtractsStraightFromTheLoadedImage) {
    ScratchFolder scratch;
    PCallBack listener;
    const std::wstring root = scratch / L"product";
    ASSERT_EQ(ExtractPayloadResource(::GetModuleHandleW(nullptr), root, listener), 0);
    EXPECT_EQ(ReadFile(root + L"\\\u63d2\u4ef6\\\u8bf4\u660e.txt"),
              ReadFile(ExtractFixture(L"tree\\\u63d2\u4ef6\\\u8bf4\u660e.txt")));
    EXPECT_EQ(ExtractedFiles().size(), 6u);
    EXPECT_EQ(ExtractedFolders().size(), 6u);
    for (const std::wstring& entry : ExtractedFiles()) {
        EXPECT_EQ(entry.rfind(root + L"\\", 0), 0u) << entry;
        EXPECT_TRUE(Exists(entry)) << entry;
    }
    EXPECT_FLOAT_EQ(installProgress.load(), 65.0f);
    // Nothing but the items: no copy of the payload beside them.
    WIN32_FIND_DATAW found;
    UniqueFind search(::FindFirstFileW((scratch / L"*").c_str(), &found));
    ASSERT_TRUE(search);
    std::vector<std::wstring> names;
    do {
        names.push_back(found.cFileName);
    } while (::FindNextFileW(search.get(), &found));
    // The search returns names in an order set by the file system, so they are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L".", L"..", L"product"}));
}

TEST_F(PayloadTest, AModuleWithoutPayloadFailsToExtractInPlace) {
    ScratchFolder scratch;
    PCallBack listener;
    EXPECT_NE(
        ExtractPayloadResource(::GetModuleHandleW(L"kernel32"), scratch / L"product", listener), 0);
    EXPECT_TRUE(ExtractedFiles().empty());
    // The failure comes before anything is created, and before the progress moves from its
    // starting value.
    EXPECT_FALSE(Exists(scratch / L"product"));
    EXPECT_FLOAT_EQ(installProgress.load(), 5.0f);
}

TEST_F(PayloadTest, NoCopyMeansTheFileCouldNotBeOpened) {
    ScratchFolder scratch;
    PCallBack listener;
    EXPECT_EQ(ExtractPayload(PayloadCopy{}, scratch.path(), listener), ERROR_OPEN_FAILED);
    EXPECT_FLOAT_EQ(installProgress.load(), 5.0f);
}

TEST_F(PayloadTest, OneHundredTwentyItemsPostEachPercentageOnceUpTo65) {
    // A message-only window is invisible but has a message queue on this thread, so what is posted
    // to it can be collected after the extraction.
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    mainWindow.store(window);
    ScratchFolder scratch;
    PayloadCopy copy{ExtractFixture(L"items120.7z"),
                     OpenForExtraction(ExtractFixture(L"items120.7z"))};
    ASSERT_TRUE(copy);
    PCallBack listener;
    ASSERT_EQ(ExtractPayload(copy, scratch.path(), listener), 0);

    std::vector<WPARAM> posted;
    MSG message;
    // The filter takes this one message out of the queue and leaves others alone; the loop ends
    // when none is left.
    while (::PeekMessageW(&message, window, WM_INSTALL_PROGRESS, WM_INSTALL_PROGRESS, PM_REMOVE)) {
        posted.push_back(message.wParam);
        EXPECT_EQ(message.lParam, -1);
    }
    ::DestroyWindow(window);
    // Half a point per item from 5, which the window was already shown:
    // every whole percentage from 6 to 65 once, not a message per item.
    ASSERT_EQ(posted.size(), 60u);
    // The first item brings 5.5, still 5 as a whole number, so nothing is posted; the second
    // brings 6, the first message.
    EXPECT_EQ(posted.front(), 6u);
    EXPECT_EQ(posted[1], 7u);
    EXPECT_EQ(posted.back(), 65u);
    // Looks for a neighbour that is not smaller than the next one. Finding none means the values
    // rise strictly, without repeats.
    EXPECT_TRUE(std::adjacent_find(posted.begin(), posted.end(), std::greater_equal<WPARAM>()) ==
                posted.end());
    EXPECT_FLOAT_EQ(installProgress.load(), 65.0f);
    // 100 files and 20 folders are the 120 items, each worth 60 / 120 = 0.5 points.
    EXPECT_EQ(ExtractedFiles().size(), 100u);
    EXPECT_EQ(ExtractedFolders().size(), 20u);
    EXPECT_TRUE(std::find(ExtractedFiles().begin(), ExtractedFiles().end(),
                          scratch / L"d07\\f3.txt") != ExtractedFiles().end());
}

TEST_F(PayloadTest, NothingIsPostedOnceTheWindowIsClosing) {
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    mainWindow.store(window);
    mainWindowClosing.store(true);
    ScratchFolder scratch;
    PayloadCopy copy{ExtractFixture(L"items120.7z"),
                     OpenForExtraction(ExtractFixture(L"items120.7z"))};
    PCallBack listener;
    ASSERT_EQ(ExtractPayload(copy, scratch.path(), listener), 0);
    MSG message;
    EXPECT_FALSE(
        ::PeekMessageW(&message, window, WM_INSTALL_PROGRESS, WM_INSTALL_PROGRESS, PM_REMOVE));
    ::DestroyWindow(window);
    // Closing stops only the messages; progress and lists go on as with an open window.
    EXPECT_FLOAT_EQ(installProgress.load(), 65.0f);
    EXPECT_EQ(ExtractedFiles().size(), 100u);
}

TEST_F(PayloadTest, ListenerAnswersAndAZeroCount) {
    PCallBack listener;
    // With a count of 0 there is no step to compute, so the item that follows is listed but leaves
    // the progress at 5.
    EXPECT_FALSE(listener.OnItemCount(0));
    EXPECT_TRUE(listener.OnItemStart(L"C:\\P\\", L"a.txt", false));
    EXPECT_FLOAT_EQ(installProgress.load(), 5.0f);
    EXPECT_FALSE(listener.OnItemCount(4));
    EXPECT_TRUE(listener.OnItemStart(L"C:\\P\\", L"sub", true));
    // Four items share 60 points, 15 each, so one start moves 5 to 20.
    EXPECT_FLOAT_EQ(installProgress.load(), 20.0f);
    // Paths are joined and listed when an item starts; these files need not exist for that. The
    // entry from before the second count is still there, so a new count does not clear the lists.
    EXPECT_EQ(ExtractedFiles(), std::vector<std::wstring>{L"C:\\P\\a.txt"});
    EXPECT_EQ(ExtractedFolders(), std::vector<std::wstring>{L"C:\\P\\sub"});
}

}  // namespace
}  // namespace tarn
