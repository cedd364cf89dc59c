/*
 * Works out which folder of a 7z archive holds each item's data and what each folder costs to
 * decode, without unpacking any item. ReadLayout finds the main header through the 32-byte start
 * header, checks its CRC, has UnpackHeader decompress it where it is packed, and passes it to
 * ParseSevenZipHeader. There a HeaderReader walks the sections in stored order, and AssignBlocks
 * joins the resulting StreamsInfo and empty-stream flags into the layout. Read errors are sticky,
 * so parsing code may read on and test ok() later.
 */
#include "install/seven_zip_layout.h"

#include <lzma.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace tarn {
namespace {

// Property numbers of the 7z header.
enum : std::uint64_t {
    kEnd = 0x00,
    kHeader = 0x01,
    kArchiveProperties = 0x02,
    kAdditionalStreamsInfo = 0x03,
    kMainStreamsInfo = 0x04,
    kFilesInfo = 0x05,
    kPackInfo = 0x06,
    kUnpackInfo = 0x07,
    kSubStreamsInfo = 0x08,
    kSize = 0x09,
    kCrc = 0x0A,
    kFolder = 0x0B,
    kCodersUnpackSize = 0x0C,
    kNumUnpackStream = 0x0D,
    kEmptyStream = 0x0E,
    kEncodedHeader = 0x17,
};

// Beyond these a header is taken for damaged rather than allocated for.
constexpr std::uint64_t kMaxCount = 1u << 24;
constexpr std::uint64_t kMaxCoders = 64;
constexpr std::uint64_t kMaxHeaderBytes = 64u << 20;

// Cursor over a borrowed buffer, which must outlive it. Once a read runs past the end or Fail() is
// called, ok() stays false; later reads still return values, but these mean nothing.
class HeaderReader {
public:
    HeaderReader(const std::uint8_t* data, std::size_t size) : at_(data), end_(data + size) {}

    [[nodiscard]] bool ok() const { return ok_; }
    bool Fail() { return ok_ = false; }

    // Past the end this yields 0, which equals kEnd, so loops test ok() before they take a zero
    // for an end mark.
    std::uint8_t Byte() {
        if (at_ >= end_) {
            ok_ = false;
            return 0;
        }
        return *at_++;
    }

    const std::uint8_t* Bytes(std::uint64_t count) {
        // Comparing with what is left, rather than adding count to at_ first, keeps a huge count
        // from overflowing the pointer.
        if (static_cast<std::uint64_t>(end_ - at_) < count) {
            ok_ = false;
            at_ = end_;
            return nullptr;
        }
        const std::uint8_t* start = at_;
        at_ += count;
        return start;
    }

    // 7z's variable-length number: the leading one bits of the first byte
    // count the bytes that follow.
    std::uint64_t Number() {
        // For 0x81 0x34 the top bit is set, so 0x34 becomes the low byte; the next bit is clear,
        // so the remaining 1 goes above it, giving 0x134 = 308. A first byte of 0xFF has no value
        // bits of its own and takes eight following bytes.
        const std::uint8_t first = Byte();
        std::uint8_t mask = 0x80;
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i) {
            if ((first & mask) == 0) {
                return value | (static_cast<std::uint64_t>(first & (mask - 1)) << (8 * i));
            }
            value |= static_cast<std::uint64_t>(Byte()) << (8 * i);
            mask >>= 1;
        }
        return value;
    }

    // A count that is small enough to hold in memory.
    std::uint64_t Count(std::uint64_t limit = kMaxCount) {
        const std::uint64_t count = Number();
        if (count > limit) Fail();
        // Zero after any failure, also an earlier one, so callers can size a vector with the
        // result before they test ok().
        return ok_ ? count : 0;
    }

    // One bit per item, highest bit first: 0xA0 sets items 0 and 2. A new byte is taken every
    // eight items, so 10 items use two bytes.
    std::vector<bool> Bits(std::uint64_t count) {
        std::vector<bool> bits(static_cast<std::size_t>(count));
        std::uint8_t byte = 0;
        for (std::size_t i = 0; i < bits.size(); ++i) {
            if (i % 8 == 0) byte = Byte();
            bits[i] = (byte & (0x80 >> (i % 8))) != 0;
        }
        return bits;
    }

