#include <windows.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <vector>

#include "install/decode_ahead.h"
#include "install/decode_plan.h"
#include "install/dictionary_pool.h"
#include "install/extraction_rules.h"
#include "install/folder_tree.h"
#include "install/install_transaction.h"
#include "install/set_aside_ahead.h"
#include "install/seven_zip.h"
#include "install/seven_zip_layout.h"
#include "install/verified_folders.h"
#include "system/late_bound.h"
#include "system/path_text.h"

namespace tarn {
namespace {

// The folder helpers split paths at backslashes only.
std::wstring BackslashesOnly(std::wstring path) {
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

std::wstring ParentOf(const std::wstring& path) {
    const size_t at = path.find_last_of(L'\\');
    return at == std::wstring::npos ? std::wstring() : path.substr(0, at);
}

// Where a file item is written until it is complete and its checksum known.
constexpr wchar_t kPartSuffix[] = L".tarn-part";

// Raises the listener's events of every item in archive order, whichever
// order the items land in: an item decoded on another thread may be on disk
// before the items ahead of it, and is told of once they have been. Safe
// from several writing threads: the listener is told of one item at a time.
class ItemEvents {
public:
    ItemEvents(const std::wstring& root, ProgressCallback& listener,
               const std::vector<std::wstring>& names, const std::vector<bool>& folders)
        : root_(root),
          listener_(listener),
          names_(names),
          folders_(folders),
          landed_(names.size(), false),
          started_(names.size(), false),
          bytes_(names.size(), 0) {}
    ItemEvents(const ItemEvents&) = delete;
    ItemEvents& operator=(const ItemEvents&) = delete;

    // Before anything is written for item index: the item next in order is
    // told of now, any other once its turn comes.
    ExtractError Starting(std::size_t index) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (index != next_ || index >= names_.size()) return ExtractError::None;
        return Start(index);
    }

    // Item index is complete on disk: it and any landed items after it are
    // told of, in order.
    ExtractError Landed(std::size_t index, std::uint64_t bytes, std::uint64_t archiveBytes) {
        if (index >= names_.size()) return ExtractError::DataError;
        const std::lock_guard<std::mutex> lock(mutex_);
        landed_[index] = true;
        bytes_[index] = bytes;
        while (next_ < names_.size() && landed_[next_]) {
            if (!started_[next_]) {
                const ExtractError started = Start(next_);
                if (started != ExtractError::None) return started;
            }
            if (!listener_.OnItemCheck(names_[next_], bytes_[next_])) {
                return ExtractError::CheckRefused;
            }
            listener_.OnItemDone(names_[next_], bytes_[next_]);
            listener_.OnRatio(archiveBytes, totalWritten_.load(std::memory_order_relaxed));
            ++next_;
        }
        return ExtractError::None;
    }

    void Wrote(std::uint64_t bytes) { totalWritten_.fetch_add(bytes, std::memory_order_relaxed); }
    // Once every writing thread has ended.
    [[nodiscard]] bool allTold() const { return next_ == names_.size(); }

private:
    ExtractError Start(std::size_t index) {
        started_[index] = true;
        return listener_.OnItemStart(root_, names_[index], folders_[index]) ? ExtractError::None
                                                                            : ExtractError::Stopped;
    }

    const std::wstring& root_;
    ProgressCallback& listener_;
    const std::vector<std::wstring>& names_;
    const std::vector<bool>& folders_;
    std::vector<bool> landed_;
    std::vector<bool> started_;
    std::vector<std::uint64_t> bytes_;
    std::mutex mutex_;  // the items' states and the listener
    std::size_t next_ = 0;
    std::atomic<std::uint64_t> totalWritten_{0};
};

// Where and how one extraction writes, the same for all its writers.
struct WritingPlace {
    std::wstring root;
    ItemEvents& events;
    InstallTransaction* transaction;
    SetAsideAhead* ahead;
    VerifiedFolders& folders;
};

// Creates, writes and finishes the items of one decoding thread one after
// another, telling events; every step answers None or the reason it failed.
// A file is written under a temporary name beside its own and takes its
// name only once complete, so no partial file ever stands under an item's
// name.
class ItemWriter {
public:
    ItemWriter(const WritingPlace& place, DWORD& systemError)
        : diskRoot_(BackslashesOnly(place.root)),
          events_(place.events),
          systemError_(systemError),
          transaction_(place.transaction),
          ahead_(place.ahead),
          folders_(place.folders) {}
    ItemWriter(const ItemWriter&) = delete;
    ItemWriter& operator=(const ItemWriter&) = delete;
    // An item left unfinished by a failure leaves no temporary file.
    ~ItemWriter() {
        if (!file_) return;
        file_.reset();
        ::DeleteFileW(ExtendedLengthPath(partPath_).c_str());
    }

