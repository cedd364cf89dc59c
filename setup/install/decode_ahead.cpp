#include "install/decode_ahead.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace tarn {
namespace {

// Data of one item is gathered into pieces of up to this size, so that the
// writer makes few large writes from the reader's 64 KiB blocks.
constexpr std::size_t kPieceBytes = 256u << 10;
// Headers weigh little, but thousands of empty items still wait in line.
constexpr std::size_t kMaxQueuedPieces = 4096;
// Buffers worth keeping for reuse, all of one piece's size so that any
// spare one fits. As many are kept as the queue can hold: under Wine a
// large block freed goes back to the system, and the next one costs a
// mapping and a page fault per page as the decoded bytes land. Keeping
// them costs no more memory than a full queue does.
constexpr std::size_t kReusedCapacity = 64u << 10;
std::size_t SpareBuffersFor(std::size_t maxQueuedBytes) {
    return maxQueuedBytes / kPieceBytes + 2;
}

}  // namespace

void PieceSignal::Notify() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++count_;
    if (waiting_) changed_.notify_one();
}

std::uint64_t PieceSignal::Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_;
}

void PieceSignal::WaitPast(std::uint64_t seen) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (count_ == seen) {
        waiting_ = true;
        changed_.wait(lock);
        waiting_ = false;
    }
}

DecodeAhead::DecodeAhead(SevenZipArchive& archive, std::size_t maxQueuedBytes)
    : archive_(archive), maxQueuedBytes_(maxQueuedBytes) {}

DecodeAhead::DecodeAhead(SevenZipArchive& archive, std::size_t maxQueuedBytes, std::size_t first,
                         std::size_t end, PieceSignal* signal)
    : archive_(archive),
      maxQueuedBytes_(maxQueuedBytes),
      first_(first),
      end_(end),
      signal_(signal) {}

DecodeAhead::~DecodeAhead() {
    Stop();
}

bool DecodeAhead::Start() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (thread_.joinable()) return false;
    try {
        running_ = true;
        thread_ = std::thread(&DecodeAhead::Run, this);
    } catch (const std::system_error&) {
        running_ = false;
        return false;
    }
    return true;
}

void DecodeAhead::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    spaceFree_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool DecodeAhead::Decoding() {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_;
}

DecodedPiece DecodeAhead::Next() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (queue_.empty() && running_) {
        takerWaits_ = true;
        pieceReady_.wait(lock);
        takerWaits_ = false;
    }
    if (queue_.empty()) {
        // The thread ended without its closing piece: only Stop does that.
        DecodedPiece end;
        end.error = ExtractError::DataError;
        return end;
    }
    return Take(lock);
}

bool DecodeAhead::TryNext(DecodedPiece& piece) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (queue_.empty()) return false;
    piece = Take(lock);
    return true;
}

DecodedPiece DecodeAhead::Take(std::unique_lock<std::mutex>& lock) {
    DecodedPiece piece = std::move(queue_.front());
    queue_.pop_front();
    queuedBytes_ -= piece.bytes.capacity();
    const bool wake = decoderWaits_;
    lock.unlock();
    if (wake) spaceFree_.notify_one();
    return piece;
}

void DecodeAhead::Recycle(std::vector<char>&& buffer) {
    if (buffer.capacity() != kPieceBytes) return;
    buffer.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    if (spare_.size() < SpareBuffersFor(maxQueuedBytes_)) spare_.push_back(std::move(buffer));
}

std::vector<char> DecodeAhead::TakeBuffer(std::size_t capacity) {
    if (capacity >= kReusedCapacity && capacity <= kPieceBytes) {
        capacity = kPieceBytes;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!spare_.empty()) {
            std::vector<char> buffer = std::move(spare_.back());
            spare_.pop_back();
            return buffer;
        }
    }
    std::vector<char> buffer;
    buffer.reserve(capacity);
    return buffer;
}

bool DecodeAhead::Push(DecodedPiece&& piece) {
    return Push(std::move(piece), archive_.BytesRead());
}