    // Steps over a list of CRCs without keeping them. A nonzero first byte means all are present;
    // otherwise one bit per entry tells which are, and just those occupy four bytes: with 3 bits
    // set out of 10, 2 + 12 bytes are passed.
    void Digests(std::uint64_t count) {
        const bool all = Byte() != 0;
        std::uint64_t defined = count;
        if (!all) {
            const std::vector<bool> bits = Bits(count);
            defined = static_cast<std::uint64_t>(std::count(bits.begin(), bits.end(), true));
        }
        Bytes(defined * 4);
    }

private:
    const std::uint8_t* at_;
    const std::uint8_t* end_;
    bool ok_ = true;
};

struct Coder {
    std::vector<std::uint8_t> id;
    std::vector<std::uint8_t> properties;
    std::uint64_t outputs = 1;
};

// ReadFolder sets the length of unpackSizes, and ReadUnpackInfo fills in the values and crcDefined
// once all folders are read. unpackStreams stays 1 unless the substreams section gives another
// number.
struct Folder {
    std::vector<Coder> coders;
    std::vector<std::uint64_t> unpackSizes;  // per coder output
    std::vector<std::uint64_t> boundOutputs;
    bool crcDefined = false;
    std::uint64_t unpackStreams = 1;
};

struct StreamsInfo {
    std::uint64_t packPosition = 0;
    std::vector<std::uint64_t> packSizes;
    std::vector<Folder> folders;
};