    [[nodiscard]] bool active() const { return active_; }

    ExtractError Begin(const ArchiveItem& item, std::size_t index) {
        index_ = index;
        const std::optional<std::wstring> path = WindowsItemPath(item.path);
        item_ = item;
        written_ = 0;
        const ExtractError started = events_.Starting(index);
        if (started != ExtractError::None) return started;
        if (!path) return ExtractError::UnsafePath;
        fullPath_ = diskRoot_ + *path;
        if (item.isFolder) {
            active_ = true;
            return MakeFolder(fullPath_);
        }
        if (item.encrypted) return ExtractError::Encrypted;
        if (!item.isFile) return ExtractError::UnsupportedItem;
        const ExtractError error = CreateItemFile();
        active_ = error == ExtractError::None;
        return error;
    }

    ExtractError Write(const void* data, std::size_t bytes, std::uint64_t offset) {
        if (!file_) return ExtractError::DataError;
        if (offset != written_) {
            LARGE_INTEGER distance;
            distance.QuadPart = static_cast<LONGLONG>(offset);
            if (!::SetFilePointerEx(file_.get(), distance, nullptr, FILE_BEGIN)) {
                return Failure(ExtractError::WriteFailed);
            }
        }
        DWORD done = 0;
        const DWORD size = static_cast<DWORD>(bytes);
        if (!::WriteFile(file_.get(), data, size, &done, nullptr) || done != size) {
            return Failure(ExtractError::WriteFailed);
        }
        written_ = offset + size;
        events_.Wrote(size);
        return ExtractError::None;
    }

    ExtractError Finish(std::uint64_t archiveBytes) {
        active_ = false;
        if (file_) {
            // Times and attributes are kept where Windows allows; the file's
            // content is what decides the extraction.
            if (item_.created || item_.accessed || item_.written) {
                ::SetFileTime(file_.get(), item_.created ? &*item_.created : nullptr,
                              item_.accessed ? &*item_.accessed : nullptr,
                              item_.written ? &*item_.written : nullptr);
            }
            const ExtractError placed = PlaceFile();
            file_.reset();
            if (placed != ExtractError::None) {
                ::DeleteFileW(ExtendedLengthPath(partPath_).c_str());
                return placed;
            }
            if (item_.readOnly) {
                ::SetFileAttributesW(ExtendedLengthPath(fullPath_).c_str(),
                                     FILE_ATTRIBUTE_READONLY);
            }
        }
        return events_.Landed(index_, written_, archiveBytes);
    }

private:
    ExtractError Failure(ExtractError error) {
        systemError_ = ::GetLastError();
        return error;
    }

    // Every missing folder along the path, each one journalled first.
    bool CreateFolders(const std::wstring& folder) {
        if (transaction_) return transaction_->CreateFolders(folder, systemError_);
        const FolderTreeResult made = CreateFolderTree(folder);
        if (made.failed()) systemError_ = made.error;
        return !made.failed();
    }

    ExtractError LinkFailure() {
        systemError_ = kLinkOnTheWayError;
        return ExtractError::LinkOnTheWay;
    }

