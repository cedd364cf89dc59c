/*
 * Checks which symbolic links are requested for the two OpenSSL libraries, by passing a maker that
 * records requests in place of one that creates links. The record is shared by the tests, so each
 * one that uses it clears it first.
 */
#include "install/library_alias.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/scratch.h"
#include "system/late_bound.h"
#include "system/path_text.h"

namespace tarn {
namespace {

using testing_support::ReadFile;
using testing_support::ScratchFolder;
using testing_support::WriteFile;

// Wine reports success and makes nothing, so requests are recorded instead.
std::vector<std::wstring> requested;

// Reports success for each request, so the calling code goes on to its next link as it would after
// a real one.
bool RecordingMaker(const std::wstring& link, const std::wstring& target) {
    requested.push_back(link + L" -> " + target);
    return true;
}

TEST(LibraryAlias, SixtyFourBitPackageLinksBothLibrariesInOrder) {
    requested.clear();
    ScratchFolder scratch;
    const std::wstring dir = scratch.path();
    CreateLibraryAliases(false, dir, RecordingMaker);
    EXPECT_EQ(requested, (std::vector<std::wstring>{
                             dir + L"libcrypto-1_1-x64.dll -> " + dir + L"libcrypto-1_1.dll",
                             dir + L"libssl-1_1-x64.dll -> " + dir + L"libssl-1_1.dll",
                         }));
}

TEST(LibraryAlias, ThirtyTwoBitPackageLinksNothing) {
    requested.clear();
    ScratchFolder scratch;
    CreateLibraryAliases(true, scratch.path(), RecordingMaker);
    EXPECT_TRUE(requested.empty());
}

TEST(LibraryAlias, FileThePayloadCarriesUnderTheLinksNameStays) {
    requested.clear();
    ScratchFolder scratch;
    WriteFile(scratch / L"libssl-1_1-x64.dll", "payload's own");
    CreateLibraryAliases(false, scratch.path(), RecordingMaker);
    // Only the libcrypto link is requested; the name already taken is passed over and its file
    // keeps its content.
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested[0].substr(0, requested[0].find(L" -> ")),
              scratch / L"libcrypto-1_1-x64.dll");
    EXPECT_EQ(ReadFile(scratch / L"libssl-1_1-x64.dll"), "payload's own");
}

TEST(LibraryAlias, FolderIsJoinedWithOneSeparatorAndNeverLeftOut) {
    requested.clear();
    ScratchFolder scratch;
    // The existing library comes first and the link's name second, so b.dll is to point to a.dll.
    CreateLibraryAlias(L"a.dll", L"b.dll", WithoutTrailingBackslash(scratch.path()),
                       RecordingMaker);
    EXPECT_EQ(requested, std::vector<std::wstring>{scratch / L"b.dll -> " + scratch / L"a.dll"});

    requested.clear();
    // Without a folder the names would be relative to the current directory, so nothing may be
    // requested.
    CreateLibraryAlias(L"a.dll", L"b.dll", L"", RecordingMaker);
    EXPECT_TRUE(requested.empty());
}

TEST(LibraryAlias, SystemCallIsFoundOnThisWindows) {
    EXPECT_NE(LateBound().createSymbolicLinkW, nullptr);
}

}  // namespace
}  // namespace tarn