std::uint32_t Little32(const std::uint8_t* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

bool IsCoder(const Coder& coder, std::initializer_list<std::uint8_t> id) {
    return std::equal(coder.id.begin(), coder.id.end(), id.begin(), id.end());
}

// The memory a decoder of this coder holds, from its properties.
std::uint64_t DictionaryBytes(const Coder& coder) {
    const auto& p = coder.properties;
    if ((IsCoder(coder, {0x03, 0x01, 0x01}) || IsCoder(coder, {0x03, 0x04, 0x01})) &&
        p.size() >= 5) {
        return Little32(p.data() + 1);  // LZMA's dictionary, PPMd's model memory
    }
    // LZMA2 stores its dictionary size in one byte, two steps to a doubling: 24 gives 2 << 23 = 16
    // MiB, 25 gives 3 << 23 = 24 MiB. 40 is the highest valid value and stands for 4 GiB - 1;
    // anything above is reported as UINT64_MAX.
    if (IsCoder(coder, {0x21}) && p.size() == 1) {
        const unsigned bits = p[0];
        if (bits > 40) return UINT64_MAX;
        if (bits == 40) return 0xFFFFFFFFu;
        return static_cast<std::uint64_t>(2u | (bits & 1u)) << (bits / 2 + 11);
    }
    return 0;
}

// Saturates instead of wrapping, so one invalid coder's UINT64_MAX stays the total and does not
// turn into a small sum.
std::uint64_t FolderDictionary(const Folder& folder) {
    std::uint64_t sum = 0;
    for (const Coder& coder : folder.coders) {
        const std::uint64_t bytes = DictionaryBytes(coder);
        sum = bytes > UINT64_MAX - sum ? UINT64_MAX : sum + bytes;
    }
    return sum;
}

// The folder's result is the one coder output no other coder takes in.
std::uint64_t FolderUnpackBytes(const Folder& folder) {
    // ReadFolder stores one bound output fewer than there are outputs, so at least one is left.
    // With two outputs and output 0 bound, this returns unpackSizes[1].
    for (std::size_t i = 0; i < folder.unpackSizes.size(); ++i) {
        if (std::find(folder.boundOutputs.begin(), folder.boundOutputs.end(), i) ==
            folder.boundOutputs.end()) {
            return folder.unpackSizes[i];
        }
    }
    return 0;
}

bool ReadFolder(HeaderReader& in, Folder& folder) {
    const std::uint64_t coders = in.Count(kMaxCoders);
    if (coders == 0) return in.Fail();
    std::uint64_t inputs = 0;
    std::uint64_t outputs = 0;
    for (std::uint64_t i = 0; i < coders && in.ok(); ++i) {
        Coder coder;
        const std::uint8_t flags = in.Byte();
        // Alternative methods were never written by 7-Zip.
        if (flags & 0x80) return in.Fail();
        const std::uint8_t* id = in.Bytes(flags & 0x0F);
        if (id) coder.id.assign(id, id + (flags & 0x0F));
        std::uint64_t coderInputs = 1;
        if (flags & 0x10) {
            coderInputs = in.Count(kMaxCoders);
            coder.outputs = in.Count(kMaxCoders);
        }
        if (flags & 0x20) {
            const std::uint64_t size = in.Count(1u << 16);
            const std::uint8_t* properties = in.Bytes(size);
            if (properties) coder.properties.assign(properties, properties + size);
        }
        inputs += coderInputs;
        outputs += coder.outputs;
        folder.coders.push_back(std::move(coder));
    }
    // All outputs but one are bound to an input, so there must be at least outputs - 1 inputs;
    // without this test packed below would wrap.
    if (!in.ok() || outputs == 0 || inputs + 1 < outputs) return in.Fail();
    for (std::uint64_t i = 0; i + 1 < outputs; ++i) {
        in.Number();
        folder.boundOutputs.push_back(in.Number());
    }
    const std::uint64_t packed = inputs - (outputs - 1);
    // A single packed stream has its index left out. Seven inputs and four outputs make three
    // bindings and leave 7 - 3 = 4 indexes to skip.
    if (packed > 1) {
        for (std::uint64_t i = 0; i < packed; ++i)
            in.Number();
    }
    folder.unpackSizes.resize(static_cast<std::size_t>(outputs));
    return in.ok();
}

// The sizes of all folders follow the last folder description, hence two passes: ReadFolder
// settles how many sizes each folder has, and the second loop fills them.
bool ReadUnpackInfo(HeaderReader& in, StreamsInfo& info) {
    if (in.Number() != kFolder) return in.Fail();
    info.folders.resize(static_cast<std::size_t>(in.Count()));
    // Folders kept in another stream: never written by 7-Zip.
    if (in.Byte() != 0) return in.Fail();
    for (Folder& folder : info.folders) {
        if (!ReadFolder(in, folder)) return false;
    }
    if (in.Number() != kCodersUnpackSize) return in.Fail();
    for (Folder& folder : info.folders) {
        for (std::uint64_t& size : folder.unpackSizes)
            size = in.Number();
    }
    for (;;) {
        const std::uint64_t id = in.Number();
        if (!in.ok()) return false;
        if (id == kEnd) return true;
        if (id != kCrc) return in.Fail();
        const bool all = in.Byte() != 0;
        std::vector<bool> defined(info.folders.size(), true);
        if (!all) defined = in.Bits(info.folders.size());
        for (std::size_t i = 0; i < info.folders.size(); ++i) {
            info.folders[i].crcDefined = defined[i];
            if (defined[i]) in.Bytes(4);
        }
    }
}

// The stream numbers have to come before the sizes and CRCs of this section, since both are
// counted from unpackStreams.
bool ReadSubStreamsInfo(HeaderReader& in, StreamsInfo& info) {
    for (;;) {
        const std::uint64_t id = in.Number();
        if (!in.ok()) return false;
        if (id == kEnd) return true;
        if (id == kNumUnpackStream) {
            for (Folder& folder : info.folders)
                folder.unpackStreams = in.Count();
        } else if (id == kSize) {
            for (const Folder& folder : info.folders) {
                // A folder's last size is not stored, as it follows from the folder's total: five
                // streams have four sizes, and one stream or none has no size here.
                for (std::uint64_t i = 1; i < folder.unpackStreams; ++i)
                    in.Number();
            }
        } else if (id == kCrc) {
            std::uint64_t count = 0;
            for (const Folder& folder : info.folders) {
                // A lone stream whose folder has a CRC gets no second one here. One such folder
                // next to a folder of 3 streams gives a count of 3.
                if (folder.unpackStreams != 1 || !folder.crcDefined) count += folder.unpackStreams;
            }
            in.Digests(count);
        } else {
            return in.Fail();
        }
    }
}

bool ReadStreamsInfo(HeaderReader& in, StreamsInfo& info) {
    for (;;) {
        const std::uint64_t id = in.Number();
        if (!in.ok()) return false;
        if (id == kEnd) return true;
        if (id == kPackInfo) {
            info.packPosition = in.Number();
            info.packSizes.resize(static_cast<std::size_t>(in.Count()));
            for (;;) {
                const std::uint64_t part = in.Number();
                if (!in.ok()) return false;
                if (part == kEnd) break;
                if (part == kSize) {
                    for (std::uint64_t& size : info.packSizes)
                        size = in.Number();
                } else if (part == kCrc) {
                    in.Digests(info.packSizes.size());
                } else {
                    return in.Fail();
                }
            }
        } else if (id == kUnpackInfo) {
            if (!ReadUnpackInfo(in, info)) return false;
        } else if (id == kSubStreamsInfo) {
            if (!ReadSubStreamsInfo(in, info)) return false;
        } else {
            return in.Fail();
        }
    }
}

// The empty-stream flag of every item; all false when none has it.
bool ReadFilesInfo(HeaderReader& in, std::vector<bool>& empty) {
    const std::uint64_t files = in.Count();
    empty.assign(static_cast<std::size_t>(files), false);
    for (;;) {
        const std::uint64_t type = in.Number();
        if (!in.ok()) return false;
        if (type == kEnd) return true;
        // Each property carries its length, so types that are of no use here can be skipped
        // without knowing their format.
        const std::uint64_t size = in.Number();
        const std::uint8_t* data = in.Bytes(size);
        if (!data) return false;
        if (type == kEmptyStream) {
            HeaderReader bits(data, static_cast<std::size_t>(size));
            empty = bits.Bits(files);
            if (!bits.ok()) return in.Fail();
        }
    }
}

void SkipProperties(HeaderReader& in) {
    for (;;) {
        const std::uint64_t type = in.Number();
        if (!in.ok() || type == kEnd) return;
        in.Bytes(in.Number());
    }
}

// Items with data take the folders' streams in order, as 7-Zip writes them.
bool AssignBlocks(const StreamsInfo& info, const std::vector<bool>& empty, ArchiveLayout& layout) {
    // Folders of 2, 0 and 1 streams with the items data, empty, data, data give the blocks 0, -1,
    // 0, 2. An item with data but no stream left gives false, with layout already partly filled.
    layout.blocks.clear();
    for (const Folder& folder : info.folders) {
        layout.blocks.push_back({FolderUnpackBytes(folder), FolderDictionary(folder)});
    }
    layout.itemBlocks.assign(empty.size(), -1);
    std::size_t folder = 0;
    std::uint64_t inFolder = 0;
    for (std::size_t i = 0; i < empty.size(); ++i) {
        if (empty[i]) continue;
        if (inFolder == 0) {
            // Folders without streams hold no item but keep their place in blocks, so the index
            // has to step over them rather than count them out.
            while (folder < info.folders.size() && info.folders[folder].unpackStreams == 0)
                ++folder;
            if (folder >= info.folders.size()) return false;
        }
        layout.itemBlocks[i] = static_cast<std::int32_t>(folder);
        if (++inFolder >= info.folders[folder].unpackStreams) {
            ++folder;
            inFolder = 0;
        }
    }
    return true;
}

// Where the archive's bytes are: a file read at offsets, or memory.
struct LayoutSource {
    HANDLE file = INVALID_HANDLE_VALUE;
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
};

bool ReadAt(const LayoutSource& source, std::uint64_t offset, void* buffer, std::size_t size) {
    if (source.data) {
        // The offset is tested first so that the subtraction cannot wrap.
        if (offset > source.size || size > source.size - offset) return false;
        std::memcpy(buffer, source.data + offset, size);
        return true;
    }
    const HANDLE file = source.file;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    while (size > 0) {
        // The offset travels with each call, so the handle's current position does not matter. A
        // read may come back short, hence the loop; zero bytes means the file ended too early.
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD read = 0;
        if (!::ReadFile(file, bytes, chunk, &read, &at) || read == 0) return false;
        bytes += read;
        offset += read;
        size -= read;
    }
    return true;
}

// Unpacks a header that 7-Zip packed with LZMA (its default) into out.
bool UnpackHeader(const LayoutSource& file, const std::uint8_t* data, std::size_t size,
                  std::vector<std::uint8_t>& out) {
    HeaderReader in(data, size);
    in.Byte();
    StreamsInfo info;
    if (!ReadStreamsInfo(in, info) || info.folders.size() != 1 || info.packSizes.size() != 1) {
        return false;
    }
    const Folder& folder = info.folders[0];
    if (folder.coders.size() != 1 || !IsCoder(folder.coders[0], {0x03, 0x01, 0x01}) ||
        folder.coders[0].properties.size() != 5) {
        return false;
    }
    const std::uint64_t packed = info.packSizes[0];
    const std::uint64_t unpacked = folder.unpackSizes[0];
    if (packed > kMaxHeaderBytes || unpacked > kMaxHeaderBytes || unpacked == 0) return false;
    std::vector<std::uint8_t> input(static_cast<std::size_t>(packed));
    if (!ReadAt(file, 32 + info.packPosition, input.data(), input.size())) return false;

    lzma_filter filters[2] = {};
    filters[0].id = LZMA_FILTER_LZMA1;
    filters[1].id = LZMA_VLI_UNKNOWN;
    if (lzma_properties_decode(&filters[0], nullptr, folder.coders[0].properties.data(), 5) !=
        LZMA_OK) {
        return false;
    }
    lzma_stream stream = LZMA_STREAM_INIT;
    const lzma_ret started = lzma_raw_decoder(&stream, filters);
    // No allocator was passed, so liblzma took the options from malloc. The decoder needs them
    // only while it is set up, and freeing them before the result is tested releases them on both
    // paths.
    free(filters[0].options);
    if (started != LZMA_OK) return false;
    out.resize(static_cast<std::size_t>(unpacked));
    stream.next_in = input.data();
    stream.avail_in = input.size();
    stream.next_out = out.data();
    stream.avail_out = out.size();
    // A raw LZMA stream has no end mark: the header's size ends it.
    const lzma_ret ret = lzma_code(&stream, LZMA_RUN);
    // Full output is the measure of success: LZMA_OK with room left means the input ran out too
    // soon.
    const bool complete = (ret == LZMA_OK || ret == LZMA_STREAM_END) && stream.avail_out == 0;
    lzma_end(&stream);
    return complete;
}

}  // namespace