    // A folder seen before costs nothing; a new one is looked at once, and
    // again only after it has been made.
    ExtractError MakeFolder(const std::wstring& folder) {
        VerifiedFolders::Verdict verdict = folders_.Check(folder);
        if (verdict == VerifiedFolders::Verdict::Missing) {
            if (!CreateFolders(folder)) return ExtractError::FolderFailed;
            verdict = folders_.Check(folder);
        }
        switch (verdict) {
            case VerifiedFolders::Verdict::Plain:
                return ExtractError::None;
            case VerifiedFolders::Verdict::Link:
                return LinkFailure();
            case VerifiedFolders::Verdict::Missing:
                break;
        }
        // A file stands where the folder should be.
        systemError_ = ERROR_ALREADY_EXISTS;
        return ExtractError::FolderFailed;
    }

    // Journals the item's file before it is written: as new where its name
    // is free (the thread ahead frees it), otherwise as a temporary file
    // whose name's present file is set aside once the item is complete.
    ExtractError JournalItemFile() {
        bool isNew = false;
        if (ahead_ && ahead_->Covers(index_, fullPath_)) {
            DWORD error = ERROR_SUCCESS;
            if (!ahead_->WaitUntilFree(index_, error)) {
                systemError_ = error;
                return RoomFailure();
            }
            isNew = true;
        } else {
            isNew = transaction_->NameIsFree(fullPath_);
        }
        if (isNew ? transaction_->WillWriteNewFile(partPath_, fullPath_)
                  : transaction_->WillWriteTemporary(partPath_)) {
            return ExtractError::None;
        }
        systemError_ = ERROR_WRITE_FAULT;
        return ExtractError::CreateFailed;
    }