bool DecodeAhead::Push(DecodedPiece&& piece, std::uint64_t archiveBytes) {
    piece.archiveBytes = archiveBytes;
    std::unique_lock<std::mutex> lock(mutex_);
    // Counted by the memory the buffer holds, not by the bytes in it.
    const std::size_t bytes = piece.bytes.capacity();
    while (!stop_ && !queue_.empty() &&
           (queuedBytes_ + bytes > maxQueuedBytes_ || queue_.size() >= kMaxQueuedPieces)) {
        decoderWaits_ = true;
        spaceFree_.wait(lock);
        decoderWaits_ = false;
    }
    if (stop_) return false;
    queuedBytes_ += bytes;
    queue_.push_back(std::move(piece));
    const bool wake = takerWaits_;
    lock.unlock();
    if (wake) pieceReady_.notify_one();
    if (signal_) signal_->Notify();
    return true;
}

bool DecodeAhead::PushData(std::vector<char>& bytes, std::uint64_t offset) {
    if (bytes.empty()) return true;
    DecodedPiece piece;
    piece.kind = DecodedPiece::Kind::Data;
    piece.bytes = std::move(bytes);
    piece.offset = offset;
    bytes = {};
    return Push(std::move(piece));
}

ExtractError DecodeAhead::QueueData(std::uint64_t size) {
    std::vector<char> gathered;
    std::uint64_t gatheredOffset = 0;
    for (;;) {
        ArchiveBlock block;
        const ExtractError error = archive_.ReadBlock(block);
        if (block.size > 0) {
            const bool follows = block.offset == gatheredOffset + gathered.size();
            if (!gathered.empty() && (!follows || gathered.size() + block.size > kPieceBytes)) {
                if (!PushData(gathered, gatheredOffset)) return ExtractError::Stopped;
            }
            if (gathered.empty()) {
                const std::uint64_t left = size > block.offset ? size - block.offset : 0;
                gathered = TakeBuffer(static_cast<std::size_t>(std::max<std::uint64_t>(
                    block.size, std::min<std::uint64_t>(left, kPieceBytes))));
                gatheredOffset = block.offset;
            }
            const char* data = static_cast<const char*>(block.data);
            gathered.insert(gathered.end(), data, data + block.size);
        }
        // A damaged item's last block is written before the failure shows.
        if (error != ExtractError::None || block.size == 0) {
            if (!PushData(gathered, gatheredOffset)) return ExtractError::Stopped;
            return error;
        }
    }
}

void DecodeAhead::Run() {
    ExtractError error = ExtractError::None;
    for (std::size_t index = 0; index < end_; ++index) {
        DecodedPiece piece;
        piece.kind = DecodedPiece::Kind::Item;
        piece.index = index;
        bool end = false;
        error = archive_.NextItem(piece.item, end);
        if (error != ExtractError::None || end) break;
        // The reader decodes nothing for items passed over before it has
        // decoded anything: their data is never asked for.
        if (index < first_) continue;
        const bool isFolder = piece.item.isFolder;
        const std::uint64_t size = piece.item.size;
        // The taker refuses these items itself, after telling the listener.
        if (!isFolder && piece.item.encrypted) error = ExtractError::Encrypted;
        if (!isFolder && !piece.item.isFile) error = ExtractError::UnsupportedItem;
        if (!Push(std::move(piece))) error = ExtractError::Stopped;
        if (error != ExtractError::None) break;
        if (!isFolder) {
            error = QueueData(size);
            if (error != ExtractError::None) break;
        }
    }
    // The reader's decoder goes before the end is told, so that the next
    // block's thread finds its dictionary free.
    const std::uint64_t archiveBytes = archive_.BytesRead();
    archive_.Close();
    if (error != ExtractError::Stopped) {
        DecodedPiece end;
        end.error = error;
        Push(std::move(end), archiveBytes);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
    }
    pieceReady_.notify_all();
    if (signal_) signal_->Notify();
}

}  // namespace tarn
