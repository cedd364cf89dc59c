/*
 * Checks what the layout reader reports about a 7z archive: the block that holds each item, and
 * each block's unpacked size and dictionary size. Archives on disk go through ReadSevenZipLayout,
 * and the first test compares the result both with a stored listing and with a second walk over
 * the same archive by SevenZipArchive. Header bytes written out by hand go straight to
 * ParseSevenZipHeader, so odd and broken headers need no archive around them. In both ways the
 * layout is an out parameter, and its content is examined once the call has returned true.
 */
#include "install/seven_zip_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "install/seven_zip.h"
#include "support/extract_fixtures.h"
#include "support/scratch.h"

namespace tarn {
namespace {

using testing_support::ExtractFixture;
using testing_support::OpenForExtraction;
using testing_support::ReadFile;

constexpr std::uint64_t MiB = 1ull << 20;

ArchiveLayout LayoutOf(const wchar_t* fixture) {
    ArchiveLayout layout;
    UniqueFile file = OpenForExtraction(ExtractFixture(fixture));
    // ASSERT_TRUE cannot stand here: it returns without a value, and this function has to return a
    // layout. A missing fixture is reported and an empty layout goes back.
    EXPECT_TRUE(file) << "no fixture";
    // A fixture that cannot be read gets a block made of 0 and UINT64_MAX, sizes that no test
    // below accepts.
    if (file && !ReadSevenZipLayout(file.get(), layout)) layout.blocks.push_back({0, UINT64_MAX});
    return layout;
}

TEST(SevenZipLayout, TellsEveryItemsBlockAs7ZipListsIt) {
    const ArchiveLayout layout = LayoutOf(L"blocks.7z");
    // blocks-layout.txt: "<block> <path>" per item in archive order, -1
    // for an item without data, from 7-Zip's own listing.
    std::istringstream listing(ReadFile(ExtractFixture(L"blocks-layout.txt")));
    std::vector<std::int32_t> expected;
    std::vector<std::string> paths;
    std::int32_t block = 0;
    std::string path;
    while (listing >> block >> path) {
        expected.push_back(block);
        paths.push_back(path);
    }
    // A listing that is missing or cut short must stop the test here, because back() on an empty
    // vector below is undefined.
    ASSERT_GE(expected.size(), 19u);
    EXPECT_EQ(layout.itemBlocks, expected);
    // Blocks are numbered from 0 and the listing ends with an item of the last block, so a last
    // index of 4 would mean five blocks.
    ASSERT_EQ(layout.blocks.size(), static_cast<std::size_t>(expected.back() + 1));

    // The reader meets the items in the same order; each block unpacks to
    // its items' bytes.
    UniqueFile file = OpenForExtraction(ExtractFixture(L"blocks.7z"));
    SevenZipArchive archive(file.get());
    ASSERT_EQ(archive.Open(), ExtractError::None);
    std::vector<std::uint64_t> sums(layout.blocks.size(), 0);
    for (std::size_t i = 0;; ++i) {
        ArchiveItem item;
        bool end = false;
        ASSERT_EQ(archive.NextItem(item, end), ExtractError::None);
        if (end) {
            EXPECT_EQ(i, paths.size());
            break;
        }
        // Fatal, because paths[i] and expected[i] are read next and a surplus item would index
        // past their ends.
        ASSERT_LT(i, paths.size());
        // The reader ends a folder's name with a slash; 7-Zip's listing not.
        std::wstring name = item.path;
        if (item.isFolder && !name.empty() && name.back() == L'/') name.pop_back();
        // Widening char by char keeps a name intact only while it is plain ASCII, so the paths in
        // this listing have to stay so.
        EXPECT_EQ(name, std::wstring(paths[i].begin(), paths[i].end()));
        // Items marked -1 have no data and belong to no block; as an index, -1 would become a huge
        // number.
        if (expected[i] >= 0) sums[static_cast<std::size_t>(expected[i])] += item.size;
    }
    for (std::size_t i = 0; i < layout.blocks.size(); ++i) {
        EXPECT_EQ(layout.blocks[i].unpackBytes, sums[i]) << i;
        // The archive's 5 MiB are less than the dictionary asked for: 7-Zip
        // writes the size of the data instead, rounded up.
        EXPECT_GE(layout.blocks[i].dictionaryBytes, 4 * MiB) << i;
        EXPECT_LE(layout.blocks[i].dictionaryBytes, 8 * MiB) << i;
    }
}

TEST(SevenZipLayout, ReadsOneBlockAndTheDictionaryAsked) {
    const ArchiveLayout tree = LayoutOf(L"tree.7z");
    ASSERT_EQ(tree.blocks.size(), 1u);
    EXPECT_EQ(tree.itemBlocks.size(), 12u);
    // Five of the twelve items hold data. The other seven, six folders and one empty file, must
    // not be counted into block 0.
    EXPECT_EQ(std::count(tree.itemBlocks.begin(), tree.itemBlocks.end(), 0), 5);
    EXPECT_EQ(tree.blocks[0].unpackBytes, 3388895u + 3692 + 8 + 5 + 13);

    const ArchiveLayout huge = LayoutOf(L"huge-dictionary.7z");
    ASSERT_EQ(huge.blocks.size(), 1u);
    // One byte less than 4 GiB, the largest size that 32 bits can hold.
    EXPECT_EQ(huge.blocks[0].dictionaryBytes, 0xFFFFFFFFu);
}

TEST(SevenZipLayout, RefusesWhatIsNoReadable7zArchive) {
    for (const wchar_t* fixture : {L"notarchive.7z", L"empty.7z", L"truncated.7z"}) {
        UniqueFile file = OpenForExtraction(ExtractFixture(fixture));
        // Makes sure that the refusal below comes from the content and not from a file that could
        // not be opened.
        ASSERT_TRUE(file) << fixture;
        ArchiveLayout layout;
        EXPECT_FALSE(ReadSevenZipLayout(file.get(), layout)) << fixture;
    }
}

TEST(SevenZipLayout, ParsesHeadersByTheirProperties) {
    const struct {
        const char* why;
        std::vector<std::uint8_t> header;
        bool parsed;
        std::vector<std::int32_t> itemBlocks;
    } rows[] = {
        {"no items", {0x01, 0x00}, true, {}},
        {"cut short", {0x01}, false, {}},
        {"not a header", {0x02, 0x00}, false, {}},
        {"two items without data",
         {0x01, 0x05, 0x02, 0x0E, 0x01, 0xC0, 0x00, 0x00},
         true,
         {-1, -1}},
        {"an item with data but no block", {0x01, 0x05, 0x01, 0x00, 0x00}, false, {}},
        {"one block of two streams around an empty item",
         {0x01, 0x04,                                            // main streams
          0x06, 0x00, 0x01, 0x09, 0x10, 0x00,                    // one packed stream
          0x07, 0x0B, 0x01, 0x00, 0x01, 0x21, 0x21, 0x01, 0x10,  // LZMA2, 1 MiB
          0x0C, 0x64, 0x00,                                      // 100 bytes
          0x08, 0x0D, 0x02, 0x09, 0x28, 0x00,                    // two streams
          0x00,                                                  //
          0x05, 0x03, 0x0E, 0x01, 0x40, 0x00,                    // three items
          0x00},
         true,
         {0, -1, 0}},
        {"an unknown property among the streams",
         {0x01, 0x04, 0x06, 0x00, 0x01, 0x09, 0x10, 0x00, 0x07, 0x0B, 0x01, 0x00, 0x01, 0x21,
          0x21, 0x01, 0x10, 0x0C, 0x64, 0x00, 0x08, 0x1F, 0x00, 0x00, 0x05, 0x01, 0x00, 0x00},
         false,
         {}},
    };
    for (const auto& row : rows) {
        ArchiveLayout layout;
        EXPECT_EQ(ParseSevenZipHeader(row.header.data(), row.header.size(), layout), row.parsed)
            << row.why;
        if (!row.parsed) continue;
        // In the row with {0, -1, 0} the empty item in the middle takes no stream, so the item
        // after it still gets the second stream of block 0.
        EXPECT_EQ(layout.itemBlocks, row.itemBlocks) << row.why;
    }
    ArchiveLayout layout;
    // Picked by position: a row added above the block of two streams shifts this index.
    const auto& block = rows[5].header;
    ASSERT_TRUE(ParseSevenZipHeader(block.data(), block.size(), layout));
    ASSERT_EQ(layout.blocks.size(), 1u);
    EXPECT_EQ(layout.blocks[0].unpackBytes, 100u);
    EXPECT_EQ(layout.blocks[0].dictionaryBytes, MiB);
}

}  // namespace
}  // namespace tarn