    // Made new where the name is free, as it nearly always is: a file
    // opened to be overwritten is truncated, and under Wine on ext4 closing
    // a truncated file writes it out to disk there and then, which costs a
    // payload of small files dearly. A part an interrupted run left behind
    // is overwritten.
    HANDLE CreatePart() const {
        const std::wstring path = ExtendedLengthPath(partPath_);
        // DELETE: the finished file is renamed through this handle.
        const auto create = [&path](DWORD disposition) {
            return ::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                                 disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        };
        const HANDLE made = create(CREATE_NEW);
        if (made != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return made;
        return create(CREATE_ALWAYS);
    }

    // The item's folder is looked at before anything is journalled or set
    // aside in it; one that is missing is made (and looked at) first.
    ExtractError CreateItemFile() {
        partPath_ = fullPath_ + kPartSuffix;
        const std::wstring parent = ParentOf(fullPath_);
        const VerifiedFolders::Verdict verdict = folders_.Check(parent);
        if (verdict == VerifiedFolders::Verdict::Link) return LinkFailure();
        if (verdict == VerifiedFolders::Verdict::Missing) {
            const ExtractError made = MakeFolder(parent);
            if (made != ExtractError::None) return made;
        }
        if (transaction_) {
            const ExtractError journalled = JournalItemFile();
            if (journalled != ExtractError::None) return journalled;
        }
        file_.reset(CreatePart());
        if (file_) return ExtractError::None;
        return Failure(ExtractError::CreateFailed);
    }

    // Gives the finished file its name while it is still open. A file
    // standing there is set aside by the transaction (or, without one,
    // replaced); one held open by another program, or a folder of that
    // name, fails the item.
    ExtractError PlaceFile() {
        const bool replace = transaction_ == nullptr;
        if (RenameOpenFile(replace)) return ExtractError::None;
        DWORD error = ::GetLastError();
        if (transaction_ && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
            // The file standing there (an earlier one, or one that took the
            // name since the item began) is set aside, so that a rollback
            // gives it back.
            if (!MakeRoom()) return RoomFailure();
            if (RenameOpenFile(replace)) return ExtractError::None;
            error = ::GetLastError();
        }
        if (replace) {
            // A read-only file in the way is replaced too; a folder never.
            const std::wstring full = ExtendedLengthPath(fullPath_);
            const DWORD attributes = ::GetFileAttributesW(full.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                systemError_ = ERROR_ALREADY_EXISTS;
                return ExtractError::CreateFailed;
            }
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
                ::SetFileAttributesW(full.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
                if (RenameOpenFile(replace)) return ExtractError::None;
                error = ::GetLastError();
            }
        }
        systemError_ = error;
        return ExtractError::DeleteFailed;
    }

    bool MakeRoom() { return transaction_->MakeRoomFor(fullPath_, systemError_); }
    ExtractError RoomFailure() const {
        return systemError_ == ERROR_ALREADY_EXISTS ? ExtractError::CreateFailed
                                                    : ExtractError::DeleteFailed;
    }

    // Renames the open part file to the item's name: through its handle,
    // which spares opening it again, or by path where the system lacks that.
    bool RenameOpenFile(bool replace) {
        const auto setInformation = LateBound().setFileInformationByHandle;
        if (!setInformation) {
            file_.reset();
            return ::MoveFileExW(ExtendedLengthPath(partPath_).c_str(),
                                 ExtendedLengthPath(fullPath_).c_str(),
                                 replace ? MOVEFILE_REPLACE_EXISTING : 0) != FALSE;
        }
        // The system's own form of the full path, which it takes unchanged.
        const std::wstring target = L"\\??\\" + fullPath_;
        std::vector<BYTE> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
        auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
        rename->ReplaceIfExists = replace ? TRUE : FALSE;
        rename->RootDirectory = nullptr;
        rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
        std::copy(target.begin(), target.end(), rename->FileName);
        return setInformation(file_.get(), FileRenameInfo, rename,
                              static_cast<DWORD>(buffer.size())) != FALSE;
    }

    const std::wstring diskRoot_;
    ItemEvents& events_;
    DWORD& systemError_;
    ArchiveItem item_;
    std::wstring fullPath_;
    std::wstring partPath_;
    InstallTransaction* transaction_;
    SetAsideAhead* ahead_;
    VerifiedFolders& folders_;
    std::size_t index_ = 0;  // of the item in archive order
    UniqueFile file_;
    std::uint64_t written_ = 0;
    bool active_ = false;
};

// Every item's name as written and whether it is a folder, in archive
// order, from one reading of the headers.
struct ItemNames {
    std::vector<std::wstring> names;
    std::vector<bool> folders;
};

// Reads every header once, decoding nothing, for the listener's count, and
// refuses the archive before anything is written when an item's path is
// refused or names the same file as an earlier item's. With targets, also
// the full path of every file item that is to be written below diskRoot
// (empty for the others), for the thread ahead.
ExtractError CountItems(SevenZipArchive& archive, const std::wstring& path,
                        ProgressCallback& listener, const std::wstring& diskRoot,
                        std::vector<std::wstring>* targets, ItemNames& items) {
    ExtractError error = archive.Open();
    if (error != ExtractError::None) return error;
    std::vector<std::wstring>& names = items.names;
    std::vector<std::uint64_t> sizes;
    std::uint64_t total = 0;
    // Our own build packs the payload: a clash means a broken build, which
    // would otherwise leave one item over the other.
    std::unordered_set<std::wstring> folded;
    for (;;) {
        ArchiveItem item;
        bool end = false;
        error = archive.NextItem(item, end);
        if (error != ExtractError::None) return error;
        if (end) break;
        const std::optional<std::wstring> safe = WindowsItemPath(item.path);
        if (!safe) return ExtractError::UnsafePath;
        if (!folded.insert(CaseFoldedPath(*safe)).second) return ExtractError::SamePath;
        names.push_back(*safe);
        items.folders.push_back(item.isFolder);
        if (targets) {
            const bool written = item.isFile && !item.isFolder && !item.encrypted;
            targets->push_back(written ? diskRoot + *safe : std::wstring());
        }
        sizes.push_back(item.size);
        total += item.size;
    }
    if (listener.OnItemCount(static_cast<std::uint32_t>(names.size())) &&
        !listener.OnItemList(names, sizes)) {
        return ExtractError::Stopped;
    }
    listener.OnTotal(path, total);
    return ExtractError::None;
}

std::unique_ptr<SevenZipArchive> NewArchive(bool inMemory, ArchiveBytes bytes, HANDLE file) {
    if (inMemory) return std::make_unique<SevenZipArchive>(bytes);
    return std::make_unique<SevenZipArchive>(file);
}

// Makes the reader of the plan's range at an index, not yet open.
using ReaderMaker = std::function<std::unique_ptr<SevenZipArchive>(std::size_t)>;

// One block's decoding thread, with the reader it alone uses and the writer
// of its items.
struct DecodeSource {
    DecodeSource(std::unique_ptr<SevenZipArchive> reader, std::size_t queuedBytes,
                 const ItemRange& range, PieceSignal& signal, const WritingPlace& place,
                 DWORD& systemError)
        : archive(std::move(reader)),
          decoder(*archive, queuedBytes, range.first, range.end, &signal),
          writer(place, systemError) {}

