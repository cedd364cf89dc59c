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
    std::vector<char> bytes;
    std::uint64_t offset = 0;  // of bytes within the item
    ExtractError error = ExtractError::None;
    std::uint64_t archiveBytes = 0;  // archive bytes read when the piece was made
};

// Reads items and data from an open archive on its own thread into a
// queue bounded in bytes and pieces.
class DecodeAhead {
public:
    // Decoded data waiting in the queue at most; with the LZMA dictionary
    // and the reader's own buffers this bounds the extraction's memory.
    static constexpr std::size_t kMaxQueuedBytes = 24u << 20;

    // The archive must be open and outlive this object.
    explicit DecodeAhead(SevenZipArchive& archive, std::size_t maxQueuedBytes = kMaxQueuedBytes);
    // Stops the thread and waits for it.
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // False when no thread could be started.
    [[nodiscard]] bool Start();
    // The next piece, waiting for it; never to be called after End.
    DecodedPiece Next();
    // Gives a data piece's buffer back, so that large ones are reused.
    void Recycle(std::vector<char>&& buffer);
    // Asks the thread to end and waits until it has.
    void Stop();

private:
    void Run();
    // Decodes the data of the file item just read, of size bytes; None
    // when all of it was queued.
    ExtractError QueueData(std::uint64_t size);
    // False when the extraction is being stopped.
    bool Push(DecodedPiece&& piece);
    bool PushData(std::vector<char>& bytes, std::uint64_t offset);
    std::vector<char> TakeBuffer(std::size_t capacity);

    SevenZipArchive& archive_;
    const std::size_t maxQueuedBytes_;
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
