// Our small wrapper over the 7z reader: an archive read through an open
// file handle, extracted item by item with a listener told of every step.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "system/handles.h"

namespace tarn {

class InstallTransaction;

// Told of each step of an extraction, one step at a time: on the calling
// thread, or on whichever of the decoding threads wrote the items told of.
// The base answers accept everything and ignore the rest.
class ProgressCallback {
public:
    virtual ~ProgressCallback() = default;
    // Number of items (files and folders). True asks for OnItemList.
    virtual bool OnItemCount(std::uint32_t count) {
        (void)count;
        return false;
    }
    virtual bool OnItemList(const std::vector<std::wstring>& names,
                            const std::vector<std::uint64_t>& sizes) {
        (void)names;
        (void)sizes;
        return true;
    }
    virtual void OnTotal(const std::wstring& archivePath, std::uint64_t totalBytes) {
        (void)archivePath;
        (void)totalBytes;
    }
    virtual void OnRatio(std::uint64_t bytesRead, std::uint64_t bytesWritten) {
        (void)bytesRead;
        (void)bytesWritten;
    }
    virtual void OnItemDone(const std::wstring& itemPath, std::uint64_t bytes) {
        (void)itemPath;
        (void)bytes;
    }
    virtual void OnArchiveDone(const std::wstring& archivePath) { (void)archivePath; }
    // Before anything is written for the item; false stops the extraction.
    virtual bool OnItemStart(const std::wstring& folder, const std::wstring& itemPath,
                             bool isFolder) {
        (void)folder;
        (void)itemPath;
        (void)isFolder;
        return true;
    }
    // After the item is written; false fails the extraction.
    virtual bool OnItemCheck(const std::wstring& itemPath, std::uint64_t bytes) {
        (void)itemPath;
        (void)bytes;
        return true;
    }
    virtual void OnItemSetAside(const std::wstring& itemPath) { (void)itemPath; }
};

// Why an extraction failed; 0 is success. Our own small codes, but for
// ERROR_OPEN_FAILED, Windows' word for an archive file that cannot be opened.
enum class ExtractError : int {
    None = 0,
    BadArchive = 1,       // not a 7z archive, or its headers are damaged or cut short
    DataError = 2,        // damaged or missing data, or a checksum mismatch
    Encrypted = 3,        // no password is ever supplied
    UnsafePath = 4,       // absolute, climbing out of the folder, a device or a stripped name
    UnsupportedItem = 5,  // symbolic links and devices
    Stopped = 6,          // OnItemStart or OnItemList answered false
    CheckRefused = 7,     // OnItemCheck answered false
    FolderFailed = 8,
    DeleteFailed = 9,  // an existing file could not be replaced
    CreateFailed = 10,
    WriteFailed = 11,
    NoThread = 12,
    LinkOnTheWay = 13,  // a folder on the way to an item is a junction or link
    SamePath = 14,      // two items name one file: their paths are equal but for case
    NoMemory = 15,      // the archive's dictionaries would not fit the memory limit
    OpenFailed = ERROR_OPEN_FAILED,
};

// One item's header as the archive stores it.
struct ArchiveItem {
    std::wstring path;  // as stored, with "/" separators
    bool isFolder = false;
    bool isFile = true;  // false for links and devices
    bool encrypted = false;
    bool readOnly = false;
    std::uint64_t size = 0;
    std::optional<FILETIME> created;
    std::optional<FILETIME> accessed;
    std::optional<FILETIME> written;
};

// One block of the current item's data, valid until the next read.
struct ArchiveBlock {
    const void* data = nullptr;
    std::size_t size = 0;
    std::uint64_t offset = 0;
};

// Archive bytes already in memory (a resource of the loaded image), read
// in place; they stay the caller's and must outlive the reading.
struct ArchiveBytes {
    const void* data = nullptr;
    std::size_t size = 0;
};

// A 7z archive read through a file handle that the caller keeps open, or
// from bytes in memory: item headers and data in archive order, streamed,
// never a whole solid block or the whole file copied into the heap. Several
// readers may share one handle or one span of bytes: each reads at its own
// position. Recognised from the content, whatever the name.
class SevenZipArchive {
public:
    // Reads through file, which stays the caller's; Open comes first.
    explicit SevenZipArchive(HANDLE file);
    // Reads the bytes in place, without copying them; Open comes first.
    explicit SevenZipArchive(ArchiveBytes bytes);
    SevenZipArchive(const SevenZipArchive&) = delete;
    SevenZipArchive& operator=(const SevenZipArchive&) = delete;