    // The decoder goes before the reader it reads.
    std::unique_ptr<SevenZipArchive> archive;
    DecodeAhead decoder;
    ItemWriter writer;
    std::uint64_t archiveBytes = 0;  // read by this source's reader so far
    bool ended = false;
};

// Makes the source of the plan's range at an index, with its reader open
// and its thread started; null with the reason when it cannot.
using SourceMaker = std::function<std::unique_ptr<DecodeSource>(std::size_t, ExtractError&)>;

// The plan's sources, each made once a thread is free for it and dropped
// once it has handed over all its pieces; a source's decoder stops its
// thread as it goes.
class DecodeSources {
public:
    DecodeSources(const DecodePlan& plan, SourceMaker make) : plan_(plan), make_(std::move(make)) {}
    DecodeSources(const DecodeSources&) = delete;
    DecodeSources& operator=(const DecodeSources&) = delete;

    // Starts sources while fewer than the plan's threads decode. Finished
    // sources whose pieces still wait hold their queue: at most one more
    // than the threads is let in.
    ExtractError StartMore() {
        std::size_t decoding = 0;
        std::size_t waiting = 0;
        for (const auto& source : live_) {
            if (!source) continue;
            ++waiting;
            if (source->decoder.Decoding()) ++decoding;
        }
        while (live_.size() < plan_.ranges.size() && decoding < plan_.threads &&
               waiting <= plan_.threads) {
            ExtractError error = ExtractError::None;
            live_.push_back(make_(live_.size(), error));
            if (!live_.back()) return error;
            ++decoding;
            ++waiting;
        }
        return ExtractError::None;
    }

    // Archive bytes read by every source so far.
    [[nodiscard]] std::uint64_t ArchiveBytesRead() const {
        std::uint64_t sum = droppedBytes_;
        for (const auto& source : live_) {
            if (source) sum += source->archiveBytes;
        }
        return sum;
    }

    // A source whose end was taken: its thread and buffers go.
    void Drop(std::size_t index) {
        droppedBytes_ += live_[index]->archiveBytes;
        live_[index].reset();
        ++ended_;
    }

