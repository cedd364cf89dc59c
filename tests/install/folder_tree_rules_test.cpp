#include "install/folder_tree_rules.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

constexpr DWORD kFolder = FILE_ATTRIBUTE_DIRECTORY;
constexpr DWORD kLink = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
constexpr DWORD kFile = FILE_ATTRIBUTE_ARCHIVE;
constexpr std::uint64_t kUnknown = ~std::uint64_t{0};

struct Case {
    const char* what;
    TreeEntryFacts listed;
    TreeEntryFacts opened;
    TreeEntryAction action;
};

const Case kCases[] = {
    {"plain folder", {kFolder, 7}, {kFolder, 7}, TreeEntryAction::Descend},
    {"junction seen on its handle", {kLink, 7}, {kLink, 7}, TreeEntryAction::RemoveLink},
    // Windows: listed as a folder, a junction by the time it is opened.
    {"folder turned junction", {kFolder, 7}, {kLink, 9}, TreeEntryAction::RemoveLink},
    // Wine follows a Linux link even on a handle asked not to.
    {"link seen only in the listing", {kLink, 9}, {kFolder, 9}, TreeEntryAction::RemoveLink},
    // Wine again: the folder was exchanged for a link after the listing.
    {"other folder opened", {kFolder, 7}, {kFolder, 9}, TreeEntryAction::Changed},
    {"file where a folder was", {kFolder, 7}, {kFile, 7}, TreeEntryAction::Changed},
    {"folder where a file was", {kFile, 7}, {kFolder, 7}, TreeEntryAction::Changed},
    {"no file ids (FAT)", {kFolder, 0}, {kFolder, 3}, TreeEntryAction::Descend},
    {"ids too wide", {kFolder, kUnknown}, {kFolder, 3}, TreeEntryAction::Descend},
    {"plain file", {kFile, 4}, {kFile, 4}, TreeEntryAction::DeleteFile},
    {"read-only file (it refuses by itself)",
     {kFile | FILE_ATTRIBUTE_READONLY, 4},
     {kFile | FILE_ATTRIBUTE_READONLY, 4},
     TreeEntryAction::DeleteFile},
    {"hidden file", {kFile, 4}, {kFile | FILE_ATTRIBUTE_HIDDEN, 4}, TreeEntryAction::Keep},
    {"system file", {kFile, 4}, {FILE_ATTRIBUTE_SYSTEM, 4}, TreeEntryAction::Keep},
    {"file replaced by another", {kFile, 4}, {kFile, 5}, TreeEntryAction::Changed},
    // A file link or a deduplicated file is deleted as any file.
    {"file with a reparse point",
     {kFile | FILE_ATTRIBUTE_REPARSE_POINT, 4},
     {kFile | FILE_ATTRIBUTE_REPARSE_POINT, 4},
     TreeEntryAction::DeleteFile},
};

TEST(DecideTreeEntry, Table) {
    for (const Case& c : kCases) {
        EXPECT_EQ(DecideTreeEntry(c.listed, c.opened), c.action) << c.what;
    }
}

}  // namespace
}  // namespace tarn
