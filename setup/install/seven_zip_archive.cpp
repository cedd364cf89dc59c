#include <archive.h>
#include <archive_entry.h>

#include <algorithm>

#include "install/extraction_rules.h"
#include "install/seven_zip.h"

namespace tarn {

void ArchiveReaderTraits::Close(Handle h) {
    ::archive_read_free(h);
}

namespace {

// Large reads: each ReadFile under Wine costs a round trip.
constexpr std::size_t kReadBufferBytes = 1 << 20;

// The archive's times pass through time_t; a 32-bit one would wrap times
// after 2038 (the 32-bit build's toolchain asks for the 64-bit one).
static_assert(sizeof(time_t) == 8, "item times need a 64-bit time_t");

std::optional<FILETIME> EntryTime(int isSet, time_t seconds, long nanoseconds) {
    if (!isSet) return std::nullopt;
    return FileTimeFromUnix(static_cast<std::int64_t>(seconds), nanoseconds);
}

// Names arrive as UTF-16 from the 7z header; the UTF-8 form is only a
// fallback for a reader that could not keep the wide one.
std::wstring EntryPath(struct archive_entry* entry) {
    if (const wchar_t* wide = ::archive_entry_pathname_w(entry)) return wide;
    const char* utf8 = ::archive_entry_pathname_utf8(entry);
    if (!utf8 || !*utf8) return {};
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (length <= 1) return {};
    std::wstring path(static_cast<size_t>(length - 1), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, path.data(), length);
    return path;
}

}  // namespace

struct SevenZipArchive::Callbacks {
    // Reads at the reader's own position: several readers share one handle,
    // each decoding its own blocks on its own thread.
    static la_ssize_t Read(struct archive*, void* data, const void** buffer) {
        auto* self = static_cast<SevenZipArchive*>(data);
        if (self->inMemory_) return ReadInPlace(*self, buffer);
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(self->position_);
        at.OffsetHigh = static_cast<DWORD>(self->position_ >> 32);
        DWORD read = 0;
        if (!::ReadFile(self->file_, self->buffer_.data(), static_cast<DWORD>(self->buffer_.size()),
                        &read, &at)) {
            // A read at an offset past the end fails where a plain one
            // reads nothing.
            if (::GetLastError() != ERROR_HANDLE_EOF) return -1;
            read = 0;
        }
        *buffer = self->buffer_.data();
        self->position_ += read;
        self->bytesRead_ += read;
        return static_cast<la_ssize_t>(read);
    }

    // A window into the bytes, no larger than a file read would be, so the
    // reader's bookkeeping sees the same sizes either way.
    static la_ssize_t ReadInPlace(SevenZipArchive& self, const void** buffer) {
        const std::uint64_t left = self.bytes_.size - self.position_;
        const std::size_t size =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, kReadBufferBytes));
        *buffer = static_cast<const char*>(self.bytes_.data) + self.position_;
        self.position_ += size;
        self.bytesRead_ += size;
        return static_cast<la_ssize_t>(size);
    }

    static la_int64_t SeekInPlace(SevenZipArchive& self, la_int64_t offset, int whence) {
        const la_int64_t base = whence == SEEK_CUR   ? static_cast<la_int64_t>(self.position_)
                                : whence == SEEK_END ? static_cast<la_int64_t>(self.bytes_.size)
                                                     : 0;
        const la_int64_t target = base + offset;
        if (target < 0 || target > static_cast<la_int64_t>(self.bytes_.size)) return ARCHIVE_FATAL;
        self.position_ = static_cast<std::uint64_t>(target);
        return target;
    }

    static la_int64_t Seek(struct archive*, void* data, la_int64_t offset, int whence) {
        auto* self = static_cast<SevenZipArchive*>(data);
        if (self->inMemory_) return SeekInPlace(*self, offset, whence);
        std::int64_t base = 0;
        if (whence == SEEK_CUR) {
            base = static_cast<std::int64_t>(self->position_);
        } else if (whence == SEEK_END) {
            LARGE_INTEGER size;
            if (!::GetFileSizeEx(self->file_, &size)) return ARCHIVE_FATAL;
            base = size.QuadPart;
        }
        if (offset < -base) return ARCHIVE_FATAL;
        self->position_ = static_cast<std::uint64_t>(base + offset);
        return static_cast<la_int64_t>(self->position_);
    }

    static la_int64_t Skip(struct archive* reader, void* data, la_int64_t request) {
        if (request <= 0) return 0;
        return Seek(reader, data, request, SEEK_CUR) < 0 ? 0 : request;
    }
};

