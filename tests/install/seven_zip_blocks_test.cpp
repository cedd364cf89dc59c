// Extraction of archives packed in several solid blocks, each decoded on a
// thread of its own, and of archives whose dictionaries cannot be had.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "install/decode_plan.h"
#include "install/dictionary_pool.h"
#include "install/seven_zip.h"
#include "install/seven_zip_layout.h"
#include "support/extract_fixtures.h"
#include "support/scratch.h"

namespace tarn {
namespace {

using testing_support::Exists;
using testing_support::ExtractFixture;
using testing_support::OpenForExtraction;
using testing_support::ReadFile;
using testing_support::RecordingListener;
using testing_support::ScratchFolder;

struct ListedItem {
    std::int32_t block = -1;
    std::wstring path;  // with backslashes, as the listener is told it
};

// The items of blocks.7z in archive order, from 7-Zip's own listing.
std::vector<ListedItem> BlocksListing() {
    std::istringstream listing(ReadFile(ExtractFixture(L"blocks-layout.txt")));
    std::vector<ListedItem> items;
    ListedItem item;
    std::string path;
    while (listing >> item.block >> path) {
        item.path.assign(path.begin(), path.end());
        std::replace(item.path.begin(), item.path.end(), L'/', L'\\');
        items.push_back(item);
    }
    return items;
}

int Extract(const wchar_t* fixture, const std::wstring& folder, ProgressCallback& listener,
            std::uint64_t memoryLimit = UINT64_MAX) {
    SevenZipExtractor extractor;
    extractor.SetArchivePath(ExtractFixture(fixture));
    extractor.SetMemoryLimit(memoryLimit);
    return extractor.Extract(folder, listener);
}

std::vector<std::wstring> EventsOf(const RecordingListener& listener, const std::wstring& kind) {
    std::vector<std::wstring> items;
    for (const std::wstring& event : listener.events) {
        if (event.rfind(kind + L" ", 0) == 0) items.push_back(event.substr(kind.size() + 1));
    }
    return items;
}

// Every item as packed, told of in archive order: each one's start, check
// and done before the next one's start.
void ExpectTreeAndOrder(const std::wstring& root, const RecordingListener& listener) {
    const std::vector<ListedItem> items = BlocksListing();
    ASSERT_GE(items.size(), 19u);
    std::vector<std::wstring> order;
    for (const ListedItem& item : items) {
        order.push_back(item.path);
        const std::wstring extracted = root + L"\\" + item.path;
        const std::wstring packed = ExtractFixture(L"blocks\\" + item.path);
        const DWORD attributes = ::GetFileAttributesW(packed.c_str());
        ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << item.path;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            EXPECT_TRUE(::GetFileAttributesW(extracted.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
                << item.path;
        } else {
            EXPECT_EQ(ReadFile(extracted), ReadFile(packed)) << item.path;
            EXPECT_FALSE(Exists(extracted + L".tarn-part")) << item.path;
        }
    }
    EXPECT_EQ(listener.started, order);
    EXPECT_EQ(EventsOf(listener, L"done"), order);
    std::size_t at = 2;  // after the count and the total
    for (const std::wstring& item : order) {
        ASSERT_LT(at + 2, listener.events.size());
        EXPECT_EQ(listener.events[at], L"start " + item);
        EXPECT_EQ(listener.events[at + 1].rfind(L"check " + item + L" ", 0), 0u) << item;
        EXPECT_EQ(listener.events[at + 2], L"done " + item);
        at += 3;
    }
    EXPECT_EQ(listener.events.back(), L"archive done");
}

TEST(SevenZipBlocks, ThisMachineDecodesTheFixtureOnSeveralThreads) {
    UniqueFile file = OpenForExtraction(ExtractFixture(L"blocks.7z"));
    ArchiveLayout layout;
    ASSERT_TRUE(ReadSevenZipLayout(file.get(), layout));
    SYSTEM_INFO system;
    ::GetSystemInfo(&system);
    const DecodePlan plan =
        PlanDecoding(layout, layout.itemBlocks.size(), system.dwNumberOfProcessors, UINT64_MAX);
    // Otherwise the tests below would prove nothing about threads.
    EXPECT_EQ(plan.threads, std::min<std::size_t>(system.dwNumberOfProcessors, 4));
    // More blocks than threads: a thread takes another block once done.
    EXPECT_GT(plan.ranges.size(), plan.threads);
}

TEST(SevenZipBlocks, ExtractsSeveralBlocksAsOneWithTheEventsInArchiveOrder) {
    ScratchFolder scratch;
    RecordingListener listener;
    ASSERT_EQ(Extract(L"blocks.7z", scratch / L"product", listener), 0);
    ExpectTreeAndOrder(scratch / L"product", listener);

    // Again over the first: every file replaced, the same events.
    RecordingListener again;
    ASSERT_EQ(Extract(L"blocks.7z", scratch / L"product", again), 0);
    ExpectTreeAndOrder(scratch / L"product", again);
}

TEST(SevenZipBlocks, DecodesOnOneThreadWhereOnlyOneDictionaryFits) {
    // The fixture's blocks ask for 6 MiB each: one fits beside the
    // extraction's own memory, two do not.
    ScratchFolder scratch;
    RecordingListener listener;
    const std::size_t reusedBefore = LzmaDictionaries().reused();
    ASSERT_EQ(
        Extract(L"blocks.7z", scratch / L"product", listener, kDecodeOverheadBytes + (8u << 20)),
        0);
    ExpectTreeAndOrder(scratch / L"product", listener);
    // Each block after the first decoded into the dictionary of the one
    // before, and none is kept once the extraction is over.
    std::set<std::int32_t> blocks;
    for (const ListedItem& item : BlocksListing()) {
        if (item.block >= 0) blocks.insert(item.block);
    }
    EXPECT_EQ(LzmaDictionaries().reused() - reusedBefore, blocks.size() - 1);
    EXPECT_EQ(LzmaDictionaries().kept(), 0u);
}

TEST(SevenZipBlocks, ADictionaryThatCannotBeHadFailsBeforeAnythingIsWritten) {
    const struct {
        const wchar_t* archive;
        std::uint64_t limit;
    } rows[] = {
        // 4 GiB asked for: more than any limit allows.
        {L"huge-dictionary.7z", UINT64_MAX},
        {L"blocks.7z", kDecodeOverheadBytes + (1u << 20)},
        {L"tree.7z", kDecodeOverheadBytes},
    };
    for (const auto& row : rows) {
        ScratchFolder scratch;
        RecordingListener listener;
        SevenZipExtractor extractor;
        extractor.SetArchivePath(ExtractFixture(row.archive));
        extractor.SetMemoryLimit(row.limit);
        EXPECT_EQ(extractor.Extract(scratch / L"product", listener),
                  static_cast<int>(ExtractError::NoMemory))
            << row.archive;
        EXPECT_EQ(extractor.systemError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
        EXPECT_FALSE(Exists(scratch / L"product")) << row.archive;
        EXPECT_TRUE(EventsOf(listener, L"start").empty()) << row.archive;
    }
}

TEST(SevenZipBlocks, AFailureInALaterBlockFailsTheWholeArchive) {
    ScratchFolder scratch;
    RecordingListener listener;
    EXPECT_EQ(Extract(L"blocks-damaged.7z", scratch / L"product", listener),
              static_cast<int>(ExtractError::DataError));
    EXPECT_FALSE(std::count(listener.events.begin(), listener.events.end(), L"archive done"));
    // The damaged item is never told of as done, nor any after it.
    const std::vector<ListedItem> items = BlocksListing();
    EXPECT_LT(EventsOf(listener, L"done").size(), items.size());
    EXPECT_FALSE(Exists(scratch / L"product\\" + items.back().path));
}

TEST(SevenZipBlocks, AStopAnsweredMidwayEndsEveryThread) {
    ScratchFolder scratch;
    RecordingListener listener;
    listener.stopAt = 8;
    EXPECT_EQ(Extract(L"blocks.7z", scratch / L"product", listener),
              static_cast<int>(ExtractError::Stopped));
    const std::vector<ListedItem> items = BlocksListing();
    ASSERT_EQ(listener.started.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(listener.started[i], items[i].path);
    EXPECT_EQ(EventsOf(listener, L"done").size(), 7u);
}

}  // namespace
}  // namespace tarn