    [[nodiscard]] bool allEnded() const { return ended_ == plan_.ranges.size(); }
    [[nodiscard]] std::size_t count() const { return live_.size(); }
    [[nodiscard]] DecodeSource* at(std::size_t index) const { return live_[index].get(); }

private:
    const DecodePlan& plan_;
    const SourceMaker make_;
    std::vector<std::unique_ptr<DecodeSource>> live_;  // in the plan's order; null once dropped
    std::uint64_t droppedBytes_ = 0;
    std::size_t ended_ = 0;
};

// One piece for writer from decoder: an item begins (ending the one
// before), data is written, or the decoder ends. archiveBytes is what the
// listener is told of as read when an item is finished.
ExtractError WritePiece(ItemWriter& writer, DecodeAhead& decoder, DecodedPiece& piece,
                        std::uint64_t archiveBytes) {
    switch (piece.kind) {
        case DecodedPiece::Kind::Item:
            if (writer.active()) {
                const ExtractError error = writer.Finish(archiveBytes);
                if (error != ExtractError::None) return error;
            }
            return writer.Begin(piece.item, piece.index);
        case DecodedPiece::Kind::Data: {
            const ExtractError error =
                writer.Write(piece.bytes.data(), piece.bytes.size(), piece.offset);
            decoder.Recycle(std::move(piece.bytes));
            return error;
        }
        case DecodedPiece::Kind::End:
            // An item is finished only once the decoder has moved past
            // it: its checksum is known to be right by then.
            if (piece.error != ExtractError::None) return piece.error;
            if (writer.active()) return writer.Finish(archiveBytes);
            return ExtractError::None;
    }
    return ExtractError::None;
}

// One piece of one source of several.
ExtractError WritePiece(DecodeSource& source, DecodedPiece& piece, const DecodeSources& sources) {
    source.archiveBytes = piece.archiveBytes;
    if (piece.kind == DecodedPiece::Kind::End) source.ended = true;
    return WritePiece(source.writer, source.decoder, piece, sources.ArchiveBytesRead());
}

// Takes the pieces of all sources as they come, one source after the other,
// so that no decoder waits for room while the writer has work from another,
// and starts the next block's source whenever a thread is free.
ExtractError WriteItems(DecodeSources& sources, PieceSignal& signal, const ItemEvents& events) {
    std::size_t turn = 0;
    while (!sources.allEnded()) {
        const std::uint64_t seen = signal.Count();
        ExtractError error = sources.StartMore();
        if (error != ExtractError::None) return error;
        bool took = false;
        const std::size_t count = sources.count();
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t index = (turn + i) % count;
            DecodeSource* source = sources.at(index);
            DecodedPiece piece;
            if (!source || !source->decoder.TryNext(piece)) continue;
            error = WritePiece(*source, piece, sources);
            if (error != ExtractError::None) return error;
            if (source->ended) sources.Drop(index);
            turn = (index + 1) % count;
            took = true;
            break;
        }
        if (!took) signal.WaitPast(seen);
    }
    // Items the threads did not hand over would leave the list unfinished.
    return events.allTold() ? ExtractError::None : ExtractError::DataError;
}

// What the threads that write their own blocks share: the next block to
// take, the archive bytes read by all, and the first failure, which stops
// every thread at its next item.
struct BlockWriting {
    BlockWriting(const DecodePlan& plan, const ReaderMaker& newReader, const WritingPlace& place)
        : plan(plan), newReader(newReader), place(place) {}