SevenZipArchive::SevenZipArchive(HANDLE file) : file_(file), buffer_(kReadBufferBytes) {}

SevenZipArchive::SevenZipArchive(ArchiveBytes bytes) : inMemory_(true), bytes_(bytes) {}

ExtractError SevenZipArchive::Open() {
    reader_.reset();
    bytesRead_ = 0;
    position_ = 0;
    reader_.reset(::archive_read_new());
    struct archive* reader = reader_.get();
    if (!reader) return ExtractError::BadArchive;
    // Only 7z is bid for: the payload is recognised from its content alone.
    ::archive_read_support_format_7zip(reader);
    ::archive_read_set_read_callback(reader, &Callbacks::Read);
    ::archive_read_set_seek_callback(reader, &Callbacks::Seek);
    ::archive_read_set_skip_callback(reader, &Callbacks::Skip);
    ::archive_read_set_callback_data(reader, this);
    if (::archive_read_open1(reader) != ARCHIVE_OK) return ExtractError::BadArchive;
    return ExtractError::None;
}

ExtractError SevenZipArchive::NextItem(ArchiveItem& item, bool& end) {
    end = false;
    if (!reader_) return ExtractError::BadArchive;
    struct archive_entry* entry = nullptr;
    const int status = ::archive_read_next_header(reader_.get(), &entry);
    if (status == ARCHIVE_EOF) {
        end = true;
        return ExtractError::None;
    }
    // A warning here means a name that could not be converted: a wrong
    // path is as bad as none.
    if (status != ARCHIVE_OK) return ExtractError::BadArchive;
    const unsigned type = ::archive_entry_filetype(entry);
    item.path = EntryPath(entry);
    item.isFolder = type == AE_IFDIR;
    item.isFile = type == AE_IFREG;
    item.encrypted = ::archive_entry_is_encrypted(entry) != 0;
    item.readOnly = IsReadOnlyMode(::archive_entry_mode(entry));
    item.size = ::archive_entry_size_is_set(entry)
                    ? static_cast<std::uint64_t>(::archive_entry_size(entry))
                    : 0;
    // 7z's creation time is what libarchive calls ctime.
    item.created = EntryTime(::archive_entry_ctime_is_set(entry), ::archive_entry_ctime(entry),
                             ::archive_entry_ctime_nsec(entry));
    item.accessed = EntryTime(::archive_entry_atime_is_set(entry), ::archive_entry_atime(entry),
                              ::archive_entry_atime_nsec(entry));
    item.written = EntryTime(::archive_entry_mtime_is_set(entry), ::archive_entry_mtime(entry),
                             ::archive_entry_mtime_nsec(entry));
    return ExtractError::None;
}

ExtractError SevenZipArchive::ReadBlock(ArchiveBlock& block) {
    block = {};
    if (!reader_) return ExtractError::BadArchive;
    const void* data = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    const int status = ::archive_read_data_block(reader_.get(), &data, &size, &offset);
    if (status == ARCHIVE_EOF) return ExtractError::None;
    if (status == ARCHIVE_OK || status == ARCHIVE_WARN) {
        block.data = data;
        block.size = size;
        block.offset = offset < 0 ? 0 : static_cast<std::uint64_t>(offset);
        // The only warning a 7z item's data gives is a checksum mismatch,
        // which comes with the item's last block.
        return status == ARCHIVE_OK ? ExtractError::None : ExtractError::DataError;
    }
    return ExtractError::DataError;
}

}  // namespace tarn
