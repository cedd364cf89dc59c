#include "install/dictionary_pool.h"

#include <algorithm>
#include <cstdlib>

namespace tarn {

void* DictionaryPool::Allocate(std::size_t size) {
    std::vector<Block> released;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The smallest kept block that fits: blocks of one archive share
        // their dictionary size, so this is nearly always an exact fit.
        auto best = kept_.end();
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->size >= size && (best == kept_.end() || it->size < best->size)) best = it;
        }
        if (best != kept_.end()) {
            live_.push_back(*best);
            kept_.erase(best);
            ++reused_;
            return live_.back().data;
        }
        released.swap(kept_);
    }
    for (const Block& block : released)
        release_(block.data);
    void* data = allocate_(size);
    if (!data) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    live_.push_back({data, size});
    return data;
}

bool DictionaryPool::Release(void* block) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = std::find_if(live_.begin(), live_.end(),
                                 [block](const Block& live) { return live.data == block; });
    if (it == live_.end()) return false;
    kept_.push_back(*it);
    live_.erase(it);
    return true;
}

void DictionaryPool::ReleaseKept() {
    std::vector<Block> released;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        released.swap(kept_);
    }
    for (const Block& block : released)
        release_(block.data);
}

std::size_t DictionaryPool::kept() {
    std::lock_guard<std::mutex> lock(mutex_);
    return kept_.size();
}

std::size_t DictionaryPool::reused() {
    std::lock_guard<std::mutex> lock(mutex_);
    return reused_;
}

DictionaryPool& LzmaDictionaries() {
    static DictionaryPool pool(&std::malloc, &std::free);
    return pool;
}

}  // namespace tarn

// The reader ends its LZMA decoder at every solid block and starts a new one,
// whose dictionary liblzma allocates afresh: tens of MiB of new pages, each
// faulted in as the block is decoded. liblzma's allocation functions are
// wrapped at link time (the reader offers no allocator of its own) so that
// a dictionary outlives its decoder. The allocator argument is passed on
// untouched: the reader never sets one.
extern "C" {
void* __real_lzma_alloc(std::size_t size, const void* allocator);
void __real_lzma_free(void* block, const void* allocator);

void* __wrap_lzma_alloc(std::size_t size, const void* allocator) {
    if (allocator || size < tarn::kPooledDictionaryBytes) return __real_lzma_alloc(size, allocator);
    return tarn::LzmaDictionaries().Allocate(size);
}

void __wrap_lzma_free(void* block, const void* allocator) {
    if (allocator || !block || !tarn::LzmaDictionaries().Release(block)) {
        __real_lzma_free(block, allocator);
    }
}
}