    const DecodePlan& plan;
    const ReaderMaker& newReader;
    const WritingPlace& place;
    std::atomic<std::size_t> nextRange{0};
    std::atomic<std::uint64_t> archiveBytes{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;  // the failure
    ExtractError failure = ExtractError::None;
    DWORD systemError = ERROR_SUCCESS;

    // Adds what a reader has read since it last told (counted), and
    // answers what all readers have read.
    std::uint64_t Read(std::uint64_t read, std::uint64_t& counted) {
        const std::uint64_t more = read - counted;
        counted = read;
        return archiveBytes.fetch_add(more) + more;
    }

    // Only the first failure counts: the threads it stops answer Stopped
    // after it.
    void Fail(ExtractError error, DWORD windowsError) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (failure == ExtractError::None) {
                failure = error;
                systemError = windowsError;
            }
        }
        stop.store(true);
    }
};

// The current item's data, written from the reader's own buffer.
ExtractError WriteItemData(SevenZipArchive& reader, ItemWriter& writer,
                           const std::atomic<bool>& stop) {
    for (;;) {
        if (stop.load(std::memory_order_relaxed)) return ExtractError::Stopped;
        ArchiveBlock block;
        const ExtractError error = reader.ReadBlock(block);
        if (block.size > 0) {
            const ExtractError written = writer.Write(block.data, block.size, block.offset);
            if (written != ExtractError::None) return written;
        }
        // A damaged item's last block is written before the failure shows.
        if (error != ExtractError::None || block.size == 0) return error;
    }
}

// The last block is decoded on a thread of its own while this one writes,
// as a single block is: once the other threads have ended, nothing else
// would overlap its decoding with its writing.
ExtractError WriteLastBlock(BlockWriting& shared, SevenZipArchive& reader, const ItemRange& range,
                            ItemWriter& writer) {
    DecodeAhead decoder(reader, DecodeAhead::kMaxQueuedBytes / 2, range.first, range.end, nullptr);
    if (!decoder.Start()) return ExtractError::NoThread;
    std::uint64_t counted = 0;
    for (;;) {
        if (shared.stop.load(std::memory_order_relaxed)) return ExtractError::Stopped;
        DecodedPiece piece = decoder.Next();
        const std::uint64_t archiveBytes = shared.Read(piece.archiveBytes, counted);
        const ExtractError error = WritePiece(writer, decoder, piece, archiveBytes);
        if (error != ExtractError::None || piece.kind == DecodedPiece::Kind::End) return error;
    }
}

// Decodes and writes the items of the plan's block at index with a reader
// of its own, which passes over the headers before them without decoding.
ExtractError WriteBlock(BlockWriting& shared, std::size_t index, DWORD& systemError) {
    const std::unique_ptr<SevenZipArchive> reader = shared.newReader(index);
    ExtractError error = reader->Open();
    if (error != ExtractError::None) return error;
    // The writer goes first, taking an unfinished item's file with it.
    ItemWriter writer(shared.place, systemError);
    const ItemRange& range = shared.plan.ranges[index];
    if (index + 1 == shared.plan.ranges.size())
        return WriteLastBlock(shared, *reader, range, writer);
    std::uint64_t counted = 0;
    for (std::size_t item = 0; item < range.end; ++item) {
        if (shared.stop.load(std::memory_order_relaxed)) return ExtractError::Stopped;
        ArchiveItem header;
        bool end = false;
        error = reader->NextItem(header, end);
        if (error != ExtractError::None) return error;
        // Fewer items than counted: the archive changed under the reading.
        if (end) return ExtractError::DataError;
        if (item < range.first) continue;
        error = writer.Begin(header, item);
        if (error != ExtractError::None) return error;
        if (!header.isFolder) {
            error = WriteItemData(*reader, writer, shared.stop);
            if (error != ExtractError::None) return error;
        }
        error = writer.Finish(shared.Read(reader->BytesRead(), counted));
        if (error != ExtractError::None) return error;
    }
    return ExtractError::None;
}

// Takes blocks one at a time until none is left or one fails.
void WriteBlocks(BlockWriting& shared) {
    for (;;) {
        if (shared.stop.load()) return;
        const std::size_t index = shared.nextRange.fetch_add(1);
        if (index >= shared.plan.ranges.size()) return;
        DWORD systemError = ERROR_SUCCESS;
        const ExtractError error = WriteBlock(shared, index, systemError);
        if (error != ExtractError::None) shared.Fail(error, systemError);
    }
}

// Where several threads decode, each writes the items of its blocks itself,
// straight from its reader's buffer: nothing is copied or handed over, and
// the system calls of writing are spread over the cores. The calling thread
// is one of them; a thread that cannot be started leaves its share to the
// others.
ExtractError WriteBlocksOnThreads(BlockWriting& shared) {
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < shared.plan.threads; ++i) {
        try {
            threads.emplace_back(WriteBlocks, std::ref(shared));
        } catch (const std::system_error&) {
            break;
        }
    }
    WriteBlocks(shared);
    for (std::thread& thread : threads)
        thread.join();
    if (shared.failure != ExtractError::None) return shared.failure;
    // Items no thread reached would leave the list unfinished.
    return shared.place.events.allTold() ? ExtractError::None : ExtractError::DataError;
}

// One thread decodes, a bounded distance ahead of the calling thread, which
// writes: a single block is written while it is decoded.
ExtractError WriteThroughQueue(const DecodePlan& plan, const ReaderMaker& newReader,
                               const WritingPlace& place, DWORD& systemError) {
    PieceSignal signal;
    // Room in the queues for every thread's and one finished source's.
    const std::size_t queuedBytes = DecodeAhead::kMaxQueuedBytes / (plan.threads + 1);
    auto make = [&](std::size_t index, ExtractError& failure) -> std::unique_ptr<DecodeSource> {
        std::unique_ptr<SevenZipArchive> reader = newReader(index);
        failure = reader->Open();
        if (failure != ExtractError::None) return nullptr;
        auto source = std::make_unique<DecodeSource>(
            std::move(reader), queuedBytes, plan.ranges[index], signal, place, systemError);
        if (source->decoder.Start()) return source;
        failure = ExtractError::NoThread;
        return nullptr;
    };
    DecodeSources sources(plan, make);
    return WriteItems(sources, signal, place.events);
}

