// Decoding a 7z archive on a second thread, a bounded distance ahead of the
// thread that writes the files and raises the listener's events.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "install/seven_zip.h"

namespace tarn {

// What the decoding thread hands over, in archive order: an item's header,
// then its data in pieces; End closes the sequence, with the failure if any.
struct DecodedPiece {
    enum class Kind { Item, Data, End };
    Kind kind = Kind::End;
    ArchiveItem item;
    std::size_t index = 0;  // of the item in archive order
    std::vector<char> bytes;
    std::uint64_t offset = 0;  // of bytes within the item
    ExtractError error = ExtractError::None;
    std::uint64_t archiveBytes = 0;  // archive bytes read when the piece was made
};

// Tells one taker that waits on several decoders that one of them has
// handed over a piece or ended.
class PieceSignal {
public:
    void Notify();
    // Pieces handed over so far, to wait on.
    [[nodiscard]] std::uint64_t Count();
    // Waits until the count has passed seen.
    void WaitPast(std::uint64_t seen);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t count_ = 0;
    bool waiting_ = false;
};

// Reads items and data from an open archive on its own thread into a
// queue bounded in bytes and pieces: all items, or only those of a range,
// passing over the headers before it without decoding their data.
class DecodeAhead {
public:
    // Decoded data waiting in the queue at most; with the LZMA dictionary
    // and the reader's own buffers this bounds the extraction's memory. A
    // few pieces ahead keep the writer busy: a longer queue only spreads
    // the copies over more memory than the processor's caches hold, and
    // measured slower.
    static constexpr std::size_t kMaxQueuedBytes = 6u << 20;

    // The archive must be open and outlive this object.
    explicit DecodeAhead(SevenZipArchive& archive, std::size_t maxQueuedBytes = kMaxQueuedBytes);
    // Only the items [first, end) in archive order; signal is told of every
    // piece and of the end.
    DecodeAhead(SevenZipArchive& archive, std::size_t maxQueuedBytes, std::size_t first,
                std::size_t end, PieceSignal* signal);
    // Stops the thread and waits for it.
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // False when no thread could be started.
    [[nodiscard]] bool Start();
    // The next piece, waiting for it; never to be called after End.
    DecodedPiece Next();
    // The next piece when one is waiting, without waiting.
    [[nodiscard]] bool TryNext(DecodedPiece& piece);
    // Gives a data piece's buffer back, so that large ones are reused.
    void Recycle(std::vector<char>&& buffer);
    // Asks the thread to end and waits until it has.
    void Stop();
    // Whether the thread is still at work: once it is not, the reader is
    // closed and its dictionary freed, though pieces may still wait.
    [[nodiscard]] bool Decoding();

private:
    void Run();
    // Decodes the data of the file item just read, of size bytes; None
    // when all of it was queued.
    ExtractError QueueData(std::uint64_t size);
    // False when the extraction is being stopped.
    bool Push(DecodedPiece&& piece);
    bool Push(DecodedPiece&& piece, std::uint64_t archiveBytes);
    bool PushData(std::vector<char>& bytes, std::uint64_t offset);
    std::vector<char> TakeBuffer(std::size_t capacity);

    // Takes the queue's first piece; the lock is held and given up.
    DecodedPiece Take(std::unique_lock<std::mutex>& lock);

    SevenZipArchive& archive_;
    const std::size_t maxQueuedBytes_;
    const std::size_t first_ = 0;
    const std::size_t end_ = SIZE_MAX;
    PieceSignal* signal_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable pieceReady_;
    std::condition_variable spaceFree_;
    std::deque<DecodedPiece> queue_;
    std::vector<std::vector<char>> spare_;
    std::size_t queuedBytes_ = 0;
    bool stop_ = false;
    bool running_ = false;
    // Who waits: notifying nobody is skipped, as each wake-up costs a
    // system call under Wine.
    bool takerWaits_ = false;
    bool decoderWaits_ = false;
};

}  // namespace tarn