    // Starts reading at the file's first byte, dropping any earlier reading.
    [[nodiscard]] ExtractError Open();
    // The next item's header; end is set instead after the last item.
    [[nodiscard]] ExtractError NextItem(ArchiveItem& item, bool& end);
    // The current item's next block; an empty block after its last one. A
    // checksum mismatch comes as DataError together with the last block.
    [[nodiscard]] ExtractError ReadBlock(ArchiveBlock& block);
    // Bytes of the archive file read so far.
    [[nodiscard]] std::uint64_t BytesRead() const { return bytesRead_; }
    // Ends the reading and frees the decoder's memory at once; Open starts
    // again.
    void Close() { reader_.reset(); }

private:
    struct Callbacks;
    friend struct Callbacks;

    HANDLE file_ = INVALID_HANDLE_VALUE;
    bool inMemory_ = false;
    ArchiveBytes bytes_;
    UniqueArchiveReader reader_;
    std::vector<char> buffer_;
    std::uint64_t position_ = 0;  // in the file or the bytes, of the next read
    std::uint64_t bytesRead_ = 0;
};

// Extracts a whole 7z archive into a folder, raising the listener's events
// in archive order. A single solid block is decoded on a thread of its own
// while the calling thread writes; several are decoded one at a time each
// on as many threads as the cores and the memory allow (the calling thread
// among them), each thread writing the items it decodes, but for the last
// block, whose decoding again overlaps its writing.
class SevenZipExtractor {
public:
    // The archive to open, for reading only, when the extraction starts.
    void SetArchivePath(const std::wstring& path);
    // The archive read through file, which the caller keeps open until
    // Extract returns; path is only what the listener is told.
    void SetArchiveFile(HANDLE file, const std::wstring& path);
    // The archive read in place from bytes, which the caller keeps until
    // Extract returns; name is only what the listener is told.
    void SetArchiveBytes(ArchiveBytes bytes, const std::wstring& name);
    // Journals every change in transaction (files in the way are set aside,
    // not deleted); without one, files in the way are replaced.
    void SetTransaction(InstallTransaction* transaction);
    // The memory the decoders' dictionaries and the extraction's own
    // buffers may take together; never more than 512 MiB, whatever is set.
    // An archive that does not fit one decoder fails before anything is
    // written; more threads decode only where their dictionaries fit.
    void SetMemoryLimit(std::uint64_t bytes);

    // Every item into folder; 0 or the code (ExtractError) of the first
    // failure. Raises OnItemCount (OnItemList when asked) and OnTotal, then
    // per item in archive order OnItemStart, OnItemCheck, OnItemDone and
    // OnRatio, and at the end OnArchiveDone. An item of a block decoded on
    // another thread may be on disk before its turn to be told of comes.
    // Items finished before a failure stay on disk; but a
    // refused item path, or one naming the same file as an earlier item's,
    // fails the archive before anything is written.
    [[nodiscard]] int Extract(const std::wstring& folder, ProgressCallback& listener);
    // The Windows error behind the last failure, when there was one.
    [[nodiscard]] DWORD systemError() const { return systemError_; }

private:
    std::wstring path_;
    HANDLE borrowed_ = INVALID_HANDLE_VALUE;
    bool inMemory_ = false;
    ArchiveBytes bytes_;
    InstallTransaction* transaction_ = nullptr;
    std::uint64_t memoryLimit_ = UINT64_MAX;
    DWORD systemError_ = ERROR_SUCCESS;
};

}  // namespace tarn