unsigned Cores() {
    SYSTEM_INFO system;
    ::GetSystemInfo(&system);
    return system.dwNumberOfProcessors;
}

}  // namespace

void SevenZipExtractor::SetArchivePath(const std::wstring& path) {
    path_ = path;
    borrowed_ = INVALID_HANDLE_VALUE;
    inMemory_ = false;
}

void SevenZipExtractor::SetTransaction(InstallTransaction* transaction) {
    transaction_ = transaction;
}

void SevenZipExtractor::SetMemoryLimit(std::uint64_t bytes) {
    memoryLimit_ = bytes;
}

void SevenZipExtractor::SetArchiveFile(HANDLE file, const std::wstring& path) {
    path_ = path;
    borrowed_ = file ? file : INVALID_HANDLE_VALUE;
    inMemory_ = false;
}

void SevenZipExtractor::SetArchiveBytes(ArchiveBytes bytes, const std::wstring& name) {
    path_ = name;
    borrowed_ = INVALID_HANDLE_VALUE;
    inMemory_ = true;
    bytes_ = bytes;
}

int SevenZipExtractor::Extract(const std::wstring& folder, ProgressCallback& listener) {
    systemError_ = ERROR_SUCCESS;
    UniqueFile owned;
    HANDLE file = borrowed_;
    if (file == INVALID_HANDLE_VALUE && !inMemory_) {
        owned.reset(::CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!owned) {
            systemError_ = ::GetLastError();
            return static_cast<int>(ExtractError::OpenFailed);
        }
        file = owned.get();
    }

    const std::wstring root = ExtractionFolderText(folder);
    std::vector<std::wstring> targets;
    ItemNames items;
    std::unique_ptr<SevenZipArchive> counting = NewArchive(inMemory_, bytes_, file);
    ExtractError error = CountItems(*counting, path_, listener, BackslashesOnly(root),
                                    transaction_ ? &targets : nullptr, items);
    if (error != ExtractError::None) return static_cast<int>(error);

    // Blocks that the header shows are decoded on threads of their own; an
    // archive whose header this cannot read is decoded on one, as is one
    // solid block.
    ArchiveLayout layout;
    const bool read = inMemory_ ? ReadSevenZipLayout(bytes_.data, bytes_.size, layout)
                                : ReadSevenZipLayout(file, layout);
    if (!read) layout = {};
    const DecodePlan plan = PlanDecoding(layout, items.names.size(), Cores(), memoryLimit_);
    if (!plan.fits) {
        systemError_ = ERROR_NOT_ENOUGH_MEMORY;
        return static_cast<int>(ExtractError::NoMemory);
    }
    // Both outlive the writers, which wait on the thread ahead.
    VerifiedFolders folders(BackslashesOnly(root));
    std::unique_ptr<SetAsideAhead> ahead;
    if (transaction_) {
        ahead = std::make_unique<SetAsideAhead>(*transaction_, std::move(targets), &folders);
        if (!ahead->Start()) return static_cast<int>(ExtractError::NoThread);
    }
    ItemEvents events(root, listener, items.names, items.folders);
    // The counting reader decodes the first block; every other block gets a
    // reader of its own, as one that has decoded a block decodes every
    // block it passes over.
    const ReaderMaker newReader = [&](std::size_t index) {
        return index == 0 ? std::move(counting) : NewArchive(inMemory_, bytes_, file);
    };
    const WritingPlace place{root, events, transaction_, ahead.get(), folders};
    if (plan.threads > 1) {
        BlockWriting shared{plan, newReader, place};
        error = WriteBlocksOnThreads(shared);
        systemError_ = shared.systemError;
    } else {
        error = WriteThroughQueue(plan, newReader, place, systemError_);
    }
    // The dictionaries kept between blocks are no use once all are decoded.
    LzmaDictionaries().ReleaseKept();
    if (error == ExtractError::None) listener.OnArchiveDone(path_);
    return static_cast<int>(error);
}

}  // namespace tarn