// Sections come in a fixed order and each may be absent, so id is read ahead and moves on only
// when its section was taken. An unknown or misplaced section leaves id different from kEnd and
// fails. Additional streams are parsed merely to get past them.
bool ParseSevenZipHeader(const std::uint8_t* data, std::size_t size, ArchiveLayout& layout) {
    HeaderReader in(data, size);
    if (in.Number() != kHeader) return false;
    std::uint64_t id = in.Number();
    if (id == kArchiveProperties) {
        SkipProperties(in);
        id = in.Number();
    }
    if (id == kAdditionalStreamsInfo) {
        StreamsInfo additional;
        if (!ReadStreamsInfo(in, additional)) return false;
        id = in.Number();
    }
    StreamsInfo info;
    if (id == kMainStreamsInfo) {
        if (!ReadStreamsInfo(in, info)) return false;
        id = in.Number();
    }
    std::vector<bool> empty;
    if (id == kFilesInfo) {
        if (!ReadFilesInfo(in, empty)) return false;
        id = in.Number();
    }
    if (!in.ok() || id != kEnd) return false;
    return AssignBlocks(info, empty, layout);
}

namespace {

bool ReadLayout(const LayoutSource& file, ArchiveLayout& layout) {
    static const std::uint8_t kSignature[6] = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
    std::uint8_t start[32];
    if (!ReadAt(file, 0, start, sizeof start) || std::memcmp(start, kSignature, 6) != 0) {
        return false;
    }
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    // Both numbers are little-endian, so the loop goes from the highest byte down: offset from
    // bytes 12 to 19, size from bytes 20 to 27.
    for (int i = 7; i >= 0; --i) {
        offset = (offset << 8) | start[12 + i];
        size = (size << 8) | start[20 + i];
    }
    if (size == 0 || size > kMaxHeaderBytes || offset > UINT64_MAX - 32) return false;
    std::vector<std::uint8_t> header(static_cast<std::size_t>(size));
    if (!ReadAt(file, 32 + offset, header.data(), header.size())) return false;
    // The CRC covers the header as stored, so it is compared before any unpacking.
    if (lzma_crc32(header.data(), header.size(), 0) != Little32(start + 28)) return false;
    // 7-Zip packs a header once at most; twice is allowed for.
    for (int round = 0; round < 2 && !header.empty() && header[0] == kEncodedHeader; ++round) {
        std::vector<std::uint8_t> unpacked;
        if (!UnpackHeader(file, header.data(), header.size(), unpacked)) return false;
        header.swap(unpacked);
    }
    return ParseSevenZipHeader(header.data(), header.size(), layout);
}

}  // namespace

namespace {

bool ReadLayoutOf(const LayoutSource& source, ArchiveLayout& layout) {
    // A header too large for this process's memory is one it cannot read.
    try {
        return ReadLayout(source, layout);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

bool ReadSevenZipLayout(HANDLE file, ArchiveLayout& layout) {
    LayoutSource source;
    source.file = file;
    return ReadLayoutOf(source, layout);
}

bool ReadSevenZipLayout(const void* data, std::size_t size, ArchiveLayout& layout) {
    LayoutSource source;
    source.data = static_cast<const std::uint8_t*>(data);
    source.size = size;
    return ReadLayoutOf(source, layout);
}

}  // namespace tarn
