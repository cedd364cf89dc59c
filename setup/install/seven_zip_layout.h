// Which solid block of a 7z archive holds each item's data, and what each
// block costs to decode: read from the archive's own header, which the 7z
// reader keeps to itself.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarn {

// One solid block ("folder" in 7z's words).
struct ArchiveBlockInfo {
    std::uint64_t unpackBytes = 0;
    // What its decoders hold while decoding: the sum of their dictionaries.
    std::uint64_t dictionaryBytes = 0;
};

struct ArchiveLayout {
    std::vector<ArchiveBlockInfo> blocks;
    // Per item in archive order: the index of the block with its data, or
    // -1 for an item without data (a folder, an empty file).
    std::vector<std::int32_t> itemBlocks;
};

// Parses an unencoded 7z header (starting with its header byte, 0x01);
// false when it is damaged or uses what this parser does not know.
[[nodiscard]] bool ParseSevenZipHeader(const std::uint8_t* data, std::size_t size,
                                       ArchiveLayout& layout);

// Reads the layout of the 7z archive in file, also where its header is
// packed with LZMA, by reads at given offsets; false when the archive is
// not one it can read.
[[nodiscard]] bool ReadSevenZipLayout(HANDLE file, ArchiveLayout& layout);
// The same for an archive held in memory.
[[nodiscard]] bool ReadSevenZipLayout(const void* data, std::size_t size, ArchiveLayout& layout);

}  // namespace tarn
